// The games kept in the state folder, looked over when a game starts with it: the newest game to
// continue found, and the folder kept from growing without end. Kept: every unfinished game that
// got past the title screens; of the finished (won) games the newest kKeptFinished, none older
// than kFinishedKeptSeconds (by their last play; a time to come counts as their start). Removed:
// only what is known to hold no game to continue: a record read whole that never got past the
// title screens or holds only a key script's keys, and an empty one (under the folder's hold,
// so never one just made). A record that a running game holds is never touched, nor is one that
// cannot be read or does not parse: the list of games says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/continue_game.h"

inline constexpr int kKeptFinished = 20;
inline constexpr int64_t kFinishedKeptSeconds = int64_t{365} * 24 * 60 * 60;

// Tidies the folder, as above, at the time now (seconds since 1970).
void tidy_state_folder(const std::string& folder, int64_t now);
// Tidies the folder, then makes a new record for a game in it and locks it, in one step under
// the folder's hold, and gives it its number. The record's path (open and locked in file), or
// empty with the reason in why; a record that cannot be locked is no record.
std::string make_game_record(const std::string& folder, RecordFile& file, std::string& why);
// Renames a won game's record to its finished name, under the folder's hold (so that it keeps
// its number); false when that failed.
bool finish_game_record(const std::string& path);
// Tidies the folder and takes (opens, locks, reads) the newest game to continue in it; empty with
// the line why in error: none there, or the folder unfit (the line says how to mend it), or only
// games that other windows play, or the newest one damaged. none_kept, where given, is set when
// it is for none there (no folder, or no game in it to continue), and cleared otherwise.
std::optional<GameToContinue> newest_game_to_continue(const std::string& folder, std::string& error,
                                                      bool* none_kept = nullptr);
// The game --continue goes on with: the record given, or (given_path empty) the newest game to
// continue in the state folder. Finds, locks and reads it; empty with the reason in error (one
// line, no program name), and none_kept as above (set too where there is no state folder).
std::optional<GameToContinue> find_game_to_continue(const std::string& given_path,
                                                    std::string& error, bool* none_kept = nullptr);
// Finds, locks and reads the record at path, a game of the state folder (never through a link)
// or a file the player names; empty with the reason in error (one line).
enum class RecordPlace { named, state_folder };
std::optional<GameToContinue> take_game_record(const std::string& path, RecordPlace place,
                                               std::string& error);
