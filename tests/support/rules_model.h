// The game written out once more from its rules, for tests: the world setup's start values, the
// question cycle at a day start, the daily market step with the question offer and the chart
// point, and the one tick loop with its keys, trades, cursor moves and the panels' caches. It keeps
// no pixels, draws from its own copy of the generator in the order the rules give, and does its
// arithmetic in 64 bits, reduced to 32 or 16 bits where the game's integers wrap. What it ends
// with is what the game's state dump shows.
//
// From the game it takes what other tests check as content: the names (the game's generators,
// fed from the model's own draws), the layout metrics and the key codes. The question lines come
// from its own copy of the word tables (question_words.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "run/keyscript.h"
#include "run/session.h"
#include "state/game_state.h"
#include "state/play_state.h"

namespace rules {

// v modulo 2^bits as a signed value of that width.
int64_t reduce(int64_t v, int bits);
inline int32_t w32(int64_t v) { return static_cast<int32_t>(reduce(v, 32)); }
inline int16_t w16(int64_t v) { return static_cast<int16_t>(reduce(v, 16)); }

// 1 + the companies priced higher + those priced the same with a higher index.
int16_t company_rank(const GameState& g, int k);
// Each investor's row: the investors with a larger figure + those equal with a higher index.
std::array<int16_t, 10> investor_rows(const std::array<int32_t, 10>& figure);
// The player holds at least half of company k's supply.
bool majority(const GameState& g, int k);

class Model {
  public:
    // The world of `seed` as the setup makes it, its title and help screens taking the first two
    // events (fewer end the game there); play has not begun.
    static Model set_up(uint32_t seed, std::vector<KeyEvent> events,
                        std::optional<uint64_t> max_days);
    // A model of a world made by hand, the generator seeded with `seed` as random_seed does.
    static Model at(const GameState& g, const PlayState& play, uint32_t seed);

    // Plays from the current state until the game ends: years of 360 days, each day the question
    // cycle, the market step and the day's ticks; a winner's box at the end.
    void play_game();

    // The pieces of a day, each as the rules give it.
    void question_cycle();  // the banner of a pending question, or else the search for an owed one
    int16_t market_step();  // the daily step, offering questions and plotting the chart
    // The daily step with other calls in place of the question offer and the chart point.
    int16_t market_day(const std::function<void(int)>& offer, const std::function<void(int)>& plot);
    void offer(int k);      // the daily trigger for company k
    void pose(int k);       // composes a question about company k: role, verb, kind, question
    void seek();            // five draws of a company, each majority holding posing anew
    void answer(bool yes);  // "k" (yes) or "e" (no) to the pending question
    void plot(int k);       // company k's chart point: the scale and the stored points
    bool tick();            // one pass of the tick loop; false when the game ends in it
    void move_cursor(int step);

    int32_t draw() {
        ++draws;
        return rng.next();
    }
    // The record and the play state as the state dump names them, the model's question lines
    // in place of the record's.
    nlohmann::json record() const;
    // The state dump as the program writes it, every field.
    nlohmann::json dump() const;

    GameState g;
    PlayState play;
    Lcg rng;
    uint64_t draws = 0;        // numbers drawn since the seed
    uint32_t names_state = 0;  // the generator's state when the names began
    uint32_t seed = 0;
    std::vector<KeyEvent> events;
    size_t next_event = 0;
    std::optional<uint64_t> max_days;
    uint64_t passes = 0, days_run = 0;
    EndReason end = EndReason::none;  // none while the game goes on
    std::string line1, line2;         // the question lines, UTF-8

    // What the run went through.
    bool majority_reached = false;  // a trigger hit a company of which the player holds half
    bool banner_on = false;         // the header row shows the banner
    int posed = 0, searches = 0, answered_yes = 0, answered_no = 0;

  private:
    void start_values();
    void make_names();
    // A blocking read on the title, help or winner screen: the next event, whatever its pass;
    // nothing when the script has run out, which ends the game.
    std::optional<Key> wait_key();
    void winner_box();
    // The next key of this pass as the game reads it (0 none, 256 + N extended); nothing when
    // the game ends here because the script has run out.
    std::optional<int16_t> poll_key(uint64_t pass);
};

// A whole headless run: the script's seed and events, at most max_days days when given.
Model run_script(const KeyScript& script, std::optional<uint64_t> max_days);

// A game record and play state as the state dump names their fields (the dump without the run's
// passes, days_run, seed and end).
nlohmann::json record_json(const GameState& g, const PlayState& play);
// The top-level fields in which two dumps or records differ, each with both values; empty when
// they agree.
std::string differing_fields(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace rules
