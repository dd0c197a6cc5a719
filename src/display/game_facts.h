// What a page that reads the game aloud is told of it: a few facts of the game as it stands,
// written by whoever runs the display (the shell, which knows the game) when the display asks,
// after a pass. The display knows no game; it asks for the facts only while the page reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Room for a name or a question's line as UTF-8, its end included.
inline constexpr size_t kFactTextSize = 256;
using FactText = std::array<char, kFactTextSize>;

struct GameFacts {
    bool in_play = false;  // past the title and help screens
    int cursor = 0;        // the company under the cursor: its name, price, holding and industry
    FactText company{};
    int32_t price = 0;
    int32_t holding = 0;
    FactText industry{};
    int32_t cash = 0;  // the player's cash, wealth and place among the investors (1..10)
    int32_t wealth = 0;
    int place = 0;
    bool question = false;  // a board question waits for its answer: its two lines
    FactText question_line1{};
    FactText question_line2{};
    int winner = -1;  // the investor who won (0 the player), or -1: the winner's name
    FactText winner_name{};
    bool operator==(const GameFacts&) const = default;
};

class GameFactsSource {
  public:
    virtual ~GameFactsSource() = default;
    // Whether a board question waits for its answer: cheap, asked at every batch.
    virtual bool question_waiting() const = 0;
    // Writes the facts into out without allocating.
    virtual void write_facts(GameFacts& out) const = 0;
};
