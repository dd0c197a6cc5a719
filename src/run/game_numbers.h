// The numbers of the state folder's games. A game gets its number once, when its record is made:
// one more than the highest ever given in that folder. It keeps it until its record is removed,
// and no number is given twice. Records that came before the numbers get theirs once, in the
// order they were started. The numbers live in a small file of the folder, not in the records,
// so that no record is rewritten (its bytes and its last-played time stay):
//     porssipeli numbers 1
//     highest 7
//     3 game-2026-12-25_23-17-04.keys
// A won game's record, renamed *.finished.keys, keeps the number of its unfinished name.
// Whatever makes, numbers or removes the folder's records does it under the folder's hold, so
// that two runs never give one number twice and a tidy never sees a record between its making
// and its lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/record_file.h"
#include "host/state_folder.h"

inline constexpr const char* kNumbersName = "games.numbers";
inline constexpr const char* kFolderLockName = "games.lock";

// The folder held by this run, for as long as the hold lives: another run's hold is waited for
// a short while (it is held for a few file operations), then given up.
class FolderHold {
  public:
    explicit FolderHold(const std::string& folder);
    bool held() const { return held_; }

  private:
    RecordFile file_;
    bool held_ = false;
};

// A record of the folder with its game's number; 0 when it has none (a name the numbers file
// cannot hold, or the folder could not be held to give one).
struct NumberedRecord {
    SavedRecord saved;
    uint64_t number = 0;
};

// The folder's records, newest first (as list_records), each with its number; numbers given to
// the records that had none, and the numbers file written anew where that changed it.
std::vector<NumberedRecord> numbered_records(const std::string& folder);
// The same under a hold the caller has.
std::vector<NumberedRecord> numbered_records(const std::string& folder, const FolderHold& hold);
// The same only looked at, for a run that writes nothing in the folder (a watch): the numbers
// that records without one would be given are told, and nothing is written.
std::vector<NumberedRecord> numbered_records_looked_at(const std::string& folder);
// Gives the record just made at path the next number (after numbering the records from before),
// under the caller's hold. Its number, or 0 when it could not be kept.
uint64_t number_new_record(const std::string& folder, const std::string& path,
                           const FolderHold& hold);
// The record of game number among these; null when none has it.
const NumberedRecord* record_numbered(const std::vector<NumberedRecord>& records, uint64_t number);
// The name of the record's file, without its folder.
std::string record_file_name(const std::string& path);
