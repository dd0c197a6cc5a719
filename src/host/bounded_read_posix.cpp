/*
 * Supplies read_pieces with read() on a descriptor; the path version opens one, passes it through
 * the descriptor version and closes it afterwards, while a caller's descriptor stays open.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/bounded_read.h"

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
    struct stat st {};
    // st starts zeroed, so a failed fstat leaves S_ISDIR false and errno gives the reason.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        why = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : errno);
        return false;
    }
    const auto read_piece = [fd](char* into, size_t want, std::string& error) -> long long {
        for (;;) {
            const ssize_t n = read(fd, into, want);
            if (n >= 0) return n;
            // A signal came before any byte was read: nothing is lost, so ask again.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return -1;
        }
    };
    return read_pieces(read_piece, take, why);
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
