// The state dump: every field of the game record, the play-loop state and the run's outcome as
// one JSON object, texts as UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "run/session.h"
#include "state/game_state.h"
#include "state/play_state.h"

struct RunOutcome {
    uint64_t passes = 0;
    uint64_t days_run = 0;
    uint16_t seed = 0;
    EndReason end = EndReason::esc;
};

std::string state_dump_json(const GameState& g, const PlayState& play, const RunOutcome& outcome);
