/*
 * Chooses the file a run's keys go to, opens the recorder on it and settles the file's fate when
 * the game ends. open() leaves the path and two folder flags behind, and close() goes by them: a
 * record named by the player sets neither flag, so it is not removed or renamed here.
 */
#include "run/run_record.h"

#include "host/quoting.h"
#include "host/state_folder.h"

bool RunRecord::open(const std::string& record_path, bool headless, uint16_t seed,
                     const GameToContinue* continued, std::string& error, int& status) {
    if (!record_path.empty()) {
        path_ = record_path;
        if (recorder_.open(path_, seed)) return true;
        error = unwritten();
        status = 1;
        return false;
    }
    if (headless) return true;  // only games in the window record themselves
    if (continued) {
        path_ = continued->path;
        in_state_folder_ = continued->in_state_folder;
        if (recorder_.open_to_continue(path_, continued->record.keep_bytes)) return true;
        error = recorder_.locked()
                    ? printable(path_) + ": this game is being played in another window"
                    : unwritten();
        status = recorder_.locked() ? 2 : 1;
        return false;
    }
    std::string why;
    const std::string folder = state_folder();
    if (make_state_folder(folder, why)) path_ = create_record(folder, why);
    if (!path_.empty() && recorder_.open(path_, seed)) {
        in_state_folder_ = new_in_state_folder_ = true;
        return true;
    }
    // create_record may have made the file before the recorder failed on it, so it is removed
    // again.
    if (!path_.empty()) remove_record(path_);
    path_.clear();
    warning_ = "this game cannot be continued later: " +
               (why.empty() ? std::string("its record cannot be written") : why);
    return true;
}

std::string RunRecord::unwritten() const {
    return "cannot write the key record " + printable(path_) + ": " + recorder_.error();
}

bool RunRecord::close(bool won, bool reached_play, std::string& error) {
    // A headless run, or one that went on with only a warning, has no open recorder; that counts
    // as success.
    if (!recorder_.is_open()) return true;
    const bool written = recorder_.close();
    if (!written) error = unwritten();
    // The recorder is closed first, then the file is removed or renamed.
    if (new_in_state_folder_ && !reached_play)
        remove_record(path_);
    else if (in_state_folder_ && won)
        mark_record_finished(path_);
    return written;
}
