// Playing a game: a new one (a key script's keys first, if any, then the player's) or, by the
// same steps, a continued one after its replay. The display, the key record, the game, the run's
// files and the farewell.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "display/display.h"
#include "host/record_file.h"
#include "platform/screen.h"
#include "run/continue_game.h"
#include "run/keyscript.h"
#include "run/play_game.h"
#include "run/run_record.h"
#include "shell/guide_text.h"
#include "shell/options.h"
#include "shell/run_end.h"
#include "shell/summarize.h"
#include "shell/window.h"
#include "state/game_state.h"
#include "state/play_state.h"

// What a game is played from: its keys and seed; the continued game's record, or the --record
// file, held under its lock from here to the run's end.
struct GameToPlay {
    KeyScript script;
    std::optional<GameToContinue> continued;
    RecordFile named_record;
    uint16_t seed = 0;
};

// The seed: the command line's, else the script's, else the low 16 bits of the time.
uint16_t seed_for(const Options& options, const KeyScript& script);

// One recorded game, step by step. The screen and the record live for the whole run; nothing
// else is allocated in play.
class RecordedGame {
  public:
    RecordedGame(const Options& options, GameToPlay& run);
    RecordedGame(const RecordedGame&) = delete;
    RecordedGame& operator=(const RecordedGame&) = delete;

    // Opens the display (the window, or none) and then the key record: only once the game can
    // start is the record emptied, so a run that cannot start leaves an old record as it was.
    // Empty when the game can start.
    std::optional<Stop> open();
    void play();
    // The run's files first, then the console: a console that cannot be written (a closed
    // stdout, a broken pipe) loses nothing else. The window closes between the two: whatever its
    // closing meets, the files are written. The exit status.
    int finish();

    const PlayedGame& played() const { return played_; }
    const PlayState& state() const { return play_; }
    RunRecord& record() { return record_; }
    // Leaves graphics and closes the window, for a run that ends without its files.
    void leave_display();

  private:
    SessionOptions session_options();

    const Options& options_;
    GameToPlay& run_;
    Screen& screen_;
    GameState& g_;
    PlayState play_;
    // What the record's summaries are made of; it outlives the record.
    const SummarizedGame summarized_;
    // The game's text in the language chosen on the command line.
    const Language language_;
    const SignTexts& signs_;
    // A player whose state folder holds no game yet is shown where help is.
    const bool first_start_;
    RunRecord record_;
    const GameStatus status_;
    const GameFactsReader facts_{g_, play_};
    std::unique_ptr<Display> display_;
    PlayedGame played_;
};

// A new game: the key script read, the --record file claimed, then played. The exit status.
int play_program(const Options& options);
