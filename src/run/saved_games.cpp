#include "run/saved_games.h"

#include <ctime>
#include <utility>
#include <vector>

#include "host/quoting.h"
#include "host/state_folder.h"

namespace {

// What the look over the folder found.
struct Survey {
    std::optional<GameToContinue> newest;  // the newest game to continue that nobody plays
    std::string held;                      // the newest game to continue that another run holds
};

// Whether the look takes the newest game to continue, or only tidies the folder.
enum class Take { nothing, newest };

Survey survey(const std::string& folder, int64_t now, Take take) {
    Survey found;
    int finished = 0;
    for (const SavedRecord& saved : list_records(folder)) {
        GameToContinue game;
        game.path = saved.path;
        game.in_state_folder = true;
        std::string why;
        if (!game.file.open_existing(saved.path, RecordFile::Links::refuse, why)) continue;
        const bool held = !game.file.lock();
        if (saved.finished) {
            const bool kept =
                ++finished <= kKeptFinished && now - saved.modified <= kFinishedKeptSeconds;
            if (!kept && !held) remove_record(saved.path);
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
        if (!game.record.worth_continuing()) {
            // A damaged record is the player's to look at, unless it never held a game.
            if (game.record.ok || !game.record.past_title) remove_record(saved.path);
            continue;
        }
        if (take == Take::newest && !found.newest && !game.record.utf16)
            found.newest = std::move(game);
    }
    return found;
}

}  // namespace

void tidy_state_folder(const std::string& folder, int64_t now) {
    survey(folder, now, Take::nothing);
}

std::optional<GameToContinue> newest_game_to_continue(const std::string& folder,
                                                      std::string& error) {
    const std::string none = "no unfinished game to continue in " + printable(folder);
    switch (check_state_folder(folder, error)) {
        case FolderCheck::fit: break;
        case FolderCheck::missing: error = none; return std::nullopt;
        case FolderCheck::unfit: return std::nullopt;
    }
    Survey found = survey(folder, static_cast<int64_t>(std::time(nullptr)), Take::newest);
    if (found.newest && !found.newest->record.ok) {
        error = found.newest->record.error;
        return std::nullopt;
    }
    if (found.newest) return std::move(found.newest);
    error = found.held.empty() ? none : held_elsewhere(found.held);
    return std::nullopt;
}

std::optional<GameToContinue> find_game_to_continue(const std::string& given_path,
                                                    std::string& error) {
    if (given_path.empty()) {
        const std::string folder = state_folder();
        if (folder.empty()) {
            error = no_state_folder() + ": nothing to continue";
            return std::nullopt;
        }
        return newest_game_to_continue(folder, error);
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
