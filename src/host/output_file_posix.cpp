// The output files' calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/output_file.h"
#include "host/paths.h"

namespace {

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

struct PosixOutputCalls final : OutputCalls {
    FileFacts look(const std::string& path) const override {
        FileFacts f;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                f.state = FileFacts::State::unreadable;
                f.error = reason(errno);
                return f;
            }
            f.target = follow_links(path);
            return f;
        }
        f.state = FileFacts::State::present;
        f.directory = S_ISDIR(st.st_mode);
        f.regular = S_ISREG(st.st_mode);
        for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat console {};
            if (f.console_fd < 0 && fstat(fd, &console) == 0 && console.st_dev == st.st_dev &&
                console.st_ino == st.st_ino)
                f.console_fd = fd;
        }
        if (f.regular && f.console_fd < 0 && !f.directory) {
            f.target = follow_links(path);
            f.mode = st.st_mode & 07777;
            f.owner = st.st_uid;
            f.group = st.st_gid;
        }
        return f;
    }

    // A FIFO that nothing reads would block the open: it fails at once instead (ENXIO).
    int open_in_place(const std::string& path, int console_fd, std::string& error) const override {
        if (console_fd >= 0) {
            const int fd = fcntl(console_fd, F_DUPFD_CLOEXEC, 3);
            if (fd < 0) error = reason(errno);
            return fd;
        }
        const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = reason(errno);
            return -1;
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return fd;
    }

    int open_emptied(const std::string& path, std::string& error) const override {
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) error = reason(errno);
        return fd;
    }

    int create_new(const std::string& path, bool& exists, std::string& error) const override {
        const int fd = open(path.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        exists = fd < 0 && errno == EEXIST;
        if (fd < 0) error = reason(errno);
        return fd;
    }

    int create_temporary(const FileFacts& facts, std::string& temp_path,
                         std::string& error) const override {
        std::vector<char> name(facts.target.begin(), facts.target.end());
        for (const char c : std::string_view(".tmp-XXXXXX")) name.push_back(c);
        name.push_back('\0');
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            error = reason(errno);
            return -1;
        }
        temp_path = name.data();
        if (facts.state == FileFacts::State::present) {
            fchmod(fd, facts.mode);
            // Kept when allowed (as root); otherwise the file is the writer's, as any new one.
            if (fchown(fd, facts.owner, facts.group) != 0) fchmod(fd, facts.mode & 0777);
        } else {
            fchmod(fd, new_file_mode());
        }
        return fd;
    }

    std::FILE* stream_of(int fd) const override { return fdopen(fd, "wb"); }
    void close_descriptor(int fd) const override { close(fd); }
    void remove(const std::string& path) const override { unlink(path.c_str()); }

    std::string sync(std::FILE* stream) const override {
        return fsync(fileno(stream)) == 0 ? "" : reason(errno);
    }

    std::string rename_over(const std::string& from, const std::string& to) const override {
        return std::rename(from.c_str(), to.c_str()) == 0 ? "" : reason(errno);
    }

    // No such mark here: the mode, copied to the temporary, keeps a file read-only, and look()
    // never reports one.
    std::string set_read_only(const std::string&, bool) const override { return reason(ENOTSUP); }

    std::string words(int error_number) const override { return reason(error_number); }
};

}  // namespace

const OutputCalls& system_output_calls() {
    static const PosixOutputCalls calls;
    return calls;
}
