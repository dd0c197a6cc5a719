#include "run/game_numbers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "host/record_names.h"
#include "run/whole_number.h"

namespace {

constexpr std::string_view kHeader = "porssipeli numbers 1";
constexpr std::string_view kHighest = "highest ";
// Another run's hold lasts a few file operations; one that lasts longer is a run stopped in it.
constexpr auto kHoldWait = std::chrono::seconds(5);
constexpr auto kHoldPoll = std::chrono::milliseconds(10);

// The numbers file as read: each name's number, and the highest number ever given.
struct Numbers {
    std::vector<std::pair<std::string, uint64_t>> entries;
    uint64_t highest = 0;
    bool broken = false;  // it did not read whole: written anew

    std::pair<std::string, uint64_t>* find(const std::string& name) {
        for (auto& entry : entries)
            if (entry.first == name) return &entry;
        return nullptr;
    }
};

// A name the file's lines can hold.
bool nameable(const std::string& name) {
    return !name.empty() && name.find_first_of("\r\n") == std::string::npos;
}

std::string numbers_path(const std::string& folder) { return folder + "/" + kNumbersName; }

// Reads the folder's numbers file; none there is an empty one. The lines that read are kept from
// a damaged file, so that its numbers are not given again.
Numbers read_numbers(const std::string& folder) {
    Numbers numbers;
    RecordFile file;
    std::string why, text;
    if (!file.open_existing(numbers_path(folder), RecordFile::Links::refuse, why)) {
        numbers.broken = file.exists();
        return numbers;
    }
    if (!file.read(
            [&text](std::string_view piece) {
                text.append(piece);
                return true;
            },
            why)) {
        numbers.broken = true;
        return numbers;
    }
    std::string_view rest = text;
    bool first = true;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (end == std::string_view::npos) {
            numbers.broken = true;
            break;
        }
        if (first) {
            first = false;
            numbers.broken |= line != kHeader;
            continue;
        }
        uint64_t number = 0;
        if (line.substr(0, kHighest.size()) == kHighest) {
            if (read_whole(line.substr(kHighest.size()), number))
                numbers.highest = std::max(numbers.highest, number);
            else
                numbers.broken = true;
            continue;
        }
        const size_t space = line.find(' ');
        const std::string name(space == std::string_view::npos ? "" : line.substr(space + 1));
        if (space == std::string_view::npos || !read_whole(line.substr(0, space), number) ||
            number == 0 || !nameable(name) || numbers.find(name)) {
            numbers.broken = true;
            continue;
        }
        numbers.entries.emplace_back(name, number);
        numbers.highest = std::max(numbers.highest, number);
    }
    return numbers;
}

bool write_numbers(const std::string& folder, const Numbers& numbers) {
    std::string text(kHeader);
    text += "\n";
    text += kHighest;
    text += std::to_string(numbers.highest) + "\n";
    for (const auto& [name, number] : numbers.entries)
        text += std::to_string(number) + " " + name + "\n";
    std::string why;
    return replace_private_file(numbers_path(folder), text, why);
}

// The order in which the records were started: by the time in their names (and the number after
// it for a second game of that second); records named otherwise after them, by their last write.
struct StartKey {
    bool timed = false;
    std::string stamp;
    uint64_t second_game = 1;
    int64_t modified = 0;
    int64_t modified_ns = 0;
    std::string name;

    auto tied() const { return std::tie(stamp, second_game, modified, modified_ns, name); }
    bool operator<(const StartKey& other) const {
        if (timed != other.timed) return timed;
        return tied() < other.tied();
    }
};

StartKey start_key(const SavedRecord& record) {
    StartKey key;
    key.name = record_file_name(record.path);
    key.modified = record.modified;
    key.modified_ns = record.modified_ns;
    // "game-YYYY-MM-DD_HH-MM-SS[-N].keys" or its finished name.
    constexpr std::string_view kPattern = "game-dddd-dd-dd_dd-dd-dd";
    const std::string& name = key.name;
    if (name.size() <= kPattern.size() || !began_text_of(name).size()) return key;
    std::string_view rest = std::string_view(name).substr(kPattern.size());
    const std::string_view end = ends_with(name, kFinishedEnd) ? kFinishedEnd : kRecordEnd;
    rest.remove_suffix(std::min(rest.size(), end.size()));
    if (!rest.empty() && (rest[0] != '-' || !read_whole(rest.substr(1), key.second_game)))
        return key;
    key.timed = true;
    key.stamp = name.substr(5, kPattern.size() - 5);
    return key;
}

// The unfinished name of a finished record's name; empty for any other name.
std::string unfinished_name_of(const std::string& name) {
    if (!ends_with(name, kFinishedEnd)) return "";
    return name.substr(0, name.size() - std::strlen(kFinishedEnd)) + kRecordEnd;
}

