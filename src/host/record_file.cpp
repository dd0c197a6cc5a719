#include "host/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "host/bounded_read.h"
#include "host/output_file.h"

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        regular_ = other.regular_;
        created_ = other.created_;
        exists_ = other.exists_;
    }
    return *this;
}

bool RecordFile::opened(int fd, std::string& error) {
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    regular_ = S_ISREG(st.st_mode);
    // Opened without waiting on a FIFO; from here on writes wait as ever.
    const int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

bool RecordFile::open_existing(const std::string& path, Links links, std::string& error) {
    close();
    const int no_follow = links == Links::refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | no_follow);
    if (fd < 0 && errno == ELOOP && no_follow) {
        error = "a symbolic link, not a record";
        return false;
    }
    if (!opened(fd, error)) return false;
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
    exists_ = fd < 0 && errno == EEXIST;
    created_ = fd >= 0;
    return opened(fd, error);
}

bool RecordFile::open_for_record(const std::string& path, std::string& error) {
    close();
    if (written_in_place(path)) {
        fd_ = open_for_writing_in_place(path, error);
        regular_ = false;
        return fd_ >= 0;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    created_ = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    return opened(fd, error);
}

bool RecordFile::lock() { return !(flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK); }

bool RecordFile::read(const std::function<bool(std::string_view)>& take, std::string& why) {
    if (lseek(fd_, 0, SEEK_SET) < 0) {
        why = std::strerror(errno);
        return false;
    }
    return read_bounded_from(fd_, take, why);
}

bool RecordFile::cut(uint64_t size, std::string& error) {
    const auto at = static_cast<off_t>(size);
    if (ftruncate(fd_, at) == 0 && lseek(fd_, at, SEEK_SET) >= 0) return true;
    error = std::strerror(errno);
    return false;
}

bool RecordFile::overwrite(uint64_t at, std::string_view bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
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
        if (n <= 0) {
            const int error_number = n < 0 ? errno : EIO;
            if (start >= 0 && done > 0) {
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

bool RecordFile::close(std::string& error) {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    if (!closed) error = std::strerror(errno);
    fd_ = -1;
    return closed;
}
