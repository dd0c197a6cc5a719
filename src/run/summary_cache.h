// The summaries of records that hold no summary line (made before records had them), worked out
// once by a replay and kept in a small cache file of the state folder, each keyed on its
// record's name, size and modification time: a record that changed is replayed anew. A cache
// that does not read is as none, and is written anew.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/state_folder.h"
#include "run/game_summary.h"

inline constexpr const char* kSummaryCacheName = "summaries.cache";

class SummaryCache {
  public:
    // Reads the folder's cache.
    explicit SummaryCache(std::string folder);
    // Whether the cache holds the record as it is now; then summary is what it holds (none for a
    // record that never got into play).
    bool find(const SavedRecord& record, std::optional<GameSummary>& summary) const;
    void put(const SavedRecord& record, const std::optional<GameSummary>& summary);
    // Writes the cache anew when anything in it changed or it did not read, keeping the entries
    // of these records only. False with the reason in why when it could not be written.
    bool save(const std::vector<SavedRecord>& kept, std::string& why);

  private:
    struct Entry {
        std::string name;
        uint64_t size = 0;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        std::optional<GameSummary> summary;
    };
    const Entry* entry_of(const SavedRecord& record) const;

    std::string path_;
    std::vector<Entry> entries_;
    bool changed_ = false;
};
