/*
 * Keeps one open record behind a descriptor and leaves a file of whole lines when a write fails.
 * Each way of opening first closes what was held, then hands the new descriptor to a common step
 * that sorts regular files from the rest. Reading moves the file position, so cut sets it again
 * before appending goes on, while overwrite leaves it alone. Failures come back as false with the
 * system's reason in the error string.
 */
#include "host/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/bounded_read.h"
#include "host/output_file.h"

namespace {

// Takes the descriptor just opened: whether it is a regular file, its O_NONBLOCK cleared (it
// was opened without waiting on a FIFO; from here on writes wait as ever). -1 with the reason
// in error when it failed.
int opened(int fd, bool& regular, std::string& error) {
    struct stat st {};
    // A failed open arrives here as -1 with errno still its own, so callers must make no other
    // system call between the two. The reason is also taken before close, which could change
    // errno.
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

}  // namespace

bool RecordFile::open_existing(const std::string& path, Links links, std::string& error) {
    close();
    const int no_follow = links == Links::refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | no_follow);
    // O_NOFOLLOW makes a link at the last name fail with ELOOP; links among the folders before it
    // are still followed.
    if (fd < 0 && errno == ELOOP && no_follow) {
        error = "a symbolic link, not a record";
        return false;
    }
    fd_ = opened(fd, regular_, error);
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
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    // O_EXCL makes the test and the creation one step, so EEXIST reliably means that the name was
    // taken. create_record_named goes on to its next name on that answer alone.
    exists_ = fd < 0 && errno == EEXIST;
    created_ = fd >= 0;
    fd_ = opened(fd, regular_, error);
    return fd_ >= 0;
}

bool RecordFile::open_for_record(const std::string& path, std::string& error) {
    close();
    if (written_in_place(path)) {
        fd_ = open_for_writing_in_place(path, error);
        regular_ = false;
        return fd_ >= 0;
    }
    // The exclusive try comes first because a plain O_CREAT would not tell whether the file was
    // made here or stood there before. Neither open truncates.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    created_ = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    fd_ = opened(fd, regular_, error);
    return fd_ >= 0;
}

// Only EWOULDBLOCK, a lock held elsewhere, gives false; a flock that fails for another reason, as
// on a file system without locks, counts as true.
bool RecordFile::lock() { return !(flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK); }

bool RecordFile::read(const std::function<bool(std::string_view)>& take, std::string& why) {
    if (lseek(fd_, 0, SEEK_SET) < 0) {
        why = std::strerror(errno);
        return false;
    }
    return read_bounded_from(fd_, take, why);
}

// ftruncate does not move the position. After cutting 100 bytes to 60, a position left at 100
// would make the next append leave a gap of NULs from 60 on, hence the seek.
bool RecordFile::cut(uint64_t size, std::string& error) {
    const auto at = static_cast<off_t>(size);
    if (ftruncate(fd_, at) == 0 && lseek(fd_, at, SEEK_SET) >= 0) return true;
    error = std::strerror(errno);
    return false;
}

bool RecordFile::overwrite(uint64_t at, std::string_view bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        // pwrite takes its own offset, so the next append still starts where the last one ended. A
        // short write goes round again for the rest.
        const ssize_t n =
            pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool RecordFile::sync(std::string& error) {
    if (fsync(fd_) == 0) return true;
    error = std::strerror(errno);
    return false;
}

bool RecordFile::append(const char* data, size_t size, std::string& error) {
    // Where this batch starts: after a failed write the file is cut back to its last whole line.
    const off_t start = lseek(fd_, 0, SEEK_CUR);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of nothing sets no errno and could repeat for ever, so it ends the loop as EIO.
        if (n <= 0) {
            // Kept now, as the ftruncate and lseek below may overwrite errno.
            const int error_number = n < 0 ? errno : EIO;
            if (start >= 0 && done > 0) {
                // With start at 100 and 5 bytes of "ab\ncd\n" written, whole goes from 5 down to 3
                // and the file is cut at 103, after "ab\n". With no newline among the written
                // bytes it reaches 0, and the whole batch is taken back.
                size_t whole = done;
                while (whole > 0 && data[whole - 1] != '\n') --whole;
                // A file that cannot be cut (a pipe) keeps its part line; the error stands anyway.
                const off_t end = start + static_cast<off_t>(whole);
                if (ftruncate(fd_, end) == 0) lseek(fd_, end, SEEK_SET);
            }
            error = std::strerror(error_number);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool RecordFile::remove_at(const std::string& path, std::string& error) {
    struct stat held {
    }, named{};
    if (fstat(fd_, &held) != 0 || lstat(path.c_str(), &named) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // Device and inode together identify a file. lstat looks at a link itself, so a link at the
    // name never matches the open file, even when it points there.
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        error = "another file took its name meanwhile";
        return false;
    }
    if (unlink(path.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

bool RecordFile::close(std::string& error) {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    if (!closed) error = std::strerror(errno);
    // Cleared even when close failed: the number may soon belong to another file, and a second
    // close, from the destructor say, would hit that one.
    fd_ = -1;
    return closed;
}
