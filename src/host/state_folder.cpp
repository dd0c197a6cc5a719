// The state folder's rules, the same on every system, over the system's calls.
#include "host/state_folder.h"

#include <algorithm>
#include <ctime>

#include "host/record_names.h"

// Each value is tested for null before its first character is read, and an empty string fails the
// '/' test. With "state" and "/home/u" the relative first value is passed over and the result is
// "/home/u/.local/state/porssipeli".
std::string state_folder_for(const char* xdg_state_home, const char* home) {
    if (xdg_state_home && xdg_state_home[0] == '/')
        return std::string(xdg_state_home) + "/porssipeli";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/porssipeli";
    return "";
}

// The leading :: picks the free function; without it the name would find this member and call
// itself without end.
std::string StateFolderCalls::no_state_folder() const { return ::no_state_folder(); }

// elsewhere() is virtual, so this shared body gives each system's own advice.
bool StateFolderCalls::make_folder(const std::string& folder, std::string& why) const {
    return make_private_folder(folder, elsewhere(), why);
}

FolderCheck StateFolderCalls::check_folder(const std::string& folder, std::string& why) const {
    return check_private_folder(folder, elsewhere(), why);
}

bool make_state_folder(const std::string& folder, const StateFolderCalls& calls, std::string& why) {
    if (folder.empty()) {
        why = calls.no_state_folder();
        return false;
    }
    return calls.make_folder(folder, why);
}

bool make_state_folder(const std::string& folder, std::string& why) {
    return make_state_folder(folder, system_state_folder_calls(), why);
}

FolderCheck check_state_folder(const std::string& folder, std::string& why) {
    return system_state_folder_calls().check_folder(folder, why);
}

std::string create_record(const std::string& folder, int64_t now, const StateFolderCalls& calls,
                          RecordFile& file, std::string& why) {
    std::tm local{};
    calls.local_time(now, local);
    return create_record_named(folder, calls.separator(), local, file, why);
}

std::string create_record(const std::string& folder, RecordFile& file, std::string& why) {
    return create_record(folder, static_cast<int64_t>(std::time(nullptr)),
                         system_state_folder_calls(), file, why);
}

// kFinishedEnd itself ends in kRecordEnd, so one search finds both kinds of record and the second
// test tells them apart: "a.finished.keys" is finished, "a.keys" is not.
std::vector<SavedRecord> list_records(const std::string& folder, const StateFolderCalls& calls) {
    std::vector<SavedRecord> records;
    for (const FolderFile& found : calls.files_ending(folder, kRecordEnd))
        records.push_back({folder + calls.separator() + found.name,
                           ends_with(found.name, kFinishedEnd), found.modified, found.modified_ns,
                           found.size});
    // Newest first; of two written in the same moment, the later name first.
    std::sort(records.begin(), records.end(), [](const SavedRecord& a, const SavedRecord& b) {
        // Seconds decide first and nanoseconds only between equal seconds: 100 s and 7 ns comes
        // before 100 s and 5 ns. The paths share one folder, so comparing them compares the names.
        // Equal records give false both ways, as std::sort requires.
        if (a.modified != b.modified) return a.modified > b.modified;
        if (a.modified_ns != b.modified_ns) return a.modified_ns > b.modified_ns;
        return a.path > b.path;
    });
    return records;
}

std::vector<SavedRecord> list_records(const std::string& folder) {
    return list_records(folder, system_state_folder_calls());
}

bool mark_record_finished(const std::string& path) {
    const std::string finished = finished_name_of(path);
    // A path that is not an unfinished record's, such as one already finished, stops here with
    // nothing renamed.
    if (finished.empty()) return false;
    std::string ignored;
    return system_state_folder_calls().rename(path, finished, false, ignored);
}

void remove_record(const std::string& path) { system_state_folder_calls().remove(path); }

std::string local_time_text(int64_t seconds, const StateFolderCalls& calls) {
    std::tm local{};
    if (!calls.local_time(seconds, local)) return "?";
    // A text such as "2026-12-25 23:17" takes 16 characters and the ending null; the rest is room
    // for years of more than four digits.
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string local_time_text(int64_t seconds) {
    return local_time_text(seconds, system_state_folder_calls());
}

// The steps run in a fixed order: write the new file, close it, then rename it over path. Until
// the rename succeeds path is not touched, so a failure at an earlier step leaves the old file as
// it was.
bool replace_private_file(const std::string& path, std::string_view bytes,
                          const StateFolderCalls& calls, RecordFile& file, std::string& why) {
    // A new file left by a run that stopped half way goes first (never through a link). The
    // folder's own permissions, or the new file's mode 0600, keep it the user's own.
    const std::string fresh = path + ".new";
    calls.remove(fresh);
    if (!file.create_new(fresh, why)) return false;
    // The close is part of the success test, because an error in writing may show only then, and a
    // file that failed there must not replace the old one.
    const bool written = file.append(bytes.data(), bytes.size(), why) && file.close(why);
    if (written && calls.rename(fresh, path, true, why)) return true;
    // A failed append leaves the file open, so it is closed before it is removed; Windows may
    // refuse to delete an open file. Neither call is given why, which keeps the reason of the step
    // that failed.
    file.close();
    calls.remove(fresh);
    return false;
}

bool replace_private_file(const std::string& path, std::string_view bytes, std::string& why) {
    RecordFile file;
    return replace_private_file(path, bytes, system_state_folder_calls(), file, why);
}

// This asks only whether a name exists, without collecting and sorting the records as list_records
// does. Finished records count too, since their names also end in kRecordEnd.
bool holds_any_record(const std::string& folder) {
    return system_state_folder_calls().holds_name_ending(folder, kRecordEnd);
}
