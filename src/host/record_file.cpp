#include "host/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/output_file.h"

bool RecordFile::create(const std::string& path, std::string& error) {
    close();
    fd_ = open_for_writing_in_place(path, error);
    return fd_ >= 0;
}

bool RecordFile::open_existing(const std::string& path, std::string& error) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) error = std::strerror(errno);
    return fd_ >= 0;
}

bool RecordFile::lock() { return !(flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK); }

bool RecordFile::cut(uint64_t size, std::string& error) {
    const auto at = static_cast<off_t>(size);
    if (ftruncate(fd_, at) == 0 && lseek(fd_, at, SEEK_SET) >= 0) return true;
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
                const int cut = ftruncate(fd_, start + static_cast<off_t>(whole));
                (void)cut;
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
