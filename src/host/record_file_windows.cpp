// The record file's calls on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/bounded_read.h"
#include "host/record_file.h"
#include "host/win32.h"

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool failed(std::string& error) {
    error = windows_reason(GetLastError());
    return false;
}

bool cut_at(HANDLE h, uint64_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

// A handle as a descriptor, and whether it is a file on a disk (not a device or a pipe).
int descriptor(HANDLE h, bool& regular, std::string& error) {
    if (h != INVALID_HANDLE_VALUE) regular = GetFileType(h) == FILE_TYPE_DISK;
    return descriptor_of(h, _O_BINARY, error);
}

// Others may read a record while it is written (the search for the newest game).
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct WindowsRecordCalls final : RecordCalls {
    int open_existing(const std::string& path, bool refuse_links, bool& regular,
                      std::string& error) const override {
        // A link is opened as itself when it is refused, and then told apart by its attributes.
        const DWORD flags = refuse_links ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
        const HANDLE h =
            CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
        if (h != INVALID_HANDLE_VALUE && refuse_links) {
            BY_HANDLE_FILE_INFORMATION info{};
            if (GetFileInformationByHandle(h, &info) &&
                (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                CloseHandle(h);
                error = "a symbolic link, not a record";
                return -1;
            }
        }
        return descriptor(h, regular, error);
    }

    // CREATE_NEW fails on anything at the name, a link (dangling or not) included.
    int create_new(const std::string& path, bool& exists, bool& regular,
                   std::string& error) const override {
        const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        exists = h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
        return descriptor(h, regular, error);
    }

    int open_or_make(const std::string& path, bool& created, bool& regular,
                     std::string& error) const override {
        const std::wstring wide = widen(path);
        HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        created = h != INVALID_HANDLE_VALUE;
        if (!created && GetLastError() == ERROR_FILE_EXISTS)
            h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        return descriptor(h, regular, error);
    }

    // Windows' locks are mandatory: a locked range cannot be read by anyone else. The lock is
    // one byte at 2^62, far past any record, so the list of games and the search for the newest
    // record read every byte of a record being played while a second writer still finds it held.
    bool lock(int fd) const override {
        OVERLAPPED at{};
        at.OffsetHigh = DWORD{1} << 30;
        if (LockFileEx(handle_of(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &at))
            return true;
        return GetLastError() != ERROR_LOCK_VIOLATION;
    }

    bool read_from_start(int fd, const std::function<bool(std::string_view)>& take,
                         std::string& why) const override {
        if (!SetFilePointerEx(handle_of(fd), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
            return failed(why);
        return read_bounded_from(fd, take, why);
    }

    bool cut(int fd, uint64_t size, std::string& error) const override {
        return cut_at(handle_of(fd), size) || failed(error);
    }

    bool overwrite(int fd, uint64_t at, std::string_view bytes, std::string& error) const override {
        const HANDLE h = handle_of(fd);
        // A write at an offset moves a synchronous handle's position: it is put back after.
        LARGE_INTEGER position{};
        if (!SetFilePointerEx(h, LARGE_INTEGER{}, &position, FILE_CURRENT)) return failed(error);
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

    bool sync(int fd, std::string& error) const override {
        return FlushFileBuffers(handle_of(fd)) || failed(error);
    }

    int64_t position(int fd) const override {
        LARGE_INTEGER at{};
        return SetFilePointerEx(handle_of(fd), LARGE_INTEGER{}, &at, FILE_CURRENT) ? at.QuadPart
                                                                                   : -1;
    }

    int64_t write_some(int fd, const char* data, size_t size, std::string& error) const override {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        const BOOL wrote = WriteFile(handle_of(fd), data, want, &n, nullptr);
        if (wrote && n > 0) return n;
        error = windows_reason(wrote ? ERROR_WRITE_FAULT : GetLastError());
        return -1;
    }

    // The file was opened as itself (no link followed) and shared for deleting: it goes once
    // closed.
    bool remove(int, const std::string& path, std::string& error) const override {
        return DeleteFileW(widen(path).c_str()) || failed(error);
    }

    bool close(int fd, std::string& error) const override {
        if (_close(fd) == 0) return true;
        error = std::strerror(errno);
        return false;
    }
};

}  // namespace

const RecordCalls& system_record_calls() {
    static const WindowsRecordCalls calls;
    return calls;
}
