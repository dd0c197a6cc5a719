/*
 * Remembers the summary of each saved record in a small text file in the same folder, keyed by
 * file name and valid only while the record's size and modification time stay as they were. The
 * constructor loads the file into entries_, find and put work on that list in memory, and save
 * drops entries whose records are gone and writes the rest. changed_ links these steps: it is set
 * when the list or the file on disk is out of date, and save writes nothing without it. A file
 * that does not parse counts as empty and is replaced at the next save.
 */
#include "run/summary_cache.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <utility>

#include "host/record_file.h"
#include "run/game_numbers.h"
#include "run/keyscript.h"
#include "run/whole_number.h"

namespace {

// The first line of the file, and that of every entry: "NAME SIZE SECONDS NANOSECONDS FIELDS",
// FIELDS being a summary line's fields, or "-" for a record that never got into play.
constexpr std::string_view kHeader = "porssipeli summaries 1";
constexpr std::string_view kNoSummary = "-";

// A name the cache can hold in its lines: the game's own names are all such.
bool cacheable(std::string_view name) {
    if (name.empty()) return false;
    // A space would split the name into two words and a newline would split its entry. The cast
    // keeps bytes above 0x7F, negative where char is signed, from being refused as control
    // characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

// Takes the next word of line (up to a space) off its front.
std::string_view next_word(std::string_view& line) {
    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // "a 12 5" gives "a" and leaves "12 5". The last word must empty the line: npos + 1 wraps to 0
    // and would remove nothing.
    line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    return word;
}

}  // namespace

SummaryCache::SummaryCache(std::string folder)
    : path_(std::move(folder) + "/" + kSummaryCacheName) {
    RecordFile file;
    std::string why, text;
    // None yet, or something not to be read (a link): as none, and replaced when written.
    if (!file.open_existing(path_, RecordFile::Links::refuse, why)) return;
    if (!file.read(
            [&text](std::string_view piece) {
                text.append(piece);
                return true;
            },
            why)) {
        changed_ = true;
        return;
    }
    std::string_view rest = text;
    bool broken = rest.substr(0, kHeader.size() + 1) != std::string(kHeader) + "\n";
    if (!broken) rest.remove_prefix(kHeader.size() + 1);
    while (!broken && !rest.empty()) {
        const size_t end = rest.find('\n');
        // Every entry ends in a newline, so a last line without one was cut short.
        if (end == std::string_view::npos) {
            broken = true;
            break;
        }
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        Entry entry;
        entry.name = std::string(next_word(line));
        // Each call takes one word off line, so the order must match the file's; what is left is
        // the summary's fields or "-".
        broken = !cacheable(entry.name) || !read_whole(next_word(line), entry.size) ||
                 !read_whole(next_word(line), entry.seconds) ||
                 !read_whole(next_word(line), entry.nanoseconds);
        if (!broken && line != kNoSummary) {
            entry.summary = parse_summary_fields(line);
            broken = !entry.summary;
        }
        if (!broken) entries_.push_back(std::move(entry));
    }
    if (broken) {
        // One bad line discards the good entries before it too.
        entries_.clear();
        changed_ = true;
    }
}

const SummaryCache::Entry* SummaryCache::entry_of(const SavedRecord& record) const {
    const std::string name = record_file_name(record.path);
    for (const Entry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

// True with an empty summary means the record is known to have none; on false, summary is left as
// it was.
bool SummaryCache::find(const SavedRecord& record, std::optional<GameSummary>& summary) const {
    const Entry* entry = entry_of(record);
    if (!entry || entry->size != record.size || entry->seconds != record.modified ||
        entry->nanoseconds != record.modified_ns)
        return false;
    summary = entry->summary;
    return true;
}

void SummaryCache::put(const SavedRecord& record, const std::optional<GameSummary>& summary) {
    const std::string name = record_file_name(record.path);
    if (!cacheable(name)) return;
    Entry entry{name, record.size, record.modified, record.modified_ns, summary};
    changed_ = true;
    for (Entry& old : entries_)
        if (old.name == name) {
            // Replaced in place, so a name has one entry.
            old = std::move(entry);
            return;
        }
    entries_.push_back(std::move(entry));
}

bool SummaryCache::save(const std::vector<SavedRecord>& kept, std::string& why) {
    std::vector<Entry> still;
    for (const SavedRecord& record : kept)
        if (const Entry* entry = entry_of(record)) still.push_back(*entry);
    if (still.size() != entries_.size()) changed_ = true;
    if (!changed_) return true;
    std::string text(kHeader);
    text += '\n';
    for (const Entry& entry : still) {
        // Three numbers of at most 20 characters, four spaces and the terminator take 65 bytes.
        char key[96];
        std::snprintf(key, sizeof key, " %" PRIu64 " %" PRId64 " %" PRId64 " ", entry.size,
                      entry.seconds, entry.nanoseconds);
        text += entry.name;
        text += key;
        if (entry.summary) {
            char line[kSummaryLineSize];
            const size_t n = write_summary_line(*entry.summary, line, sizeof line);
            text.append(line + kSummaryComment.size(), n - kSummaryComment.size());
        } else {
            text += kNoSummary;
            text += '\n';
        }
    }
    // If the write below fails, changed_ stays true and the next save tries again.
    entries_ = std::move(still);
    if (!replace_private_file(path_, text, why)) return false;
    changed_ = false;
    return true;
}
