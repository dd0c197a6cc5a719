#include "run/past_games.h"

#include <utility>

#include "host/quoting.h"
#include "run/saved_games.h"
#include "run/summary_cache.h"

namespace {

// The state folder, and whether it can be looked in; error says why not.
bool usable_state_folder(uint64_t number, std::string& folder, std::string& error) {
    folder = state_folder();
    if (folder.empty()) {
        error = no_state_folder();
        return false;
    }
    switch (check_state_folder(folder, error)) {
        case FolderCheck::fit: return true;
        case FolderCheck::missing:
            error = "no game " + std::to_string(number) + ": there are no games yet";
            break;
        case FolderCheck::unfit: break;
    }
    return false;
}

}  // namespace

std::vector<PastGame> past_games(const std::string& folder, const SummaryReplay& replay) {
    const std::vector<SavedRecord> records = list_records(folder);
    std::vector<PastGame> games;
    SummaryCache cache(folder);
    bool interrupted = false;  // a signal ends the replays: the rest are listed unreplayed
    for (const SavedRecord& saved : records) {
        PastGame game;
        game.saved = saved;
        RecordFile file;
        std::string why;
        if (file.open_existing(saved.path, RecordFile::Links::refuse, why)) {
            const ContinuedRecord record = read_record_to_continue(file, saved.path);
            file.close();
            game.readable = record.ok;
            game.past_title = record.past_title;
            if (!record.summary.empty()) {
                game.summary = parse_summary_fields(record.summary);
            } else if (record.ok && record.past_title && !cache.find(saved, game.summary) &&
                       !interrupted) {
                const ReplayedSummary replayed = replay(record);
                interrupted = replayed.interrupted;
                if (!interrupted) {
                    game.summary = replayed.summary;
                    cache.put(saved, replayed.summary);
                }
            }
        }
        games.push_back(std::move(game));
    }
    // A cache that cannot be written costs only the next listing's time.
    std::string ignored;
    cache.save(records, ignored);
    return games;
}

std::optional<SavedRecord> past_game(const std::string& folder, uint64_t number,
                                     std::string& error) {
    std::vector<SavedRecord> records = list_records(folder);
    if (number >= 1 && number <= records.size()) return std::move(records[number - 1]);
    // The same words on every system: the list, not the folder, is what numbers the games.
    if (records.empty())
        error = "no game " + std::to_string(number) + ": there are no games yet";
    else
        error = "no game " + std::to_string(number) + ": the games are 1.." +
                std::to_string(records.size()) + " (porssipeli --games lists them)";
    return std::nullopt;
}

std::optional<std::string> past_game_path(uint64_t number, std::string& error) {
    std::string folder;
    if (!usable_state_folder(number, folder, error)) return std::nullopt;
    std::optional<SavedRecord> record = past_game(folder, number, error);
    if (!record) return std::nullopt;
    return std::move(record->path);
}

std::optional<GameToContinue> take_past_game(uint64_t number, std::string& error) {
    const std::optional<std::string> path = past_game_path(number, error);
    if (!path) return std::nullopt;
    return take_game_record(*path, RecordPlace::state_folder, error);
}

bool remove_past_game(uint64_t number, std::string& line) {
    const std::optional<std::string> path = past_game_path(number, line);
    if (!path) return false;
    const std::string shown = printable(*path);
    RecordFile file;
    std::string why;
    if (!file.open_existing(*path, RecordFile::Links::refuse, why)) {
        line = shown + ": not removed: " + why;
        return false;
    }
    if (!file.lock()) {
        line = shown + ": not removed: this game is being played in another window";
        return false;
    }
    if (!file.remove(why)) {
        line = shown + ": not removed: " + why;
        return false;
    }
    line = "removed game " + std::to_string(number) + ", " + shown;
    return true;
}
