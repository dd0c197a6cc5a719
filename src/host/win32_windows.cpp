/*
 * Converts texts between UTF-8 and UTF-16, and turns Windows errors into errno values and their
 * strerror texts. Each text conversion calls the system twice, first for the size and then to fill
 * a string of that size. descriptor_of words an invalid handle's error through windows_reason,
 * which rests on the errno table.
 */
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/win32.h"

std::wstring widen(const std::string& utf8) {
    // MultiByteToWideChar fails on a length of 0, so an empty text never reaches it.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string narrow(const wchar_t* wide) {
    if (!wide || !*wide) return "";
    // With length -1 the count includes the terminating null: "fi-FI" gives 6, an empty or failed
    // conversion at most 1.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(n - 1));  // the terminating null
    return utf8;
}

// Several Windows codes share one errno, so the exact cause is lost; a code not listed reads as
// EIO.
int errno_of_windows_error(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_CURRENT_DIRECTORY: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_INVALID_HANDLE: return EBADF;
        default: return EIO;
    }
}

std::string windows_reason(unsigned long code) {
    return std::strerror(errno_of_windows_error(code));
}

std::string windows_path(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

int descriptor_of(void* handle, int flags, std::string& error) {
    if (handle == INVALID_HANDLE_VALUE) {
        // The reason is the thread's last error, so no other Windows call may come between the
        // failed open and this one.
        error = windows_reason(GetLastError());
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    // On success the descriptor owns the handle and closing it closes both; on failure the handle
    // is closed here. Either way the caller must not close it.
    if (fd < 0) {
        error = std::strerror(errno);
        CloseHandle(handle);
    }
    return fd;
}
