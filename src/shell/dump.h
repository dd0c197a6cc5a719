// The state dump: every field of the game record, the play-loop state and the run's outcome as
// one JSON object, texts as UTF-8.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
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

// The dump as a JSON object, its fields in the file's order; without an outcome, only the record's
// and the play state's fields (the rules model's tests compare those).
nlohmann::ordered_json state_dump(const GameState& g, const PlayState& play,
                                  const RunOutcome* outcome);
// The dump as its file holds it: indented by two, a line end at the end.
std::string state_dump_json(const GameState& g, const PlayState& play, const RunOutcome& outcome);
