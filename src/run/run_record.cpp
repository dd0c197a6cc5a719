/*
 * Claims, opens and closes the file that takes a run's keys. A named file is claimed first and
 * later moved into open, which without one goes on in a continued game's record or makes a new
 * one. The two state folder flags set there decide in close whether the file is removed, renamed
 * or left, and whether a failed write counts against the run.
 */
#include "run/run_record.h"

#include <utility>

#include "host/quoting.h"
#include "host/state_folder.h"
#include "run/saved_games.h"

bool claim_named_record(const std::string& path, RecordFile& file, std::string& error) {
    std::string why;
    if (!file.open_for_record(path, why)) {
        error = "cannot write the key record " + printable(path) + ": " + why;
        return false;
    }
    if (file.regular() && !file.lock()) {
        error = "cannot write the key record " + printable(path) +
                ": another run of the game writes it (a game in another window)";
        file.close();
        return false;
    }
    return true;
}

void release_named_record(RecordFile& file) {
    if (!file.is_open()) return;
    // Only a file the claim itself made is removed; one that was there before stays.
    const bool made = file.created();
    file.close();
    if (made) remove_record(file.path());
}

bool RunRecord::open(const std::string& record_path, RecordFile named,
                     std::optional<GameToContinue>& continued, const RecordedRun& run,
                     std::string& error, int& status) {
    const RecordStyle live_play{.marks = !run.headless, .scripted = false};
    if (!record_path.empty()) {
        if (recorder_.start(std::move(named), run.seed, live_play)) {
            recorder_.on_failure(tell_unwritten, this);
            return true;
        }
        error = unwritten();
        status = 1;
        return false;
    }
    if (run.headless) return true;  // only games in the window record themselves
    if (continued) {
        in_state_folder_ = continued->in_state_folder;
        // A continued record outside the state folder gets no handler, so close reports its
        // failure.
        if (in_state_folder_) recorder_.on_failure(tell_lost, this);
        recorder_.go_on_in(std::move(continued->file), continued->record, live_play);
        return true;
    }
    std::string why;
    const std::string folder = state_folder();
    RecordFile file;
    std::string path;
    if (make_state_folder(folder, why)) path = make_game_record(folder, file, why);
    recorder_.on_failure(tell_lost, this);
    if (!path.empty() &&
        recorder_.start(std::move(file), run.seed, {.marks = true, .scripted = run.scripted})) {
        in_state_folder_ = new_in_state_folder_ = true;
        return true;
    }
    // A path here means the file was made but recording did not start, so the new file goes again;
    // with no path, why already holds the reason.
    if (!path.empty()) {
        why = unwritten();
        remove_record(path);
    }
    warning_ = "this game cannot be continued later: " + why;
    return true;
}

void RunRecord::tell_lost(void* self) {
    auto* record = static_cast<RunRecord*>(self);
    record->lost_ = true;
    if (record->tell_)
        record->tell_("this game can no longer be continued: " + record->unwritten());
}

void RunRecord::tell_unwritten(void* self) {
    auto* record = static_cast<RunRecord*>(self);
    if (!record->tell_) return;
    // Set only when a teller took the line; without one, close still puts it in error.
    record->told_ = true;
    record->tell_(record->unwritten());
}

std::string RunRecord::unwritten() const {
    return "cannot write the key record " + printable(recorder_.path()) + ": " + recorder_.error();
}

bool RunRecord::close(GameEnd end, std::string& error) {
    if (!recorder_.is_open()) return true;
    const bool written = recorder_.close();
    // A record of the state folder's costs only the continuation, told when it failed.
    if (!written && !in_state_folder_ && !told_) error = unwritten();
    // Removal is tested first: a new record won by its key script alone is removed, not renamed.
    if (new_in_state_folder_ && (!end.reached_play || recorder_.awaiting_live()))
        remove_record(recorder_.path());
    else if (in_state_folder_ && end.won)
        finish_game_record(recorder_.path());
    return written || in_state_folder_;
}
