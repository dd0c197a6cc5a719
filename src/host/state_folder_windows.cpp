#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/state_folder.h"
#include "host/win32.h"

namespace {

constexpr const char* kRecordEnd = ".keys";
constexpr const char* kFinishedEnd = ".finished.keys";

bool ends_with(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether another run holds the record: its lock byte far past the end (see record_file).
bool held_by_a_game(const std::string& path) {
    const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED at{};
    at.OffsetHigh = DWORD{1} << 30;
    bool held = false;
    if (LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        UnlockFileEx(h, 0, 1, 0, &at);
    else
        held = GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(h);
    return held;
}

}  // namespace

std::string state_folder_for(const char* xdg_state_home, const char* home) {
    if (xdg_state_home && xdg_state_home[0] == '/')
        return std::string(xdg_state_home) + "/porssipeli";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/porssipeli";
    return "";
}

// On Windows the state folder is %LOCALAPPDATA%\porssipeli, where programs keep what a user's
// games leave behind.
std::string state_folder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (!local || !*local) return "";
    return narrow(local) + "\\porssipeli";
}

// The folder is not checked for its owner and mode as on POSIX systems: %LOCALAPPDATA% is the
// user's own, its access list inherited by what is made in it, and no other user can reach it.
bool make_state_folder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "no state folder (LOCALAPPDATA is not set)";
        return false;
    }
    // Each missing folder on the way, from the top down; a drive ("C:\") is always there.
    const size_t first = folder.find_first_of("\\/", folder.size() > 2 && folder[1] == ':' ? 3 : 1);
    for (size_t slash = first;; slash = folder.find_first_of("\\/", slash + 1)) {
        const std::string part = folder.substr(0, slash);
        const std::wstring wide = widen(part);
        if (!CreateDirectoryW(wide.c_str(), nullptr)) {
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS || !is_directory(wide)) {
                why = part + ": " +
                      (error == ERROR_ALREADY_EXISTS ? std::strerror(ENOTDIR)
                                                     : windows_reason(error));
                return false;
            }
        }
        if (slash == std::string::npos) return true;
    }
}

std::string create_record(const std::string& folder, std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Two games begun in one second get a number after the time.
    for (int n = 1; n <= 100; ++n) {
        char name[64];
        if (n == 1)
            std::snprintf(name, sizeof name, "\\game-%s%s", stamp, kRecordEnd);
        else
            std::snprintf(name, sizeof name, "\\game-%s-%d%s", stamp, n, kRecordEnd);
        const std::string path = folder + name;
        const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return path;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            why = path + ": " + windows_reason(error);
            return "";
        }
    }
    why = folder + ": a hundred games begun in one second";
    return "";
}

std::string last_unfinished_record(const std::string& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return "";
    std::string best;
    uint64_t best_time = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = narrow(found.cFileName);
        if (!ends_with(name, kRecordEnd) || ends_with(name, kFinishedEnd)) continue;
        const std::string path = folder + "\\" + name;
        const uint64_t t = (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) |
                           found.ftLastWriteTime.dwLowDateTime;
        const bool newer = best.empty() || t > best_time || (t == best_time && path > best);
        if (newer && !held_by_a_game(path)) {
            best = path;
            best_time = t;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return best;
}

bool mark_record_finished(const std::string& path) {
    if (!ends_with(path, kRecordEnd) || ends_with(path, kFinishedEnd)) return false;
    const std::string finished =
        path.substr(0, path.size() - std::strlen(kRecordEnd)) + kFinishedEnd;
    return MoveFileExW(widen(path).c_str(), widen(finished).c_str(), MOVEFILE_WRITE_THROUGH);
}

void remove_record(const std::string& path) { DeleteFileW(widen(path).c_str()); }

bool holds_any_record(const std::string& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool any = false;
    do {
        any = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
              ends_with(narrow(found.cFileName), kRecordEnd);
    } while (!any && FindNextFileW(search, &found));
    FindClose(search);
    return any;
}
