#include <windows.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/paths.h"
#include "host/win32.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring full_path(const std::wstring& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::vector<wchar_t> full(n + 1);
    const DWORD written = GetFullPathNameW(path.c_str(), n + 1, full.data(), nullptr);
    return written == 0 || written > n ? path : std::wstring(full.data(), written);
}

// A file's identity on its volume; false for what is no file on a disk (a device, a pipe).
bool identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE h = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known;
}

bool exists(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// Why a new file at this path could not be made in its folder: the folder is missing or is no
// folder. Empty when it is there.
std::string folder_of_new_file_problem(const std::wstring& wide) {
    const std::wstring full = full_path(wide);
    const size_t slash = full.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return "";
    const DWORD folder = GetFileAttributesW(full.substr(0, slash + 1).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES) return windows_reason(GetLastError());
    return folder & FILE_ATTRIBUTE_DIRECTORY ? "" : std::strerror(ENOTDIR);
}

}  // namespace

// Windows opens through a symbolic link by itself, and what Explorer calls a shortcut is a file
// of its own: the name is the file.
std::string follow_links(std::string path) { return path; }

bool same_file(const std::string& a, const std::string& b) {
    const std::wstring wa = widen(a), wb = widen(b);
    const bool a_exists = exists(wa), b_exists = exists(wb);
    if (a_exists && b_exists) {
        BY_HANDLE_FILE_INFORMATION ia{}, ib{};
        return identity(wa, ia) && identity(wb, ib) &&
               !(ia.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
               ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
               ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    }
    if (a_exists || b_exists) return false;
    // Two new files: the same full path, letters' case aside, as Windows' file systems compare.
    const std::wstring fa = full_path(wa), fb = full_path(wb);
    return CompareStringOrdinal(fa.c_str(), static_cast<int>(fa.size()), fb.c_str(),
                                static_cast<int>(fb.size()), TRUE) == CSTR_EQUAL;
}

std::string write_problem(const std::string& path) {
    if (path.empty()) return std::strerror(ENOENT);
    const std::wstring wide = widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return std::strerror(EISDIR);
        // Opened for writing and closed again, nothing written: the file is as it was.
        const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return windows_reason(GetLastError());
        CloseHandle(h);
        return "";
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
        // A device has no attributes, but may be written.
        const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return "";
        }
        return windows_reason(error);
    }
    // A new file: its folder must be there. Whether it may be written in shows only when the
    // file is made (Windows' access lists cannot be read as a yes or no beforehand).
    return folder_of_new_file_problem(wide);
}

std::string folder_problem(const std::string& path) {
    if (path.empty()) return "";
    const std::wstring wide = widen(path);
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return "";
    const DWORD error = GetLastError();
    // A folder on the way is missing, or is a file.
    if (error == ERROR_PATH_NOT_FOUND) return windows_reason(error);
    // A device, say, or what only the write can tell.
    if (error != ERROR_FILE_NOT_FOUND) return "";
    return folder_of_new_file_problem(wide);
}
