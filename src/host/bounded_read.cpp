/*
 * Reads a file on POSIX systems in pieces of up to 64 KB: read_bounded opens the path and lets
 * Descriptor close it on every return, while read_bounded_from does the reading and leaves its
 * caller's descriptor open.
 */
#include "host/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool read_bounded_from(int fd, const std::function<bool(std::string_view)>& take,
                       std::string& why) {
    const auto failed = [&](int error_number) {
        why = std::strerror(error_number);
        return false;
    };
    struct stat st {};
    if (fstat(fd, &st) != 0) return failed(errno);
    // Opening a directory for reading succeeds, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) return failed(EISDIR);
    char piece[1 << 16];
    size_t handed = 0;
    try {
        while (handed <= kMaxInputBytes) {
            // At exactly the cap, want is 1: that one extra byte ends the loop and shows the taker
            // the excess.
            const size_t want = std::min(sizeof piece, kMaxInputBytes + 1 - handed);
            const ssize_t n = read(fd, piece, want);
            // A signal came before any data; the read is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed(errno);
            if (n == 0) break;
            handed += static_cast<size_t>(n);
            if (!take(std::string_view(piece, static_cast<size_t>(n)))) break;
        }
    } catch (const std::bad_alloc&) {
        why = "not enough memory";
        return false;
    }
    return true;
}

bool read_bounded(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& why) {
    const Descriptor in{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    return read_bounded_from(in.fd, take, why);
}
