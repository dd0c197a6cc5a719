// A game's record read to continue it (--continue). The record is read whole; a last line
// without its line end is dropped (a cut "seed 4242" must not become "seed 42"); a final Esc (a
// close, a signal or the key itself) is dropped, and the replay runs up to its pass, so that play
// goes on exactly where it stopped. Without one (a crash), play goes on after the last key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/keyscript.h"

struct ContinuedRecord {
    bool ok = false;
    std::string error;             // "FILE:LINE: what is wrong" (or "FILE: why") when not ok
    KeyScript script;              // the seed and the keys to replay
    uint64_t resume_pass = 0;      // where play goes live: the dropped Esc's pass, else 0
    uint64_t keep_bytes = 0;       // the record's bytes that new keys follow
    std::vector<int> event_lines;  // the line of each key of the script
    int lines = 0;                 // the record's whole lines
};

ContinuedRecord parse_record_to_continue(std::string_view text, const std::string& name);
ContinuedRecord read_record_to_continue(const std::string& path);

// How the replay of a continued game ended when it never went live.
struct ReplayEnd {
    size_t events_read = 0;  // of the script's keys
    bool won = false;        // it reached the winner box
    bool in_play = false;    // it got past the title and help screens
    std::string date;        // the date it reached, as the shell writes dates
};

// Why such a record cannot be continued, in one line naming the record (and the line of the key
// that does not replay).
std::string replay_refusal(const ContinuedRecord& record, const std::string& name,
                           const ReplayEnd& end);

// The game that --continue goes on with: the record FILE given, or the last unfinished one in
// the state folder (then in_state_folder).
struct GameToContinue {
    std::string path;
    bool in_state_folder = false;
    ContinuedRecord record;
};

// Finds and reads the record; false with the reason in error (one line, no program name).
bool find_game_to_continue(const std::string& given_path, GameToContinue& game, std::string& error);
