// The record file's calls on POSIX systems.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/bounded_read.h"
#include "host/record_file.h"

namespace {

// Takes the descriptor just opened: whether it is a regular file, its O_NONBLOCK cleared (it
// was opened without waiting on a FIFO; from here on writes wait as ever). -1 with the reason
// in error when it failed.
int opened(int fd, bool& regular, std::string& error) {
    struct stat st {};
    // A failed open skips fstat, so errno still holds the open's own reason. The text is taken
    // before ::close, which may change errno.
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return -1;
    }
    regular = S_ISREG(st.st_mode);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool failed(std::string& error) {
    error = std::strerror(errno);
    return false;
}

struct PosixRecordCalls final : RecordCalls {
    int open_existing(const std::string& path, bool refuse_links, bool& regular,
                      std::string& error) const override {
        const int no_follow = refuse_links ? O_NOFOLLOW : 0;
        // O_CLOEXEC keeps the descriptor, and the lock that goes with it, out of programs started
        // later. O_NOCTTY stops a terminal opened by name from becoming the controlling one.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | no_follow);
        if (fd < 0 && errno == ELOOP && no_follow) {
            error = "a symbolic link, not a record";
            return -1;
        }
        return opened(fd, regular, error);
    }

    int create_new(const std::string& path, bool& exists, bool& regular,
                   std::string& error) const override {
        const int fd = ::open(
            path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        // Read at once, while errno is still the open's.
        exists = fd < 0 && errno == EEXIST;
        return opened(fd, regular, error);
    }

    int open_or_make(const std::string& path, bool& created, bool& regular,
                     std::string& error) const override {
        // The first open succeeds only by making the file, which is how created is known. The
        // second takes what is there, without waiting on a FIFO; it has no O_TRUNC, so the
        // contents stay.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        return opened(fd, regular, error);
    }

    bool lock(int fd) const override {
        // Only EWOULDBLOCK means that another holder has the lock. Any other failure, as on a file
        // system without locks, counts as success, so the record can still be written there.
        return !(flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
    }

    bool read_from_start(int fd, const std::function<bool(std::string_view)>& take,
                         std::string& why) const override {
        if (lseek(fd, 0, SEEK_SET) < 0) return failed(why);
        return read_bounded_from(fd, take, why);
    }

    bool cut(int fd, uint64_t size, std::string& error) const override {
        const auto at = static_cast<off_t>(size);
        // ftruncate leaves the write position alone. Cut from 120 to 100 bytes without the lseek,
        // the file would get 20 zero bytes before the next write.
        if (ftruncate(fd, at) == 0 && lseek(fd, at, SEEK_SET) >= 0) return true;
        return failed(error);
    }

    bool overwrite(int fd, uint64_t at, std::string_view bytes, std::string& error) const override {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of 0 bytes sets no errno, so EIO stands in as the reason and the loop
                // cannot spin.
                error = std::strerror(n < 0 ? errno : EIO);
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    bool sync(int fd, std::string& error) const override { return fsync(fd) == 0 || failed(error); }

    // lseek fails with -1 on a pipe, FIFO or socket, which append takes as having no place to cut
    // back to.
    int64_t position(int fd) const override { return lseek(fd, 0, SEEK_CUR); }

    int64_t write_some(int fd, const char* data, size_t size, std::string& error) const override {
        for (;;) {
            const ssize_t n = ::write(fd, data, size);
            if (n > 0) return n;
            // A signal before any byte was written is no error: the same write is tried again.
            if (n < 0 && errno == EINTR) continue;
            error = std::strerror(n < 0 ? errno : EIO);
            return -1;
        }
    }

    bool remove(int fd, const std::string& path, std::string& error) const override {
        struct stat held {
        }, named{};
        // fstat looks at the open file and lstat at the name without following it, so a link put
        // there shows its own inode and does not match.
        if (fstat(fd, &held) != 0 || lstat(path.c_str(), &named) != 0) return failed(error);
        // Both numbers are compared, as an inode number is unique only within one device.
        if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
            error = "another file took its name meanwhile";
            return false;
        }
        return unlink(path.c_str()) == 0 || failed(error);
    }

    bool close(int fd, std::string& error) const override {
        return ::close(fd) == 0 || failed(error);
    }
};

}  // namespace

const RecordCalls& system_record_calls() {
    // Made on first use and kept until the program ends, so the pointer each default-made
    // RecordFile holds to it stays valid.
    static const PosixRecordCalls calls;
    return calls;
}
