/*
 * Finds, creates and checks the folder of game records through the Win32 API, and creates, lists,
 * renames and removes the files in it. Paths travel as UTF-8 strings and are widened just before a
 * system call; names the system returns come back through narrow. make_state_folder has to succeed
 * before a record can be made in a new folder, while the functions that search the folder treat
 * one they cannot open as holding nothing. No state is kept between calls.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "host/quoting.h"
#include "host/record_names.h"
#include "host/state_folder.h"
#include "host/win32.h"

namespace {

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out before
// that bit is tested.
bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// An unset, empty or relative XDG_STATE_HOME falls through to HOME: "/home/u" there gives
// "/home/u/.local/state/porssipeli".
std::string state_folder_for(const char* xdg_state_home, const char* home) {
    if (xdg_state_home && xdg_state_home[0] == '/')
        return std::string(xdg_state_home) + "/porssipeli";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/porssipeli";
    return "";
}

std::string no_state_folder_for(const char*, const char*) {
    return "no state folder: LOCALAPPDATA is not set";
}

std::string no_state_folder() { return no_state_folder_for(nullptr, nullptr); }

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
        why = no_state_folder();
        return false;
    }
    // Each missing folder on the way, from the top down; a drive ("C:\") is always there.
    const size_t first = folder.find_first_of("\\/", folder.size() > 2 && folder[1] == ':' ? 3 : 1);
    // Either kind of slash ends a part. For "C:\a\b" the search starts at index 3, so the parts
    // are "C:\a" and then, with slash at npos, the whole path; without a drive it starts at 1, so
    // that a leading slash gives no empty part.
    for (size_t slash = first;; slash = folder.find_first_of("\\/", slash + 1)) {
        const std::string part = folder.substr(0, slash);
        const std::wstring wide = widen(part);
        if (!CreateDirectoryW(wide.c_str(), nullptr)) {
            const DWORD error = GetLastError();
            // A folder that exists already is no failure, but the same code comes back when a file
            // has the name, hence is_directory. The error is fetched before that call, which can
            // replace it.
            if (error != ERROR_ALREADY_EXISTS || !is_directory(wide)) {
                // ERROR_ALREADY_EXISTS maps to EEXIST, which would not say that a file stands in
                // the way, so ENOTDIR is named directly.
                why = part + ": " +
                      (error == ERROR_ALREADY_EXISTS ? std::strerror(ENOTDIR)
                                                     : windows_reason(error));
                return false;
            }
        }
        if (slash == std::string::npos) return true;
    }
}

FolderCheck check_state_folder(const std::string& folder, std::string& why) {
    const DWORD attributes = GetFileAttributesW(widen(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        why = printable(folder) + ": " + windows_reason(error);
        // Only a path that is not there counts as missing; after any other error the folder may
        // well exist, so it is unfit.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FolderCheck::missing
                                                                              : FolderCheck::unfit;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = printable(folder) + ": " + std::strerror(ENOTDIR);
        return FolderCheck::unfit;
    }
    return FolderCheck::fit;
}

std::string create_record(const std::string& folder, RecordFile& file, std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return create_record_named(folder, '\\', local, file, why);
}

std::vector<SavedRecord> list_records(const std::string& folder) {
    std::vector<std::pair<uint64_t, SavedRecord>> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        // A continue in this loop jumps to its condition, so an entry passed by still moves the
        // search on.
        do {
            // Folders and links (reparse points) are passed by.
            if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const std::string name = narrow(entry.cFileName);
            if (!ends_with(name, kRecordEnd)) continue;
            // 100 ns since 1601, and seconds since 1970.
            const uint64_t t = (uint64_t{entry.ftLastWriteTime.dwHighDateTime} << 32) |
                               entry.ftLastWriteTime.dwLowDateTime;
            // Ten million ticks make a second, and 11,644,473,600 seconds lie between the two
            // epochs. The remainder gives the nanoseconds: 1,234,567 ticks are 123,456,700 ns.
            const auto seconds = static_cast<int64_t>(t / 10'000'000) - 11'644'473'600LL;
            const auto size = (uint64_t{entry.nFileSizeHigh} << 32) | uint64_t{entry.nFileSizeLow};
            const auto ns = static_cast<int64_t>(t % 10'000'000) * 100;
            found.push_back(
                {t, {folder + "\\" + name, ends_with(name, kFinishedEnd), seconds, ns, size}});
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    // Sorting on the raw tick count keeps its full precision; equal times fall back to the path,
    // the greater first, so the order does not depend on how the system lists the folder.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.path > b.second.path;
    });
    std::vector<SavedRecord> records;
    for (auto& [time, record] : found) records.push_back(std::move(record));
    return records;
}

bool mark_record_finished(const std::string& path) {
    const std::string finished = finished_name_of(path);
    if (finished.empty()) return false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the finished name is taken, so a
    // record already there is not overwritten.
    return MoveFileExW(widen(path).c_str(), widen(finished).c_str(), MOVEFILE_WRITE_THROUGH);
}

void remove_record(const std::string& path) { DeleteFileW(widen(path).c_str()); }

std::string local_time_text(int64_t seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_s(&local, &moment) != 0) return "?";
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool replace_private_file(const std::string& path, std::string_view bytes, std::string& why) {
    // The folder's access list, inherited, keeps the file the user's own.
    const std::string fresh = path + ".new";
    DeleteFileW(widen(fresh).c_str());
    RecordFile file;
    if (!file.create_new(fresh, why)) return false;
    // The file is closed before the rename, so a write that fails as late as the close still
    // leaves the old file in place.
    const bool written = file.append(bytes.data(), bytes.size(), why) && file.close(why);
    if (written && MoveFileExW(widen(fresh).c_str(), widen(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // A failed append or close was given why to fill; only a failed move needs its reason fetched
    // here.
    if (written) why = windows_reason(GetLastError());
    DeleteFileW(widen(fresh).c_str());
    return false;
}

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
