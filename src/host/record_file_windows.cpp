#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/output_file.h"
#include "host/record_file.h"
#include "host/win32.h"

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool cut_at(HANDLE h, uint64_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

}  // namespace

bool RecordFile::create(const std::string& path, std::string& error) {
    close();
    fd_ = open_for_writing_in_place(path, error);
    return fd_ >= 0;
}

bool RecordFile::open_existing(const std::string& path, std::string& error) {
    close();
    const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = windows_reason(GetLastError());
        return false;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
    if (fd_ < 0) {
        error = std::strerror(errno);
        CloseHandle(h);
    }
    return fd_ >= 0;
}

// Windows' locks are mandatory: a locked range cannot be read by anyone else. The lock is one
// byte at 2^62, far past any record, so the list of games and the search for the newest record
// read every byte of a record being played while a second writer still finds it held.
bool RecordFile::lock() {
    OVERLAPPED at{};
    at.OffsetHigh = DWORD{1} << 30;
    if (LockFileEx(handle_of(fd_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at))
        return true;
    return GetLastError() != ERROR_LOCK_VIOLATION;
}

bool RecordFile::cut(uint64_t size, std::string& error) {
    if (cut_at(handle_of(fd_), size)) return true;
    error = windows_reason(GetLastError());
    return false;
}

bool RecordFile::append(const char* data, size_t size, std::string& error) {
    const HANDLE h = handle_of(fd_);
    // Where this batch starts: after a failed write the file is cut back to its last whole line.
    LARGE_INTEGER start{};
    const bool known = SetFilePointerEx(h, LARGE_INTEGER{}, &start, FILE_CURRENT);
    size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
        const BOOL wrote = WriteFile(h, data + done, want, &n, nullptr);
        if (!wrote || n == 0) {
            const DWORD code = wrote ? ERROR_WRITE_FAULT : GetLastError();
            if (known && done > 0) {
                size_t whole = done;
                while (whole > 0 && data[whole - 1] != '\n') --whole;
                // A file that cannot be cut (a pipe) keeps its part line; the error stands anyway.
                cut_at(h, static_cast<uint64_t>(start.QuadPart) + whole);
            }
            error = windows_reason(code);
            return false;
        }
        done += n;
    }
    return true;
}

bool RecordFile::close(std::string& error) {
    if (fd_ < 0) return true;
    const bool closed = _close(fd_) == 0;
    if (!closed) error = std::strerror(errno);
    fd_ = -1;
    return closed;
}
