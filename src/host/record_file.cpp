// The record file's rules, the same on every system, over the system's calls.
#include "host/record_file.h"

#include "host/output_file.h"

bool RecordCalls::written_in_place(const std::string& path) const {
    // The leading :: picks the free function; without it the method would call itself.
    return ::written_in_place(path);
}

int RecordCalls::open_in_place(const std::string& path, std::string& error) const {
    return open_for_writing_in_place(path, error);
}

RecordFile::RecordFile() : calls_(&system_record_calls()) {}

// Keeps the path even when fd is -1, so path() names the last file tried.
bool RecordFile::opened(int fd, const std::string& path) {
    fd_ = fd;
    path_ = path;
    return fd_ >= 0;
}

bool RecordFile::open_existing(const std::string& path, Links links, std::string& error) {
    close();
    if (!opened(calls_->open_existing(path, links == Links::refuse, regular_, error), path))
        return false;
    // The file had to be opened to learn its kind, so it is closed again here. That close() drops
    // its own error text, and the reason just set stays.
    if (!regular_) {
        error = "not a regular file";
        close();
        return false;
    }
    return true;
}

bool RecordFile::create_new(const std::string& path, std::string& error) {
    close();
    const int fd = calls_->create_new(path, exists_, regular_, error);
    created_ = fd >= 0;
    return opened(fd, path);
}

bool RecordFile::open_for_record(const std::string& path, std::string& error) {
    close();
    if (calls_->written_in_place(path)) {
        // open_in_place reports no kind, so the flag left from an earlier file is cleared by hand.
        regular_ = false;
        return opened(calls_->open_in_place(path, error), path);
    }
    return opened(calls_->open_or_make(path, created_, regular_, error), path);
}

bool RecordFile::lock() { return calls_->lock(fd_); }

bool RecordFile::read(const std::function<bool(std::string_view)>& take, std::string& why) {
    return calls_->read_from_start(fd_, take, why);
}

bool RecordFile::cut(uint64_t size, std::string& error) { return calls_->cut(fd_, size, error); }

bool RecordFile::overwrite(uint64_t at, std::string_view bytes, std::string& error) {
    return calls_->overwrite(fd_, at, bytes, error);
}

bool RecordFile::sync(std::string& error) { return calls_->sync(fd_, error); }

bool RecordFile::append(const char* data, size_t size, std::string& error) {
    // Where this batch starts: after a failed write the file is cut back to its last whole line.
    const int64_t start = calls_->position(fd_);
    // One call may write only part of the batch, so the loop goes on from done until all is
    // written.
    size_t done = 0;
    while (done < size) {
        const int64_t n = calls_->write_some(fd_, data + done, size - done, error);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // With start 100 and the batch "ab\ncd\n", a failure after 4 bytes gives whole = 3 and a
        // cut to 103, which keeps "ab\n". Without a newline among the written bytes, whole falls
        // to 0 and the file ends where the batch began. An unknown position (-1) leaves nothing to
        // cut to.
        if (start >= 0 && done > 0) {
            size_t whole = done;
            while (whole > 0 && data[whole - 1] != '\n') --whole;
            // A file that cannot be cut (a pipe) keeps its part line; the error stands anyway.
            std::string ignored;
            calls_->cut(fd_, static_cast<uint64_t>(start) + whole, ignored);
        }
        return false;
    }
    return true;
}

bool RecordFile::remove(std::string& error) { return calls_->remove(fd_, path_, error); }

bool RecordFile::close(std::string& error) {
    if (fd_ < 0) return true;
    const bool closed = calls_->close(fd_, error);
    // The descriptor is given up even when the close failed: its number may soon belong to another
    // file, which a second close would hit.
    fd_ = -1;
    return closed;
}
