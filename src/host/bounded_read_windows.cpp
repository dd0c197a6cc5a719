/*
 * Supplies read_pieces with ReadFile through read_handle, which leaves the handle open:
 * read_bounded closes the one it opened from a path, and a descriptor's handle stays with the
 * caller.
 */
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/bounded_read.h"
#include "host/win32.h"

namespace {

struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

bool read_handle(HANDLE h, const std::function<bool(std::string_view)>& take, std::string& why) {
    const auto read_piece = [h](char* into, size_t want, std::string& error) -> long long {
        DWORD n = 0;
        // want is at most the 65536 bytes of read_pieces' buffer, so it fits a DWORD. Success with
        // n at 0 is the end of a file.
        if (ReadFile(h, into, static_cast<DWORD>(want), &n, nullptr)) return n;
        const DWORD code = GetLastError();
        if (code == ERROR_BROKEN_PIPE) return 0;  // a pipe's writer is done: its end
        error = windows_reason(code);
        return -1;
    };
    return read_pieces(read_piece, take, why);
}

}  // namespace

bool read_bounded(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& why) {
    const std::wstring wide = widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // CreateFileW, called without backup semantics, fails on a directory with a mere access error,
    // so a directory is told apart first. A path whose attributes cannot be read goes on to
    // CreateFileW, whose error gives the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = std::strerror(EISDIR);
        return false;
    }
    const Handle in{CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.h == INVALID_HANDLE_VALUE) {
        why = windows_reason(GetLastError());
        return false;
    }
    return read_handle(in.h, take, why);
}

bool read_bounded_from(int fd, const std::function<bool(std::string_view)>& take,
                       std::string& why) {
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) {
        why = std::strerror(EBADF);
        return false;
    }
    return read_handle(h, take, why);
}
