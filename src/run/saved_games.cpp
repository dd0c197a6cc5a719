#include "run/saved_games.h"

#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "host/quoting.h"
#include "host/record_names.h"
#include "host/state_folder.h"
#include "run/game_numbers.h"

namespace {

// What the look over the folder found.
struct Survey {
    std::optional<GameToContinue> newest;  // the newest game to continue that nobody plays
    std::string held;  // a newer game to continue than that, which another run holds
};

// Whether the look takes the newest game to continue, or only tidies the folder.
enum class Take { nothing, newest };

// When the game of a record began, from its name, in seconds since 1970; empty for a name of
// another kind.
std::optional<int64_t> began_seconds_of(const std::string& path) {
    const std::string began = began_text_of(path);  // "YYYY-MM-DD HH:MM"
    if (began.empty()) return std::nullopt;
    std::tm local{};
    local.tm_year = std::stoi(began.substr(0, 4)) - 1900;
    local.tm_mon = std::stoi(began.substr(5, 2)) - 1;
    local.tm_mday = std::stoi(began.substr(8, 2));
    local.tm_hour = std::stoi(began.substr(11, 2));
    local.tm_min = std::stoi(began.substr(14, 2));
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(seconds);
}

// How long ago a finished game was last played; a last play to come (a clock set back) counts
// from the game's start instead, and one with no start to go by is as new.
int64_t finished_age(const SavedRecord& saved, int64_t now) {
    if (saved.modified <= now) return now - saved.modified;
    const std::optional<int64_t> began = began_seconds_of(saved.path);
    return began && *began <= now ? now - *began : 0;
}

// Removes a record whose file is open and locked here, when its name is still that file's.
void remove_held(RecordFile& file) {
    std::string ignored;
    file.remove(ignored);
}

// Removes the empty records among paths that no running game holds. Under the folder's hold: a
// record being made is empty until its maker, who holds the folder meanwhile, has locked it.
void remove_empty_records(const std::string& folder, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const FolderHold hold(folder);
    if (!hold.held()) return;
    for (const std::string& path : paths) {
        RecordFile file;
        std::string why;
        if (!file.open_existing(path, RecordFile::Links::refuse, why) || !file.lock()) continue;
        bool empty = true;
        const bool read = file.read(
            [&empty](std::string_view piece) {
                empty = empty && piece.empty();
                return true;
            },
            why);
        if (read && empty) remove_held(file);
    }
}

Survey survey(const std::string& folder, int64_t now, Take take) {
    Survey found;
    int finished = 0;
    std::vector<std::string> empty;
    for (const SavedRecord& saved : list_records(folder)) {
        // An empty record may be one just made, not yet locked: looked at under the hold.
        if (saved.size == 0) {
            empty.push_back(saved.path);
            continue;
        }
        GameToContinue game;
        game.path = saved.path;
        game.in_state_folder = true;
        std::string why;
        if (!game.file.open_existing(saved.path, RecordFile::Links::refuse, why)) continue;
        const bool held = !game.file.lock();
        if (saved.finished) {
            const bool kept =
                ++finished <= kKeptFinished && finished_age(saved, now) <= kFinishedKeptSeconds;
            if (!kept && !held) remove_held(game.file);
            continue;
        }
        // Read only, a record that another run writes tells whether it holds a game to continue
        // or one still on its title screens.
        game.record = read_record_to_continue(game.file, saved.path);
        if (held) {
            if (game.record.worth_continuing() && found.held.empty() && !found.newest)
                found.held = saved.path;
            continue;
        }
        // Only a record read whole says that it holds no game; one that does not read or parse
        // is the player's to look at (and told by --continue when it is the newest in play).
        if (!game.record.worth_continuing()) {
            if (game.record.ok) remove_held(game.file);
            continue;
        }
        if (take == Take::newest && !found.newest && !game.record.utf16)
            found.newest = std::move(game);
    }
    remove_empty_records(folder, empty);
    return found;
}

}  // namespace

void tidy_state_folder(const std::string& folder, int64_t now) {
    survey(folder, now, Take::nothing);
}

std::string make_game_record(const std::string& folder, RecordFile& file, std::string& why) {
    tidy_state_folder(folder, static_cast<int64_t>(std::time(nullptr)));
    const FolderHold hold(folder);
    const std::string path = create_record(folder, file, why);
    if (path.empty()) return "";
    // Held from the start, as every record of a running game is: no other run takes it.
    if (!file.lock()) {
        why = printable(path) + ": another run took the new record before it was locked";
        file.close();
        return "";
    }
    if (hold.held()) number_new_record(folder, path, hold);
    return path;
}

bool finish_game_record(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const FolderHold hold(slash == std::string::npos ? "." : path.substr(0, slash));
    return mark_record_finished(path);
}

std::optional<GameToContinue> newest_game_to_continue(const std::string& folder, std::string& error,
                                                      bool* none_kept) {
    bool ignored = false;
    bool& none_there = none_kept ? *none_kept : ignored;
    none_there = false;
    const std::string none = "no unfinished game to continue in " + printable(folder);
    switch (check_state_folder(folder, error)) {
        case FolderCheck::fit: break;
        case FolderCheck::missing:
            none_there = true;
            error = none;
            return std::nullopt;
        case FolderCheck::unfit: return std::nullopt;
    }
    Survey found = survey(folder, static_cast<int64_t>(std::time(nullptr)), Take::newest);
    if (found.newest && !found.newest->record.ok) {
        error = found.newest->record.error;
        return std::nullopt;
    }
    if (found.newest) {
        // The newest game is another window's: this one goes on with the one before it.
        if (!found.held.empty())
            found.newest->notice =
                held_elsewhere(found.held) + ": going on with " + printable(found.newest->path);
        return std::move(found.newest);
    }
    none_there = found.held.empty();
    error = none_there ? none : held_elsewhere(found.held);
    return std::nullopt;
}

std::optional<GameToContinue> find_game_to_continue(const std::string& given_path,
                                                    std::string& error, bool* none_kept) {
    if (none_kept) *none_kept = false;
    if (given_path.empty()) {
        const std::string folder = state_folder();
        if (folder.empty()) {
            if (none_kept) *none_kept = true;
            error = no_state_folder() + ": nothing to continue";
            return std::nullopt;
        }
        return newest_game_to_continue(folder, error, none_kept);
    }
    return take_game_record(given_path, RecordPlace::named, error);
}

std::optional<GameToContinue> take_game_record(const std::string& path, RecordPlace place,
                                               std::string& error) {
    const bool in_state_folder = place == RecordPlace::state_folder;
    GameToContinue game;
    game.path = path;
    game.in_state_folder = in_state_folder;
    const auto links = in_state_folder ? RecordFile::Links::refuse : RecordFile::Links::follow;
    std::string why;
    if (!game.file.open_existing(path, links, why)) {
        error = printable(path) + ": cannot open the record: " + why;
        return std::nullopt;
    }
    if (!game.file.lock()) {
        error = held_elsewhere(path);
        return std::nullopt;
    }
    game.record = read_record_to_continue(game.file, path);
    if (!game.record.ok) {
        error = game.record.error;
        return std::nullopt;
    }
    if (game.record.utf16) {
        error = utf16_refusal(path);
        return std::nullopt;
    }
    return game;
}
