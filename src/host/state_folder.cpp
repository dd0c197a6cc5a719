/*
 * Finds the state folder from the environment, makes and checks it, and creates, lists, renames
 * and removes the records in it. The folder's path is worked out anew at each call and passed
 * along by the caller, so nothing is remembered here between calls. An empty path means that
 * neither variable gave a usable one, and make_state_folder turns that into a message. Small files
 * are replaced through a neighbour and a rename.
 */
#include "host/state_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/quoting.h"
#include "host/record_names.h"

namespace {

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string state_folder_for(const char* xdg_state_home, const char* home) {
    // A relative path would depend on the folder the game was started from, so it is passed over
    // like an unset one and HOME gets its turn.
    if (xdg_state_home && xdg_state_home[0] == '/')
        return std::string(xdg_state_home) + "/porssipeli";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/porssipeli";
    return "";
}

std::string no_state_folder_for(const char* xdg_state_home, const char* home) {
    // An empty value is told as not set, matching the choice above, where it fails the test for a
    // leading slash.
    const auto told = [](const char* name, const char* value) {
        return !value || !value[0]
                   ? std::string(name) + " is not set"
                   : std::string(name) + " (" + quote_token(value) + ") is not an absolute path";
    };
    return "no state folder: " + told("XDG_STATE_HOME", xdg_state_home) + " and " +
           told("HOME", home);
}

std::string state_folder() {
    return state_folder_for(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string no_state_folder() {
    return no_state_folder_for(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

bool make_state_folder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = no_state_folder();
        return false;
    }
    // Each missing folder on the way, from the top down.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // For "/home/u/.local" the parts are "/home", "/home/u" and then the full path, when slash
        // is npos. The search starts at 1 so that the root's own slash does not give an empty
        // first part.
        const std::string part = folder.substr(0, slash);
        // Existing parents are accepted through links too, since is_directory uses stat. The rules
        // on owner and mode are applied to the last folder alone, in check_state_folder.
        if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && is_directory(part))) {
            why = printable(part) + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
            return false;
        }
        if (slash == std::string::npos) return check_state_folder(folder, why) == FolderCheck::fit;
    }
}

FolderCheck check_state_folder(const std::string& folder, std::string& why) {
    const std::string name = printable(folder);
    struct stat link {
    }, st{};
    // Both views are needed: link for who owns the name, st for the folder that files would land
    // in. For a plain folder they agree.
    if (lstat(folder.c_str(), &link) != 0 || stat(folder.c_str(), &st) != 0) {
        why = name + ": " + std::strerror(errno);
        return errno == ENOENT ? FolderCheck::missing : FolderCheck::unfit;
    }
    const uid_t me = geteuid();
    // Tested on the link itself, because its owner could point it elsewhere later, even if it
    // leads to the user's own folder now.
    if (S_ISLNK(link.st_mode) && link.st_uid != me) {
        why = name + " is a link of another user's: remove it, and the game makes the folder anew";
        return FolderCheck::unfit;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = name + ": " + std::strerror(ENOTDIR);
        return FolderCheck::unfit;
    }
    if (st.st_uid != me) {
        why = name +
              " belongs to another user: remove it, or set XDG_STATE_HOME to a folder of "
              "your own";
        return FolderCheck::unfit;
    }
    // Anyone who can write to the folder can rename or replace the files in it, whatever the
    // files' own modes are.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = name + " may be written by others: make it yours alone (chmod 700 " + name + ")";
        return FolderCheck::unfit;
    }
    return FolderCheck::fit;
}

std::string create_record(const std::string& folder, RecordFile& file, std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return create_record_named(folder, '/', local, file, why);
}

std::vector<SavedRecord> list_records(const std::string& folder) {
    std::vector<SavedRecord> records;
    DIR* dir = opendir(folder.c_str());
    // A folder that is missing or cannot be read gives an empty list, not an error.
    if (!dir) return records;
    std::vector<std::pair<timespec, SavedRecord>> found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!ends_with(name, kRecordEnd)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat keeps links out along with folders and devices. A file that vanished since readdir
        // is skipped as well.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back({st.st_mtim,
                         {path, ends_with(name, kFinishedEnd), st.st_mtim.tv_sec,
                          st.st_mtim.tv_nsec, static_cast<uint64_t>(st.st_size)}});
    }
    closedir(dir);
    // Newest first, by seconds, then nanoseconds. Equal times are settled by the path, the greater
    // first, so the result does not hang on the order readdir happens to give.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
        return a.second.path > b.second.path;
    });
    for (auto& [time, record] : found) records.push_back(std::move(record));
    return records;
}

bool mark_record_finished(const std::string& path) {
    const std::string finished = finished_name_of(path);
    // A record already finished, or a name that is no record's, is left as it is.
    if (finished.empty()) return false;
    return std::rename(path.c_str(), finished.c_str()) == 0;
}

void remove_record(const std::string& path) { std::remove(path.c_str()); }

std::string local_time_text(int64_t seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A count of seconds whose year does not fit a tm has no local time to show.
    if (!localtime_r(&moment, &local)) return "?";
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The bytes go to path + ".new", which then takes the name in a single rename, so a reader finds
// either the old contents or the whole new ones. When a step fails the old file stays and the new
// one is removed.
bool replace_private_file(const std::string& path, std::string_view bytes, std::string& why) {
    // A new file left by a run that stopped half way goes first; unlink never follows a link.
    const std::string fresh = path + ".new";
    unlink(fresh.c_str());
    RecordFile file;
    if (!file.create_new(fresh, why)) return false;
    // The close belongs to the writing, as some file systems report a failed write only then; the
    // rename must wait for both.
    const bool written = file.append(bytes.data(), bytes.size(), why) && file.close(why);
    if (written && std::rename(fresh.c_str(), path.c_str()) == 0) return true;
    // Only a failed rename still needs its reason here; append and close have filled in why
    // themselves.
    if (written) why = std::strerror(errno);
    unlink(fresh.c_str());
    return false;
}

bool holds_any_record(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        // Goes by the name alone, finished records included, and stops at the first match, so it
        // is cheaper than list_records but does not prove that a regular file is there.
        if (ends_with(entry->d_name, kRecordEnd)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}
