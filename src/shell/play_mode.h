// Playing a game: a new one (a key script's keys first, if any, then the player's) or, by the
// same steps, a continued one after its replay. The display, the key record, the game, the run's
// files and the farewell.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Before open: a saved game offered over the title screen, with what it came to (UTF-8,
    // empty when not known).
    void offer(std::string facts);
    // Before open: a game to continue was asked for and none was found; the title screen says
    // that a new game begins.
    void tell_no_saved_game() { no_saved_game_ = true; }
    // Before open: the window of the run before, which offered this game (or watched a game since,
    // for a new game: run without a continued record); it is not opened anew.
    void hand_in_display(std::unique_ptr<Display> display);
    void play();
    // After play: the offer was taken. The run's files are written (the record at the title screen
    // dropped, as a close there drops it), and the window is handed on, still open; what could not
    // be written is in problems.
    bool offer_taken() const;
    std::unique_ptr<Display> hand_over_display(std::vector<Stop>& problems);
    // The run's files first, then the console: a console that cannot be written (a closed
    // stdout, a broken pipe) loses nothing else. The window closes between the two: whatever its
    // closing meets, the files are written. The exit status.
    int finish();

    const PlayedGame& played() const { return played_; }
    const PlayState& state() const { return play_; }
    // The game's language: the command line's, or F9's since.
    Language language() const { return language_; }
    // The window's words: the user's or the command line's language, or F9's since.
    const SignTexts& signs() const { return *signs_; }
    RunRecord& record() { return record_; }
    // Leaves graphics and closes the window, for a run that ends without its files.
    void leave_display();

  private:
    SessionOptions session_options();
    // The display was lost where the run cannot end by itself: the record closed as the game
    // stands (or the claimed file given up before it opened), the farewell, and the process ends.
    [[noreturn]] static void end_at_lost_display();
    // The game goes on in the other language (F9): the keys read so far replayed unseen in it up
    // to the pass where it was asked for, a key script still running going on from where it was.
    void switch_language();

    const Options& options_;
    GameToPlay& run_;
    Screen& screen_;
    GameState& g_;
    PlayState play_;
    // What the record's summaries are made of; it outlives the record.
    const SummarizedGame summarized_;
    // The game's text in the language chosen on the command line, or by F9 since.
    Language language_;
    const SignTexts* signs_;
    // A player whose state folder holds no game yet is shown where help is.
    const bool first_start_;
    RunRecord record_;
    GameStatus status_;
    const GameFactsReader facts_{g_, play_};
    WindowDuties duties_;
    std::unique_ptr<Display> display_;
    bool offered_ = false;
    std::string offer_facts_;
    bool no_saved_game_ = false;
    PlayedGame played_;
    // How far the run has come, for its ending at a lost display.
    bool record_opened_ = false;
    bool files_written_ = false;
    std::vector<Stop> problems_;
    // After F9: the keys replayed and the rest of the key script, and where play goes live.
    KeyScript switched_;
    SessionOptions switched_options_;
};

// A new game: the key script read, the --record file claimed, then played; on a plain start in
// the window the newest saved game is offered over its title screen and, taken, played on in
// the same window as --continue plays it. no_saved_game: a game to continue was asked for and
// none was found; nothing is offered, and the title screen says that a new game begins. The exit
// status.
int play_program(const Options& options, bool no_saved_game = false);
// The game opened and played; then, where the window was handed on, the game chosen in F2's list
// (else the one offered, if any: its record's path) gone on with. The exit status.
int play_and_go_on(const Options& options, RecordedGame& game, const std::string* offered);
// The game taken in the window (a record of the state folder) played on in the window that
// game's run hands over, once that run's files are written as a close writes them; or, chosen
// to be watched, watched there and then a new game's title screen shown with the list over it.
// The exit status.
int go_on_with_taken(const Options& options, RecordedGame& game, const ListedGame& taken);
