// The games kept in the state folder as the list of past games shows them (--games): newest
// first, each with its number (game_numbers.h) and what it came to. The number names the game
// for --continue and --watch (--game N) and for its removal (--games --remove N), the only way
// an unfinished game is ever removed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/state_folder.h"
#include "run/continue_game.h"
#include "run/game_summary.h"

// What reading a record found: a record, one that does not parse (damaged), or a file that
// could not be opened or read whole (unreadable).
enum class RecordCondition { read, damaged, unreadable };

struct PastGame {
    SavedRecord saved;
    uint64_t number = 0;  // its game number; 0 when none could be given
    RecordCondition condition = RecordCondition::unreadable;
    bool past_title = false;  // it got past the title screens
    // What it came to: its last summary line, else the folder's summary cache, else a replay;
    // none for a game never in play, a record that does not replay, or a replay cut short.
    std::optional<GameSummary> summary;
};

// What the replay of a record without a summary line came to: its summary when it got into
// play. A replay cut short (by a signal) tells nothing and is not kept.
struct ReplayedSummary {
    std::optional<GameSummary> summary;
    bool interrupted = false;
};
using SummaryReplay = std::function<ReplayedSummary(const ContinuedRecord& record)>;

// The folder's games; replay works out the summary of a record that has none (or one that does
// not read) and that the cache does not know, and the cache is written anew where that changed
// it.
std::vector<PastGame> past_games(const std::string& folder, const SummaryReplay& replay);

// Whether finding a game gives the numbers that records still lack (and keeps them), or only
// looks at them, for a run that writes nothing in the folder (a watch).
enum class Numbering { give, look };
// Game number of the folder; empty with the line why in error.
std::optional<SavedRecord> past_game(const std::string& folder, uint64_t number,
                                     Numbering numbering, std::string& error);
// The path of game number of this user's state folder; empty with the line why in error.
std::optional<std::string> past_game_path(uint64_t number, Numbering numbering, std::string& error);
// Game number of this user's state folder, to continue: found, opened (never through a link),
// locked and read; empty with the line why in error.
std::optional<GameToContinue> take_past_game(uint64_t number, std::string& error);

// Game number of this user's state folder, held (locked) so that no run takes it while the
// player is asked, with what it came to.
struct GameToRemove {
    PastGame game;
    RecordFile file;
};
// Finds and locks game number (never through a link); empty with the line why in error: no such
// game, or a running game holds it.
std::optional<GameToRemove> take_game_to_remove(uint64_t number, const SummaryReplay& replay,
                                                std::string& error);
// Removes the game taken; false with the line why in error.
bool remove_taken_game(GameToRemove& taken, std::string& error);
