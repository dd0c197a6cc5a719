// One whole game played in-process as the program plays it, on a display of the driver's own:
// keys from a plan, every pass and day checked by the invariants, resident memory sampled. The
// game may start from a state forced to the edges once the setup is done.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "run/session.h"
#include "state/game_state.h"
#include "state/play_state.h"

class KeyPlan {
  public:
    virtual ~KeyPlan() = default;
    // Keys for this pass of play, pushed into the queue (a full queue drops them, as the
    // window's does).
    virtual void on_pass(const GameState& g, const PlayState& play, KeyQueue& keys) = 0;
    // The key for a blocking read: the title, help and winner screens.
    virtual Key on_wait(const GameState& g, const PlayState& play) = 0;
};

using ForceState = void (*)(GameState& g, PlayState& play, std::mt19937& random);

struct GameSetup {
    uint16_t seed = 1;
    std::optional<uint64_t> max_days;
    ForceState force = nullptr;  // applied after the setup, before the first day
};

struct GameReport {
    uint64_t passes = 0;
    uint64_t days = 0;
    int16_t winner = -1;
    EndReason end = EndReason::none;
    std::vector<std::string> failures;
    long rss_first_day_kb = 0;
    long rss_last_day_kb = 0;
};

GameReport play_game(const GameSetup& setup, KeyPlan& plan);

// Sizes of the runs: the short forms of `make test`, or the long ones of `make soak`
// (PORSSIPELI_SOAK=long).
bool long_soak();
