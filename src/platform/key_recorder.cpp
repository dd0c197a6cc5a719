#include "platform/key_recorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/keyscript.h"
#include "platform/output_file.h"

KeyRecorder::~KeyRecorder() { close(); }

void KeyRecorder::start(int fd) {
    fd_ = fd;
    buffer_.assign(size_t{1} << 16, '\0');
    used_ = 0;
}

bool KeyRecorder::lock() {
    locked_ = flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return !locked_;
}

bool KeyRecorder::open(const std::string& path, uint16_t seed) {
    close();
    failed_ = false;
    error_.clear();
    const int fd = open_for_writing_in_place(path, error_);
    if (fd < 0) return false;
    start(fd);
    lock();  // a record named on the command line is written whatever else holds it
    char line[32];
    const int n = std::snprintf(line, sizeof line, "seed %u\n", static_cast<unsigned>(seed));
    add_line(line, static_cast<size_t>(n));
    return true;
}

bool KeyRecorder::open_to_continue(const std::string& path, uint64_t keep_bytes) {
    close();
    failed_ = false;
    error_.clear();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    start(fd);
    if (!lock()) {
        error_ = "another run holds it";
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    cut_at_ = keep_bytes;
    return true;
}

void KeyRecorder::cut_to_kept() {
    // The record's dropped tail (its final Esc, a line cut short) goes only now: a replay that
    // never went live leaves the file as it was.
    const auto at = static_cast<off_t>(*cut_at_);
    cut_at_.reset();
    if (ftruncate(fd_, at) != 0 || lseek(fd_, at, SEEK_SET) < 0) fail(errno);
}

void KeyRecorder::write(uint64_t pass, Key key) {
    if (fd_ < 0 || failed_) return;
    if (cut_at_) cut_to_kept();
    char line[48];
    const int n = std::snprintf(line, sizeof line, "%" PRIu64 " %s\n", pass, key_text(key).c_str());
    add_line(line, static_cast<size_t>(n));
}

void KeyRecorder::add_line(const char* line, size_t size) {
    if (used_ + size > buffer_.size()) flush();
    if (failed_) return;
    std::memcpy(buffer_.data() + used_, line, size);
    used_ += size;
}

void KeyRecorder::flush() {
    if (fd_ < 0 || failed_ || used_ == 0) return;
    // Where this batch starts: after a failed write the file is cut back to its last whole line.
    const off_t start = lseek(fd_, 0, SEEK_CUR);
    size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            if (start >= 0 && done > 0) {
                size_t whole = done;
                while (whole > 0 && buffer_[whole - 1] != '\n') --whole;
                // A file that cannot be cut (a pipe) keeps its part line; the error stands anyway.
                const int cut = ftruncate(fd_, start + static_cast<off_t>(whole));
                (void)cut;
            }
            fail(error);
            return;
        }
        done += static_cast<size_t>(n);
    }
    used_ = 0;
}

void KeyRecorder::fail(int error_number) {
    failed_ = true;
    if (error_.empty()) error_ = std::strerror(error_number);
}

bool KeyRecorder::close() {
    if (fd_ < 0) return !failed_;
    flush();
    if (::close(fd_) != 0 && !failed_) fail(errno);
    fd_ = -1;  // the lock goes with the descriptor
    cut_at_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    used_ = 0;
    return !failed_;
}
