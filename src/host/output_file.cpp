#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/paths.h"

namespace {

// Where the bytes for a path go.
struct Target {
    enum Kind { replace, in_place, refused } kind = refused;
    std::string path;     // replace: the file to rename over (links followed)
    int console_fd = -1;  // in_place: the program's own stdout or stderr, when it is that file
    bool exists = false;  // replace: a regular file is there
    struct stat old {};   // replace: the file replaced
    int error = 0;        // refused: why
};

Target find_target(const std::string& path) {
    Target t;
    if (path.empty()) {
        t.error = ENOENT;
        return t;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            t.error = errno;
            return t;
        }
        t.kind = Target::replace;  // a new file, where a dangling link points if it is one
        t.path = follow_links(path);
        return t;
    }
    if (S_ISDIR(st.st_mode)) {
        t.error = EISDIR;
        return t;
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat console {};
        if (fstat(fd, &console) == 0 && console.st_dev == st.st_dev &&
            console.st_ino == st.st_ino) {
            t.kind = Target::in_place;
            t.console_fd = fd;
            return t;
        }
    }
    if (!S_ISREG(st.st_mode)) {
        t.kind = Target::in_place;
        return t;
    }
    t.kind = Target::replace;
    t.path = follow_links(path);
    t.exists = true;
    t.old = st;
    return t;
}

// A device, FIFO or socket as it is. A FIFO that nothing reads would block the open: it fails
// at once instead (ENXIO).
int open_in_place(const Target& t, const std::string& path, int& error) {
    if (t.console_fd >= 0) {
        const int fd = fcntl(t.console_fd, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) error = errno;
        return fd;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

mode_t new_file_mode() {
#ifdef __EMSCRIPTEN__
    // The page's file system has no users, and its umask reads 0777: a file made by it would be
    // unreadable to the page itself.
    return 0666;
#endif
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string reason(int error_number) {
    // A FIFO or socket that nothing reads from says "No such device or address".
    if (error_number == ENXIO) return "nothing reads from it";
    return std::strerror(error_number);
}

}  // namespace

OutputFile::OutputFile(const std::string& path, Mode mode) {
    if (mode == Mode::create_new) {
        const int fd = open(path.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) {
            exists_ = errno == EEXIST;
            set_error(errno);
            return;
        }
        temp_path_ = path;  // removed again unless committed
        file_ = fdopen(fd, "wb");
        if (!file_) {
            set_error(errno);
            close(fd);
        }
        return;
    }
    const Target t = find_target(path);
    int error = t.error;
    int fd = -1;
    if (t.kind == Target::in_place) {
        fd = open_in_place(t, path, error);
    } else if (t.kind == Target::replace) {
        std::vector<char> name(t.path.begin(), t.path.end());
        for (const char c : std::string_view(".tmp-XXXXXX")) name.push_back(c);
        name.push_back('\0');
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
        } else {
            temp_path_ = name.data();
            target_ = t.path;
            if (t.exists) {
                fchmod(fd, t.old.st_mode & 07777);
                // Kept when allowed (as root); otherwise the file is the writer's, as any new one.
                if (fchown(fd, t.old.st_uid, t.old.st_gid) != 0) fchmod(fd, t.old.st_mode & 0777);
            } else {
                fchmod(fd, new_file_mode());
            }
        }
    }
    if (fd < 0) {
        set_error(error);
        return;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        set_error(errno);
        close(fd);
        if (!temp_path_.empty()) unlink(temp_path_.c_str());
        temp_path_.clear();
    }
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (!temp_path_.empty()) unlink(temp_path_.c_str());
}

void OutputFile::set_error(int error_number) {
    if (error_.empty()) error_ = reason(error_number != 0 ? error_number : EIO);
}

void OutputFile::fail(int error_number) { set_error(error_number); }

bool OutputFile::commit() {
    if (!file_) {
        set_error(EBADF);
        return false;
    }
    if (std::fflush(file_) != 0 || std::ferror(file_)) set_error(errno);
    // The bytes reach the disk before the name points at them.
    if (!target_.empty() && error_.empty() && fsync(fileno(file_)) != 0) set_error(errno);
    if (std::fclose(file_) != 0) set_error(errno);
    file_ = nullptr;
    if (!error_.empty()) return false;
    if (!target_.empty() && std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
        set_error(errno);
        return false;
    }
    temp_path_.clear();
    return true;
}

int open_for_writing_in_place(const std::string& path, std::string& error) {
    const Target t = find_target(path);
    int error_number = t.error;
    int fd = -1;
    if (t.kind == Target::in_place) {
        fd = open_in_place(t, path, error_number);
    } else if (t.kind == Target::replace) {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) error_number = errno;
    }
    if (fd < 0) error = reason(error_number != 0 ? error_number : EIO);
    return fd;
}

bool written_in_place(const std::string& path) {
    return find_target(path).kind == Target::in_place;
}
