// One game played in-process as the program plays it: a session of the run on the screen, the
// graphics opened on it and the generator seeded, then the game. The program, the soak and the
// bench all play their games through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "run/session.h"
#include "state/game_state.h"
#include "state/play_state.h"

class Screen;

// What a game played in-process came to.
struct PlayedGame {
    uint64_t passes = 0;
    uint64_t days_run = 0;
    // Why it ended: the run's reason (closed, keys run out, max days), else a winner or Esc.
    EndReason end = EndReason::esc;
    // A continued game whose replay never went live, and how many of the script's keys it read.
    bool replay_unfinished = false;
    size_t script_events_read = 0;
    // Ended for the other language (EndReason::language): every key the game read, and where.
    std::vector<KeyEvent> keys_read;
    uint64_t switch_pass = 0;
    bool switch_at_read = false;
};

// The game itself: the world setup and the game loop (the game's run_game), or a test's own way
// through them.
using GameSteps = std::function<void(GameState& g, PlayState& play)>;

// Plays `game` on g and play with a session on `screen` (options: the display, the keys, the
// record), the graphics opened on the screen and the generator seeded with `seed`. The graphics
// stay open, for a screenshot of the last screen.
PlayedGame play_in_process(Screen& screen, const SessionOptions& options, uint16_t seed,
                           GameState& g, PlayState& play, const GameSteps& game);
