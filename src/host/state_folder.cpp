#include "host/state_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kRecordEnd = ".keys";
constexpr const char* kFinishedEnd = ".finished.keys";

bool ends_with(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether another run holds the record (a game being played in it now).
bool held_by_a_game(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

std::string state_folder_for(const char* xdg_state_home, const char* home) {
    if (xdg_state_home && xdg_state_home[0] == '/')
        return std::string(xdg_state_home) + "/porssipeli";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/porssipeli";
    return "";
}

std::string state_folder() {
    return state_folder_for(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

bool make_state_folder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    // Each missing folder on the way, from the top down.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && is_directory(part))) {
            why = part + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

std::string create_record(const std::string& folder, std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Two games begun in one second get a number after the time.
    for (int n = 1; n <= 100; ++n) {
        char name[64];
        if (n == 1)
            std::snprintf(name, sizeof name, "/game-%s%s", stamp, kRecordEnd);
        else
            std::snprintf(name, sizeof name, "/game-%s-%d%s", stamp, n, kRecordEnd);
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            why = path + ": " + std::strerror(errno);
            return "";
        }
    }
    why = folder + ": a hundred games begun in one second";
    return "";
}

std::string last_unfinished_record(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "";
    std::string best;
    timespec best_time{};
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!ends_with(name, kRecordEnd) || ends_with(name, kFinishedEnd)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const timespec t = st.st_mtim;
        const bool newer =
            best.empty() || t.tv_sec > best_time.tv_sec ||
            (t.tv_sec == best_time.tv_sec &&
             (t.tv_nsec > best_time.tv_nsec || (t.tv_nsec == best_time.tv_nsec && path > best)));
        if (newer && !held_by_a_game(path)) {
            best = path;
            best_time = t;
        }
    }
    closedir(dir);
    return best;
}

bool mark_record_finished(const std::string& path) {
    if (!ends_with(path, kRecordEnd) || ends_with(path, kFinishedEnd)) return false;
    const std::string finished =
        path.substr(0, path.size() - std::strlen(kRecordEnd)) + kFinishedEnd;
    return std::rename(path.c_str(), finished.c_str()) == 0;
}

void remove_record(const std::string& path) { std::remove(path.c_str()); }

bool holds_any_record(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (ends_with(entry->d_name, kRecordEnd)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}
