/*
 * Reads a file through the Win32 calls in pieces of up to 64 KB, with Handle closing it on every
 * return and failures put into words by windows_reason or strerror.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "host/bounded_read.h"
#include "host/win32.h"

namespace {

struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

}  // namespace

bool read_bounded(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& why) {
    const std::wstring wide = widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing file would be reported as a directory. It goes on to CreateFileW instead, whose
    // error gives the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = std::strerror(EISDIR);
        return false;
    }
    // Full sharing lets other programs keep writing, renaming or deleting the file during the
    // read.
    const Handle in{CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE) {
        why = windows_reason(GetLastError());
        return false;
    }
    char piece[1 << 16];
    size_t handed = 0;
    try {
        while (handed <= kMaxInputBytes) {
            const DWORD want =
                static_cast<DWORD>(std::min(sizeof piece, kMaxInputBytes + 1 - handed));
            DWORD n = 0;
            if (!ReadFile(in.h, piece, want, &n, nullptr)) {
                const DWORD error = GetLastError();
                if (error == ERROR_BROKEN_PIPE) break;  // a pipe's writer is done: its end
                why = windows_reason(error);
                return false;
            }
            // A successful read of 0 bytes is the end of a file.
            if (n == 0) break;
            handed += n;
            if (!take(std::string_view(piece, n))) break;
        }
    } catch (const std::bad_alloc&) {
        why = "not enough memory";
        return false;
    }
    return true;
}
