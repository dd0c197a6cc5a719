// A game's record read to continue it (--continue). The record is locked before it is read and
// stays locked for the whole run; it is read whole; a last line without its line end is dropped
// (a cut "seed 4242" must not become "seed 42"); a final Esc (a close, a signal or the key
// itself) is dropped. The replay runs up to the greatest of that Esc's pass, the last progress
// mark ("# at PASS") and the last key's pass, so that play goes on where it stopped, a crash
// costing at most the last second of play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/record_file.h"
#include "run/keyscript.h"

struct ContinuedRecord {
    bool ok = false;
    std::string error;         // "FILE:LINE: what is wrong" (or "FILE: why") when not ok
    bool unreadable = false;   // not ok as the file could not be read (not for what it holds)
    KeyScript script;          // the seed and the keys to replay
    uint64_t resume_pass = 0;  // where play goes live at the earliest (the Esc's, the mark's)
    uint64_t whole_bytes = 0;  // the record's whole lines; a part line after them goes
    std::optional<KeyPlace> final_esc;  // the dropped Esc's line, put out of play by new lines
    bool marked_after_esc = false;      // a progress mark after that line keeps its pass
    std::vector<int> event_lines;       // the line of each key of the script
    int lines = 0;                      // the record's whole lines
    // The game got past the title screens (a progress mark, or a key after pass 0), and took a
    // live key unless it was begun from a key script: then it is a game to continue.
    bool past_title = false;
    bool scripted_only = false;
    std::string summary;  // the fields of its last summary line, if it has one
    // Read from UTF-16 (the game writes UTF-8): watched and listed, but not continued in place,
    // where the new lines would be written in UTF-8 at places of the UTF-8 text.
    bool utf16 = false;
    bool worth_continuing() const { return past_title && !scripted_only; }
};

ContinuedRecord parse_record_to_continue(std::string_view text, const std::string& name);
// Reads the record from the file (open, and locked by the caller).
ContinuedRecord read_record_to_continue(RecordFile& file, const std::string& name);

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

// The game that --continue goes on with: the record FILE given, or the newest game to continue
// in the state folder (then in_state_folder), held under its lock.
struct GameToContinue {
    std::string path;
    bool in_state_folder = false;
    RecordFile file;
    ContinuedRecord record;
    // A line to tell before play, when the newest game was passed by: another window plays it.
    std::string notice;
};

// The line of a record another run holds.
std::string held_elsewhere(const std::string& path);
// Why a record read from UTF-16 is not continued (its new lines would be UTF-8).
std::string utf16_refusal(const std::string& path);
