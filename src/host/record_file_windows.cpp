#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/bounded_read.h"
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

// A handle as a descriptor, and whether it is a file on a disk (not a device or a pipe).
int descriptor(HANDLE h, bool& regular, std::string& error) {
    if (h == INVALID_HANDLE_VALUE) {
        error = windows_reason(GetLastError());
        return -1;
    }
    regular = GetFileType(h) == FILE_TYPE_DISK;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (fd < 0) {
        error = std::strerror(errno);
        CloseHandle(h);
    }
    return fd;
}

// Others may read a record while it is written (the search for the newest game).
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

bool RecordFile::open_existing(const std::string& path, Links links, std::string& error) {
    close();
    const std::wstring wide = widen(path);
    // A link is opened as itself when it is refused, and then told apart by its attributes.
    const DWORD flags = links == Links::refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (h != INVALID_HANDLE_VALUE && links == Links::refuse) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(h, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            CloseHandle(h);
            error = "a symbolic link, not a record";
            return false;
        }
    }
    fd_ = descriptor(h, regular_, error);
    if (fd_ < 0) return false;
    if (!regular_) {
        error = "not a regular file";
        close();
        return false;
    }
    return true;
}

bool RecordFile::create_new(const std::string& path, std::string& error) {
    close();
    // CREATE_NEW fails on anything at the name, a link (dangling or not) included.
    const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    exists_ = h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
    created_ = h != INVALID_HANDLE_VALUE;
    fd_ = descriptor(h, regular_, error);
    return fd_ >= 0;
}

bool RecordFile::open_for_record(const std::string& path, std::string& error) {
    close();
    if (written_in_place(path)) {
        fd_ = open_for_writing_in_place(path, error);
        regular_ = false;
        return fd_ >= 0;
    }
    const std::wstring wide = widen(path);
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    created_ = h != INVALID_HANDLE_VALUE;
    if (!created_ && GetLastError() == ERROR_FILE_EXISTS)
        h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    fd_ = descriptor(h, regular_, error);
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

bool RecordFile::read(const std::function<bool(std::string_view)>& take, std::string& why) {
    if (!SetFilePointerEx(handle_of(fd_), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        why = windows_reason(GetLastError());
        return false;
    }
    return read_bounded_from(fd_, take, why);
}

bool RecordFile::cut(uint64_t size, std::string& error) {
    if (cut_at(handle_of(fd_), size)) return true;
    error = windows_reason(GetLastError());
    return false;
}

bool RecordFile::overwrite(uint64_t at, std::string_view bytes, std::string& error) {
    const HANDLE h = handle_of(fd_);
    // A write at an offset moves a synchronous handle's position: it is put back after.
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(h, LARGE_INTEGER{}, &position, FILE_CURRENT)) {
        error = windows_reason(GetLastError());
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        OVERLAPPED where{};
        const uint64_t offset = at + done;
        where.Offset = static_cast<DWORD>(offset);
        where.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        ok = WriteFile(h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                       &where) &&
             n > 0;
        if (!ok) error = windows_reason(GetLastError());
        done += n;
    }
    SetFilePointerEx(h, position, nullptr, FILE_BEGIN);
    return ok;
}

bool RecordFile::sync(std::string& error) {
    if (FlushFileBuffers(handle_of(fd_))) return true;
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

// The file was opened as itself (no link followed) and shared for deleting: it goes once closed.
bool RecordFile::remove_at(const std::string& path, std::string& error) {
    if (DeleteFileW(widen(path).c_str())) return true;
    error = windows_reason(GetLastError());
    return false;
}

bool RecordFile::close(std::string& error) {
    if (fd_ < 0) return true;
    const bool closed = _close(fd_) == 0;
    if (!closed) error = std::strerror(errno);
    fd_ = -1;
    return closed;
}
