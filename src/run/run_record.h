// The key record of a run: the file --record names; for a game in the window without one, a new
// record in the state folder, so that the game can be continued; for a continued game in the
// window, its own record, the new keys after the replayed ones. A record that is a regular file
// is locked from before anything is read or drawn to the run's end, so that no two runs write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/record_file.h"
#include "run/continue_game.h"
#include "run/key_recorder.h"

// Takes the file --record names, before anything is drawn: a regular file is opened (made when
// missing, emptied only once the game starts) and locked; a device, FIFO or socket is opened
// when the game starts, unlocked. False with the line why in error (a usage error, status 2):
// the file cannot be written, or another run writes it.
bool claim_named_record(const std::string& path, RecordFile& file, std::string& error);
// Gives up a claimed file when the game never started: one the claim made goes again.
void release_named_record(RecordFile& file);

// How the run's game begins.
struct RecordedRun {
    bool headless = false;
    bool scripted = false;  // from a key script (--keys)
    uint16_t seed = 0;
};

// How the run's game ended, as the record's close needs it.
struct GameEnd {
    bool won = false;
    bool reached_play = false;  // the game came to play (past its start)
};

class RunRecord {
  public:
    RunRecord() = default;
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // Opens the record once the game can start: the file claimed for record_path (--record),
    // else for a game in the window (not headless) the continued game's record (taken from
    // continued) or a new one in the state folder. False when the run must end: the line why is
    // in error and the exit status in status. A record of its own that cannot be made only costs
    // the game its continuation: the game goes on with no record, and warning() says so.
    bool open(const std::string& record_path, RecordFile named,
              std::optional<GameToContinue>& continued, const RecordedRun& run, std::string& error,
              int& status);
    // The recorder, open or not: the window hands its lines to the file.
    KeyRecorder& recorder() { return recorder_; }
    // The line that warns of a game going on without its record of its own; empty when none.
    const std::string& warning() const { return warning_; }
    // A record in the state folder stopped being written: the game plays on, but cannot be
    // continued later. The line saying so goes to tell at once (the shell's teller of lines);
    // the window's title shows it too. A --record file's failure is told there at once as well.
    void tell_loss_by(void (*tell)(const std::string& line)) { tell_ = tell; }
    bool continuation_lost() const { return lost_; }
    // At the end of the game: closes the record; one in the state folder is renamed finished
    // when the game was won, and a new one goes when it holds no game to continue (play never
    // began, or only a key script played). False when the keys of a --record file could not be
    // written, with the line why in error unless it was told when the writing failed.
    bool close(GameEnd end, std::string& error);

  private:
    // The line of a record that cannot be written, with the system's reason.
    std::string unwritten() const;
    static void tell_lost(void* self);
    // A --record file that stopped being written: told at once, not again at the end.
    static void tell_unwritten(void* self);

    KeyRecorder recorder_;
    bool in_state_folder_ = false;
    bool new_in_state_folder_ = false;
    bool lost_ = false;
    bool told_ = false;
    std::string warning_;
    void (*tell_)(const std::string& line) = nullptr;
};
