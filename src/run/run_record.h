// The key record of a run: the file --record names; for a game in the window without one, a new
// record in the state folder, so that the game can be continued; for a continued game in the
// window, its own record, the new keys after the replayed ones.
#pragma once

#include <cstdint>
#include <string>

#include "run/continue_game.h"
#include "run/key_recorder.h"

class RunRecord {
  public:
    // Opens the record once the game can start: the file given (--record), else for a game in
    // the window (not headless) the continued game's record or a new one in the state folder.
    // False when the run must end: the line why is in error and the exit status in status. A
    // record of its own that cannot be made only costs the game its continuation: the game goes
    // on with no record, and warning() says so.
    bool open(const std::string& record_path, bool headless, uint16_t seed,
              const GameToContinue* continued, std::string& error, int& status);
    // The recorder, open or not: the window hands its lines to the file.
    KeyRecorder& recorder() { return recorder_; }
    // The line that warns of a game going on without its record of its own; empty when none.
    const std::string& warning() const { return warning_; }
    // At the end of the game: closes the record; one in the state folder is renamed finished
    // when the game was won, and a new one goes when play never began (it holds nothing to
    // continue). False, with the line why in error, when the keys could not be written.
    bool close(bool won, bool reached_play, std::string& error);

  private:
    // The line of a record that cannot be written, with the system's reason.
    std::string unwritten() const;

    KeyRecorder recorder_;
    std::string path_;
    bool in_state_folder_ = false;
    bool new_in_state_folder_ = false;
    std::string warning_;
};