// Gives the records that had no number theirs, in the order their games began, the record named
// newest (when given) last. Whether any was given.
bool give_numbers(std::vector<NumberedRecord*>& unnumbered, const std::string& newest,
                  Numbers& numbers) {
    std::sort(unnumbered.begin(), unnumbered.end(),
              [&newest](const NumberedRecord* a, const NumberedRecord* b) {
                  const bool a_new = record_file_name(a->saved.path) == newest;
                  const bool b_new = record_file_name(b->saved.path) == newest;
                  if (a_new != b_new) return b_new;
                  return start_key(a->saved) < start_key(b->saved);
              });
    for (NumberedRecord* record : unnumbered) {
        record->number = ++numbers.highest;
        const std::string name = record_file_name(record->saved.path);
        if (auto* entry = numbers.find(name))
            entry->second = record->number;
        else
            numbers.entries.emplace_back(name, record->number);
    }
    return !unnumbered.empty();
}

// Numbers the folder's records, as numbered_records says; the record named newest (when given)
// numbered after every other that had none. Without a hold, the numbers are only looked at:
// those to give are told as they would be given, and nothing is written.
std::vector<NumberedRecord> number_records(const std::string& folder, const FolderHold* hold,
                                           const std::string& newest) {
    std::vector<NumberedRecord> records;
    for (SavedRecord& saved : list_records(folder)) records.push_back({std::move(saved), 0});
    Numbers numbers = read_numbers(folder);
    bool changed = numbers.broken;
    const auto listed = [&records](const std::string& name) {
        return std::any_of(records.begin(), records.end(), [&name](const NumberedRecord& r) {
            return record_file_name(r.saved.path) == name;
        });
    };
    std::vector<NumberedRecord*> unnumbered;
    for (NumberedRecord& record : records) {
        const std::string name = record_file_name(record.saved.path);
        if (!nameable(name)) continue;
        if (const auto* entry = name == newest ? nullptr : numbers.find(name)) {
            record.number = entry->second;
            continue;
        }
        // A won game renamed finished keeps its number.
        const std::string unfinished = unfinished_name_of(name);
        auto* entry = unfinished.empty() ? nullptr : numbers.find(unfinished);
        if (entry && !listed(unfinished)) {
            entry->first = name;
            record.number = entry->second;
            changed = true;
            continue;
        }
        unnumbered.push_back(&record);
    }
    const bool keeps = hold && hold->held();
    if (keeps || !hold) changed |= give_numbers(unnumbered, newest, numbers);
    // The numbers of removed records go (never to be given again: the highest stays), unless
    // the folder could not be listed at all.
    if (!records.empty()) {
        const auto gone = std::remove_if(numbers.entries.begin(), numbers.entries.end(),
                                         [&listed](const auto& e) { return !listed(e.first); });
        changed |= gone != numbers.entries.end();
        numbers.entries.erase(gone, numbers.entries.end());
    }
    if (changed && keeps && !write_numbers(folder, numbers)) {
        // Numbers not kept are not told: they would be given anew.
        for (NumberedRecord* record : unnumbered) record->number = 0;
    }
    return records;
}

}  // namespace

FolderHold::FolderHold(const std::string& folder) {
    const std::string path = folder + "/" + kFolderLockName;
    std::string why;
    if (!file_.open_existing(path, RecordFile::Links::refuse, why) &&
        !file_.create_new(path, why) &&
        !(file_.exists() && file_.open_existing(path, RecordFile::Links::refuse, why)))
        return;
    const auto until = std::chrono::steady_clock::now() + kHoldWait;
    while (!(held_ = file_.lock()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kHoldPoll);
}

std::vector<NumberedRecord> numbered_records(const std::string& folder, const FolderHold& hold) {
    return number_records(folder, &hold, "");
}

std::vector<NumberedRecord> numbered_records_looked_at(const std::string& folder) {
    return number_records(folder, nullptr, "");
}

std::vector<NumberedRecord> numbered_records(const std::string& folder) {
    const FolderHold hold(folder);
    return numbered_records(folder, hold);
}

uint64_t number_new_record(const std::string& folder, const std::string& path,
                           const FolderHold& hold) {
    const std::string name = record_file_name(path);
    for (const NumberedRecord& record : number_records(folder, &hold, name))
        if (record_file_name(record.saved.path) == name) return record.number;
    return 0;
}

const NumberedRecord* record_numbered(const std::vector<NumberedRecord>& records, uint64_t number) {
    if (number == 0) return nullptr;
    for (const NumberedRecord& record : records)
        if (record.number == number) return &record;
    return nullptr;
}

std::string record_file_name(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
