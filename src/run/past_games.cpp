#include "run/past_games.h"

#include <utility>

#include "host/quoting.h"
#include "run/game_numbers.h"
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
    // A missing folder gets the same words as an empty list; for an unfit one, the text is left to
    // check_state_folder(), which was handed error.
    switch (check_state_folder(folder, error)) {
        case FolderCheck::fit: return true;
        case FolderCheck::missing:
            error = "no game " + std::to_string(number) + ": there are no games yet";
            break;
        case FolderCheck::unfit: break;
    }
    return false;
}

// Reads a past game from its file (open, or not when it could not be opened); interrupted is
// set when a replay was cut short, and no replay is begun once it is.
PastGame read_past_game(const NumberedRecord& numbered, RecordFile& file, SummaryCache& cache,
                        const SummaryReplay& replay, bool& interrupted) {
    PastGame game;
    game.saved = numbered.saved;
    game.number = numbered.number;
    if (!file.is_open()) return game;
    const ContinuedRecord record = read_record_to_continue(file, numbered.saved.path);
    game.condition = record.ok           ? RecordCondition::read
                     : record.unreadable ? RecordCondition::unreadable
                                         : RecordCondition::damaged;
    game.past_title = record.past_title;
    if (!record.summary.empty()) game.summary = parse_summary_fields(record.summary);
    // A summary line that does not read is as none: the keys tell what the game came to.
    if (!game.summary && record.ok && record.past_title && !cache.find(game.saved, game.summary) &&
        !interrupted) {
        const ReplayedSummary replayed = replay(record);
        interrupted = replayed.interrupted;
        if (!interrupted) {
            game.summary = replayed.summary;
            cache.put(game.saved, replayed.summary);
        }
    }
    return game;
}

// The records of the folder as they were listed.
std::vector<SavedRecord> saved_of(const std::vector<NumberedRecord>& numbered) {
    std::vector<SavedRecord> records;
    for (const NumberedRecord& record : numbered) records.push_back(record.saved);
    return records;
}

// The record of game number in the folder; empty with the line why in error.
std::optional<NumberedRecord> numbered_game(const std::string& folder, uint64_t number,
                                            Numbering numbering, std::string& error) {
    const std::vector<NumberedRecord> records = numbering == Numbering::look
                                                    ? numbered_records_looked_at(folder)
                                                    : numbered_records(folder);
    if (const NumberedRecord* record = record_numbered(records, number)) return *record;
    // The same words on every system: the numbers, not the folder, name the games.
    error = "no game " + std::to_string(number) +
            (records.empty() ? ": there are no games yet"
                             : ": no game has that number (porssipeli --games lists them)");
    return std::nullopt;
}

}  // namespace

std::vector<PastGame> past_games(const std::string& folder, const SummaryReplay& replay) {
    const std::vector<NumberedRecord> records = numbered_records(folder);
    std::vector<PastGame> games;
    SummaryCache cache(folder);
    bool interrupted = false;  // a signal ends the replays: the rest are listed unreplayed
    for (const NumberedRecord& numbered : records) {
        RecordFile file;
        std::string why;
        file.open_existing(numbered.saved.path, RecordFile::Links::refuse, why);
        games.push_back(read_past_game(numbered, file, cache, replay, interrupted));
    }
    // A cache that cannot be written costs only the next listing's time.
    std::string ignored;
    cache.save(saved_of(records), ignored);
    return games;
}

std::optional<SavedRecord> past_game(const std::string& folder, uint64_t number,
                                     Numbering numbering, std::string& error) {
    std::optional<NumberedRecord> record = numbered_game(folder, number, numbering, error);
    if (!record) return std::nullopt;
    return std::move(record->saved);
}

std::optional<std::string> past_game_path(uint64_t number, Numbering numbering,
                                          std::string& error) {
    std::string folder;
    if (!usable_state_folder(number, folder, error)) return std::nullopt;
    std::optional<SavedRecord> record = past_game(folder, number, numbering, error);
    if (!record) return std::nullopt;
    return std::move(record->path);
}

std::optional<GameToContinue> take_past_game(uint64_t number, std::string& error) {
    const std::optional<std::string> path = past_game_path(number, Numbering::give, error);
    if (!path) return std::nullopt;
    return take_game_record(*path, RecordPlace::state_folder, error);
}

std::optional<GameToRemove> take_game_to_remove(uint64_t number, const SummaryReplay& replay,
                                                std::string& error) {
    std::string folder;
    if (!usable_state_folder(number, folder, error)) return std::nullopt;
    const std::optional<NumberedRecord> numbered =
        numbered_game(folder, number, Numbering::give, error);
    if (!numbered) return std::nullopt;
    const std::string& path = numbered->saved.path;
    GameToRemove taken;
    std::string why;
    if (!taken.file.open_existing(path, RecordFile::Links::refuse, why)) {
        error = printable(path) + ": not removed: " + why;
        return std::nullopt;
    }
    if (!taken.file.lock()) {
        error = printable(path) + ": not removed: this game is being played in another window";
        return std::nullopt;
    }
    SummaryCache cache(folder);
    bool interrupted = false;
    taken.game = read_past_game(*numbered, taken.file, cache, replay, interrupted);
    return taken;
}

bool remove_taken_game(GameToRemove& taken, std::string& error) {
    const std::string& path = taken.game.saved.path;
    std::string why;
    if (taken.file.remove(why)) return true;
    error = printable(path) + ": not removed: " + why;
    return false;
}
