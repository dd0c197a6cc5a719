/*
 * Sorts a path into one to replace, one to write in place or one to refuse, then gets a C run-time
 * descriptor for it. An OutputFile puts a stream over that descriptor; commit flushes and closes
 * it, then renames the temporary file over the target. temp_path_ names what the destructor must
 * delete, so clearing it is what keeps a finished file. The first error stays in error_, and once
 * one is set commit does not rename.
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

// With less sharing, an open would fail with a sharing violation where another process already
// holds the file for writing or deleting.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Where the bytes for a path go.
struct Target {
    enum Kind { replace, in_place, refused } kind = refused;
    int console_fd = -1;  // in_place: the program's own stdout or stderr, when it is that file
    std::string error;    // refused: why
};

// Two handles are one file when the volume serial number and both halves of the file index agree.
// A descriptor whose handle gives no file information matches nothing.
bool same_file_as(const BY_HANDLE_FILE_INFORMATION& info, int fd) {
    BY_HANDLE_FILE_INFORMATION other{};
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &other) &&
           other.dwVolumeSerialNumber == info.dwVolumeSerialNumber &&
           other.nFileIndexHigh == info.nFileIndexHigh && other.nFileIndexLow == info.nFileIndexLow;
}

// The kind starts as refused, so an early return needs only to set the error.
Target find_target(const std::wstring& path) {
    Target t;
    if (path.empty()) {
        t.error = std::strerror(ENOENT);
        return t;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Saved now, as the CreateFileW below overwrites the last error.
        const DWORD error = GetLastError();
        // A device (NUL, CON, a named pipe) has no attributes to read: it is opened as it is.
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // A disk file that opens although its attributes could not be read is no device: it
            // goes on to the saved error.
            const bool disk = GetFileType(h) == FILE_TYPE_DISK;
            CloseHandle(h);
            if (!disk) {
                t.kind = Target::in_place;
                return t;
            }
        }
        // Only a missing last name means a new file. For out\a.txt with no folder out, the error
        // is ERROR_PATH_NOT_FOUND and the path is refused.
        if (error != ERROR_FILE_NOT_FOUND) {
            t.error = windows_reason(error);
            return t;
        }
        t.kind = Target::replace;  // a new file
        return t;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        t.error = std::strerror(EISDIR);
        return t;
    }
    // Access 0 asks for the file's information only, not for its data. When even that fails, the
    // path is still taken as one to replace, and a real obstacle shows at the temporary file or
    // the rename.
    const HANDLE h = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = GetFileInformationByHandle(h, &info);
        const bool disk = GetFileType(h) == FILE_TYPE_DISK;
        CloseHandle(h);
        // Checked before the disk test: with stdout redirected to log.txt, that file is an
        // ordinary disk file, and a rename over it would part the name from the file stdout still
        // writes to.
        for (const int fd : {1, 2}) {
            if (known && same_file_as(info, fd)) {
                t.kind = Target::in_place;
                t.console_fd = fd;
                return t;
            }
        }
        if (!disk) {
            t.kind = Target::in_place;
            return t;
        }
    }
    t.kind = Target::replace;
    return t;
}

// A handle as a C run-time descriptor, which the streams and the record's file are built on.
int descriptor_of(HANDLE h, std::string& error) {
    // The last error is still the one for h only if nothing else has run since the handle was
    // asked for.
    if (h == INVALID_HANDLE_VALUE) {
        error = windows_reason(GetLastError());
        return -1;
    }
    // On success the descriptor owns the handle, and closing the one closes the other; on failure
    // the handle is still ours to close. Binary mode keeps a newline byte from becoming two.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        error = std::strerror(errno);
        CloseHandle(h);
    }
    return fd;
}

int open_in_place(const Target& t, const std::wstring& path, std::string& error) {
    if (t.console_fd >= 0) {
        // A duplicate, so that closing it leaves the program's own stream open. Both share one
        // file position, so the bytes go where that stream stands.
        const int fd = _dup(t.console_fd);
        if (fd < 0) error = std::strerror(errno);
        return fd;
    }
    return descriptor_of(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr),
                         error);
}

// A temporary file beside the target, never one that exists already.
HANDLE create_temporary(const std::string& target, std::string& temp_path) {
    // Shared by all calls in the process: with process 1234, the first two temporaries for a.png
    // are a.png.tmp-1234-0 and a.png.tmp-1234-1.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // At most 27 characters are needed: 5 for ".tmp-", 10 digits, a dash, 10 digits and the
        // final null.
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%u", GetCurrentProcessId(), counter++);
        // The same folder keeps the later rename on one volume; MoveFileExW as commit calls it
        // does not copy between volumes.
        temp_path = target + suffix;
        const HANDLE h = CreateFileW(widen(temp_path).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name already taken is worth another try. Any other failure goes back at once, its
        // last error intact for descriptor_of.
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Failure is not thrown: stream() is then null and error() holds the reason.
OutputFile::OutputFile(const std::string& path, Mode mode) {
    const std::wstring wide = widen(path);
    if (mode == Mode::create_new) {
        // CREATE_NEW fails on anything at the name, a link (dangling or not) included.
        std::string error;
        const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read before descriptor_of, whose own calls could change the last error.
        exists_ = h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
        const int fd = descriptor_of(h, error);
        if (fd < 0) {
            error_ = error;
            return;
        }
        // target_ stays empty in this mode, so commit renames nothing and only forgets this name.
        temp_path_ = path;  // removed again unless committed
        file_ = _fdopen(fd, "wb");
        if (!file_) {
            set_error(errno);
            _close(fd);
        }
        return;
    }
    const Target t = find_target(wide);
    std::string error = t.error;
    int fd = -1;
    if (t.kind == Target::in_place) {
        fd = open_in_place(t, wide, error);
    } else if (t.kind == Target::replace) {
        std::string temp;
        fd = descriptor_of(create_temporary(path, temp), error);
        if (fd >= 0) {
            temp_path_ = temp;
            target_ = path;
        }
    }
    if (fd < 0) {
        error_ = error.empty() ? std::strerror(EIO) : error;
        return;
    }
    file_ = _fdopen(fd, "wb");
    if (!file_) {
        set_error(errno);
        _close(fd);
        // Deleted after the descriptor is closed, and the name cleared so that the destructor does
        // not try again.
        if (!temp_path_.empty()) DeleteFileW(widen(temp_path_).c_str());
        temp_path_.clear();
    }
}

OutputFile::~OutputFile() {
    // Closed first: a file made by create_new shares reading only, so it could not be deleted
    // while open.
    if (file_) std::fclose(file_);
    if (!temp_path_.empty()) DeleteFileW(widen(temp_path_).c_str());
}

void OutputFile::set_error(int error_number) {
    // Later errors do not replace the first. An errno of 0 becomes EIO, so a failure never leaves
    // the reason empty.
    if (error_.empty()) error_ = std::strerror(error_number != 0 ? error_number : EIO);
}

void OutputFile::fail(int error_number) { set_error(error_number); }

bool OutputFile::commit() {
    if (!file_) {
        // Keeps the reason the open failed, if there is one; EBADF shows when commit is called a
        // second time after a success.
        set_error(EBADF);
        return false;
    }
    // ferror also catches a write that failed earlier, even when this last flush succeeds.
    if (std::fflush(file_) != 0 || std::ferror(file_)) set_error(errno);
    // The bytes reach the disk before the name points at them.
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
    if (!target_.empty() && error_.empty() && !FlushFileBuffers(h))
        error_ = windows_reason(GetLastError());
    if (std::fclose(file_) != 0) set_error(errno);
    file_ = nullptr;
    // temp_path_ is still set here, so the destructor removes the unfinished file.
    if (!error_.empty()) return false;
    // In one step, the old file whole until then; MOVEFILE_WRITE_THROUGH returns only once the
    // new name is on the disk.
    if (!target_.empty() && !MoveFileExW(widen(temp_path_).c_str(), widen(target_).c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error_ = windows_reason(GetLastError());
        return false;
    }
    temp_path_.clear();
    return true;
}

// Unlike OutputFile, this empties a regular file at once through CREATE_ALWAYS, with no temporary
// to fall back on. The caller owns the descriptor returned.
int open_for_writing_in_place(const std::string& path, std::string& error) {
    const std::wstring wide = widen(path);
    const Target t = find_target(wide);
    if (t.kind == Target::in_place) return open_in_place(t, wide, error);
    if (t.kind == Target::refused) {
        error = t.error;
        return -1;
    }
    // Others may read the file while it is written (the list of games, the newest record).
    return descriptor_of(CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr),
                         error);
}

// Asks the same find_target as the open does, so the two agree as long as the path has not changed
// in between.
bool written_in_place(const std::string& path) {
    return find_target(widen(path)).kind == Target::in_place;
}
