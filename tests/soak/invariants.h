// What must hold of a game at every day and every pass, whatever keys it was given: the ranks
// and the top-ten rows are permutations, holdings stay within their supplies, the question and
// the play-loop state within their ranges, the speed among its values, the chart scale as the
// rules model's plots give it, every pixel a palette index, and the player's cash never below
// zero by trading (unless it wrapped past the 32-bit limit, or a trade was at a negative price).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "state/game_state.h"
#include "state/play_state.h"
#include "support/rules_model.h"

class InvariantChecker {
  public:
    // Starts from the state play begins with (after the setup and any forcing).
    void start(const GameState& g, const PlayState& play);
    // At the start of every pass; runs the day's checks at the first pass of each new day.
    void on_pass(const GameState& g, const PlayState& play, const Screen& screen);
    // At the end of the game: the checks of a day once more.
    void finish(const GameState& g, const PlayState& play, const Screen& screen);

    const std::vector<std::string>& failures() const { return failures_; }
    uint64_t days_checked() const { return days_checked_; }

  private:
    void check_day(const GameState& g, const PlayState& play, const Screen& screen,
                   bool after_market_step);
    void fail(const PlayState& play, const std::string& what);

    int16_t last_year_ = -1, last_day_ = -1;
    int16_t scale_before_day_ = 0;  // the chart scale before the day's market step
    rules::Model plots_;            // the rules model, for the day's chart plots
    int32_t last_cash_ = 0;
    bool ranked_ = false;  // the top-ten list has been ranked at least once
    uint64_t days_checked_ = 0;
    std::vector<std::string> failures_;
};
