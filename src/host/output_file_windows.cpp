/*
 * Carries out OutputCalls with Win32 handles, most of which are turned into C run-time
 * descriptors. look() gathers what stands at a path, and its facts feed the later calls:
 * console_fd goes to open_in_place(), target to create_temporary(). A replacement passes from the
 * temporary through stream_of() and sync() to rename_over(), with set_read_only() used around the
 * rename. For sync(), rename_over() and set_read_only() an empty string means success.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/output_file.h"
#include "host/win32.h"

namespace {

// An open fails when its sharing mode leaves out access that another handle already holds, so a
// file that may be open elsewhere, such as the one stdout goes to, is opened with everything
// shared.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file index is unique only within a volume, so the volume's serial number must agree too. A
// descriptor with no file information to give counts as another file.
bool same_file_as(const BY_HANDLE_FILE_INFORMATION& info, int fd) {
    BY_HANDLE_FILE_INFORMATION other{};
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &other) &&
           other.dwVolumeSerialNumber == info.dwVolumeSerialNumber &&
           other.nFileIndexHigh == info.nFileIndexHigh && other.nFileIndexLow == info.nFileIndexLow;
}

// The leading :: reaches the function outside this namespace; without it the lookup stops at this
// one. _O_BINARY keeps a newline from being written as CR LF.
int descriptor_of(HANDLE h, std::string& error) {
    return ::descriptor_of(h, _O_WRONLY | _O_BINARY, error);
}

// A temporary file beside the target, never one that exists already.
HANDLE make_temporary(const std::string& target, std::string& temp_path) {
    // Kept across calls, so each attempt in this process tries another number; the process id
    // separates programs running at once. Process 1234 first tries out.txt.tmp-1234-0 for out.txt.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%u", GetCurrentProcessId(), counter++);
        temp_path = target + suffix;
        const HANDLE h = CreateFileW(widen(temp_path).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name is worth another attempt. Any other failure goes back at once, with
        // the last error still telling why.
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

struct WindowsOutputCalls final : OutputCalls {
    FileFacts look(const std::string& path) const override {
        const std::wstring wide = widen(path);
        FileFacts f;
        f.target = path;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // Saved now because the open below may replace the last error, and the test after it
            // must judge the first failure.
            const DWORD error = GetLastError();
            // A device (NUL, CON, a named pipe) has no attributes to read: it is opened as it is.
            const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                const bool disk = GetFileType(h) == FILE_TYPE_DISK;
                CloseHandle(h);
                if (!disk) {
                    f.state = FileFacts::State::present;
                    f.regular = false;
                    return f;
                }
            }
            // State stays missing only when the name itself is absent. A missing folder on the way
            // gives ERROR_PATH_NOT_FOUND and so counts as unreadable.
            if (error != ERROR_FILE_NOT_FOUND) {
                f.state = FileFacts::State::unreadable;
                f.error = windows_reason(error);
            }
            return f;
        }
        f.state = FileFacts::State::present;
        f.directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
        // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS, so the checks below
        // are for files.
        if (f.directory) return f;
        f.read_only = attributes & FILE_ATTRIBUTE_READONLY;
        // Access 0 asks for information only, so a file that may not be read or written can still
        // be examined. If even this fails, the file is taken as regular and not the console's.
        const HANDLE h = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            BY_HANDLE_FILE_INFORMATION info{};
            const bool known = GetFileInformationByHandle(h, &info);
            f.regular = GetFileType(h) == FILE_TYPE_DISK;
            CloseHandle(h);
            // The first match wins: when stdout and stderr go to the same file, console_fd is 1.
            for (const int fd : {1, 2})
                if (f.console_fd < 0 && known && same_file_as(info, fd)) f.console_fd = fd;
        }
        return f;
    }

    int open_in_place(const std::string& path, int console_fd, std::string& error) const override {
        if (console_fd >= 0) {
            // Closing the copy leaves the program's own output open, and both share one file
            // position, so writing goes on where that output stands.
            const int fd = _dup(console_fd);
            if (fd < 0) error = std::strerror(errno);
            return fd;
        }
        return descriptor_of(CreateFileW(widen(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                             error);
    }

    // Others may read the file while it is written (the list of games, the newest record).
    int open_emptied(const std::string& path, std::string& error) const override {
        return descriptor_of(CreateFileW(widen(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                             error);
    }

    // CREATE_NEW fails on anything at the name, a link (dangling or not) included.
    int create_new(const std::string& path, bool& exists, std::string& error) const override {
        const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Worked out before descriptor_of(), whose own calls could change the last error.
        exists = h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
        return descriptor_of(h, error);
    }

    int create_temporary(const FileFacts& facts, std::string& temp_path,
                         std::string& error) const override {
        std::string temp;
        const int fd = descriptor_of(make_temporary(facts.target, temp), error);
        // Handed over only on success, so a failed call never names a temporary for the caller to
        // remove.
        if (fd >= 0) temp_path = temp;
        return fd;
    }

    // On success the stream owns the descriptor and fclose() closes both; close_descriptor() is
    // for one that no stream has taken.
    std::FILE* stream_of(int fd) const override { return _fdopen(fd, "wb"); }
    void close_descriptor(int fd) const override { _close(fd); }
    void remove(const std::string& path) const override { DeleteFileW(widen(path).c_str()); }

    // Reaches only bytes already handed to the system, so the stream's own buffer must be flushed
    // first.
    std::string sync(std::FILE* stream) const override {
        const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
        return FlushFileBuffers(h) ? "" : windows_reason(GetLastError());
    }

    // In one step, the old file whole until then; MOVEFILE_WRITE_THROUGH returns only once the
    // new name is on the disk.
    std::string rename_over(const std::string& from, const std::string& to) const override {
        return MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? ""
                   : windows_reason(GetLastError());
    }

    std::string set_read_only(const std::string& path, bool on) const override {
        const std::wstring wide = widen(path);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return windows_reason(GetLastError());
        // FILE_ATTRIBUTE_NORMAL stands only alone, for no attribute.
        DWORD wanted =
            attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
        if (on) wanted |= FILE_ATTRIBUTE_READONLY;
        // Clearing the mark on a file that is read-only and nothing else leaves 0, which becomes
        // FILE_ATTRIBUTE_NORMAL; with the archive attribute also set, that one remains and is used
        // as it is.
        if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
        return wanted == attributes || SetFileAttributesW(wide.c_str(), wanted)
                   ? ""
                   : windows_reason(GetLastError());
    }

    // Takes errno values from the C run-time, whereas windows_reason() is given GetLastError()
    // codes.
    std::string words(int error_number) const override { return std::strerror(error_number); }
};

}  // namespace

const OutputCalls& system_output_calls() {
    static const WindowsOutputCalls calls;
    return calls;
}
