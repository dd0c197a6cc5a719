// Where games played in the window record themselves, so that one can be continued later: the
// state folder $XDG_STATE_HOME/porssipeli/ (by default ~/.local/state/porssipeli/). Each game is a
// key script named by the time it began; a won game's record is renamed *.finished.keys. The
// folder is checked as a private folder should be: the user's own, written by nobody else.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "host/private_folder.h"
#include "host/record_file.h"

// The state folder for these values of XDG_STATE_HOME and HOME (either may be null); a relative
// XDG_STATE_HOME is ignored, as XDG asks. Empty when neither gives an absolute path.
std::string state_folder_for(const char* xdg_state_home, const char* home);
// Why there is no state folder for these values: the words of a line saying so.
std::string no_state_folder_for(const char* xdg_state_home, const char* home);
// The state folder of this user, and why there is none when it is empty.
std::string state_folder();
std::string no_state_folder();
// Creates the folder and any missing parents with mode 0700 (existing ones keep theirs) and
// checks it (check_state_folder); false with the reason in why.
bool make_state_folder(const std::string& folder, std::string& why);
// Whether the folder may hold the user's games (check_private_folder).
FolderCheck check_state_folder(const std::string& folder, std::string& why);
// Creates a new, empty record in the folder, named by the local time, mode 0600, never through a
// link, and leaves it open in file; its path, or empty with the reason in why.
std::string create_record(const std::string& folder, RecordFile& file, std::string& why);

// A record in the folder.
struct SavedRecord {
    std::string path;
    bool finished = false;    // *.finished.keys: the game was won
    int64_t modified = 0;     // last written, in seconds since 1970
    int64_t modified_ns = 0;  // and the nanoseconds past that second (as finely as kept)
    uint64_t size = 0;        // in bytes
};
// The folder's records, newest first (by modification time, then by name); only regular files,
// links passed by. Empty when the folder cannot be read.
std::vector<SavedRecord> list_records(const std::string& folder);
// Renames a record to its finished name; false when that failed.
bool mark_record_finished(const std::string& path);
// Removes a record that holds nothing to continue.
void remove_record(const std::string& path);
// The local time of a moment (seconds since 1970) as "YYYY-MM-DD HH:MM".
std::string local_time_text(int64_t seconds);
// Writes a small file of the folder's own (a cache) whole or not at all: the bytes go to a new
// file beside it, mode 0600, never through a link, renamed over path once written. False with
// the reason in why.
bool replace_private_file(const std::string& path, std::string_view bytes, std::string& why);
// Whether the folder holds the record of any game, finished or not: none before a player's first
// game that got past the title screens.
bool holds_any_record(const std::string& folder);

// A regular file of a folder, as the list of records needs it.
struct FolderFile {
    std::string name;
    int64_t modified = 0;     // seconds since 1970
    int64_t modified_ns = 0;  // and the nanoseconds past that second
    uint64_t size = 0;
};

// The calls of the system that the state folder's rules are written over: one set for each
// system, and a test's own stand-in.
struct StateFolderCalls {
    virtual ~StateFolderCalls() = default;
    // What joins a folder and a name, and how the advice for a folder of another user's ends.
    virtual char separator() const = 0;
    virtual const char* elsewhere() const = 0;
    // Why there is none, and the folder made and checked: this user's, as above, with the
    // elsewhere advice, unless a stand-in says otherwise.
    virtual std::string no_state_folder() const;
    virtual bool make_folder(const std::string& folder, std::string& why) const;
    virtual FolderCheck check_folder(const std::string& folder, std::string& why) const;
    virtual bool local_time(int64_t seconds, std::tm& local) const = 0;
    // The regular files of the folder whose names end in `end` (links and folders passed by).
    virtual std::vector<FolderFile> files_ending(const std::string& folder,
                                                 const char* end) const = 0;
    // Whether any name in the folder ends in `end`.
    virtual bool holds_name_ending(const std::string& folder, const char* end) const = 0;
    // Renames from over to (replacing what is there when replace is set); false with why.
    virtual bool rename(const std::string& from, const std::string& to, bool replace,
                        std::string& why) const = 0;
    virtual void remove(const std::string& path) const = 0;
};
// This system's calls.
const StateFolderCalls& system_state_folder_calls();

// The rules above over the given calls.
bool make_state_folder(const std::string& folder, const StateFolderCalls& calls, std::string& why);
std::string create_record(const std::string& folder, int64_t now, const StateFolderCalls& calls,
                          RecordFile& file, std::string& why);
std::vector<SavedRecord> list_records(const std::string& folder, const StateFolderCalls& calls);
std::string local_time_text(int64_t seconds, const StateFolderCalls& calls);
bool replace_private_file(const std::string& path, std::string_view bytes,
                          const StateFolderCalls& calls, RecordFile& file, std::string& why);
