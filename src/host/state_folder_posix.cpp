// The state folder's calls on POSIX systems.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/quoting.h"
#include "host/record_names.h"
#include "host/state_folder.h"

std::string no_state_folder_for(const char* xdg_state_home, const char* home) {
    // Null and empty both read as "is not set"; any other value is called not absolute without a
    // test, so this is for values state_folder_for has already turned down. With "state" and null,
    // the first is told as not absolute and the second as not set.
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

namespace {

struct PosixStateFolderCalls final : StateFolderCalls {
    char separator() const override { return '/'; }
    const char* elsewhere() const override { return "set XDG_STATE_HOME to a folder of your own"; }
    bool local_time(int64_t seconds, std::tm& local) const override {
        const auto moment = static_cast<std::time_t>(seconds);
        // localtime_r fills the caller's own struct, not a shared buffer, and gives null when the
        // year does not fit.
        return localtime_r(&moment, &local) != nullptr;
    }

    std::vector<FolderFile> files_ending(const std::string& folder,
                                         const char* end) const override {
        std::vector<FolderFile> found;
        DIR* dir = opendir(folder.c_str());
        // A folder that cannot be opened gives the same empty list as one without records.
        if (!dir) return found;
        while (const dirent* entry = readdir(dir)) {
            // The name is copied because the next readdir may overwrite the entry.
            const std::string name = entry->d_name;
            if (!ends_with(name, end)) continue;
            struct stat st {};
            // lstat looks at the link itself; stat would follow it and let a link to a regular
            // file pass. A file removed since readdir named it fails here and is left out.
            if (lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            found.push_back(
                {name, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, static_cast<uint64_t>(st.st_size)});
        }
        closedir(dir);
        return found;
    }

    // Only names are compared, so a link or folder with such a name counts here, though
    // files_ending passes it by.
    bool holds_name_ending(const std::string& folder, const char* end) const override {
        DIR* dir = opendir(folder.c_str());
        if (!dir) return false;
        bool found = false;
        while (const dirent* entry = readdir(dir)) {
            if (ends_with(entry->d_name, end)) {
                found = true;
                // Leaving the loop, not the function, lets closedir release the folder.
                break;
            }
        }
        closedir(dir);
        return found;
    }

    bool rename(const std::string& from, const std::string& to, bool,
                std::string& why) const override {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        why = std::strerror(errno);
        return false;
    }

    // A link is removed itself, never what it points to.
    void remove(const std::string& path) const override { std::remove(path.c_str()); }
};

}  // namespace

const StateFolderCalls& system_state_folder_calls() {
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static const PosixStateFolderCalls calls;
    return calls;
}
