// The watched game played in-process on the window: from its start again for each Left, unseen up
// to the day Left asked for, and held under the end sign at the record's end, where the game ended
// by itself before its record did too (a winner's box closed by the record's own key).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "display/display.h"
#include "run/play_game.h"
#include "run/watch.h"

// Plays the record on g and play until the watch stops (Esc), the window is closed or a signal
// comes; with max_days the game ends there as with --keys, and the watch holds; after F9 the
// game's steps are other_language's (the steps in the other language, the window told). The
// graphics stay open on screen.
void watch_record(Screen& screen, Display& display, const WatchedRecord& record,
                  const Screen* end_sign, Watch& watch, GameState& g, PlayState& play,
                  const GameSteps& game, std::optional<uint64_t> max_days = std::nullopt,
                  const std::function<GameSteps()>& other_language = {});
