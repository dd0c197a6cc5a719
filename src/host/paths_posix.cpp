/*
 * Answers questions about paths from file information and permissions alone, without opening or
 * creating a file. Where nothing exists at a path, place_of() follows its links and splits the end
 * into folder and name, and same_file(), write_problem() and folder_problem() judge by that
 * folder.
 */
#include "host/paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The folder a new file at path would go into, and its name there.
struct Place {
    std::string folder, name;
};

Place place_of(const std::string& path) {
    const std::string end = follow_links(path);
    const size_t slash = end.rfind('/');
    Place p;
    // So x gives . and x, /x gives / and x, and /a/b gives /a and b.
    p.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : end.substr(0, slash);
    p.name = slash == std::string::npos ? end : end.substr(slash + 1);
    return p;
}

std::string canonical_folder(const std::string& folder) {
    char resolved[PATH_MAX];
    // A folder that cannot be resolved is compared as it is spelled.
    return realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}

}  // namespace

std::string follow_links(std::string path) {
    // The limit ends a loop of links; the path reached by then is returned.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // Some file systems report size 0 for a link, so 255 is assumed then. readlink() adds no
        // terminator: n alone gives the length.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size() - 1);
        if (n < 0) return path;
        const std::string to(target.data(), static_cast<size_t>(n));
        if (to.empty() || to[0] == '/') {
            path = to;
        } else {
            // A relative link counts from the folder that holds it: /a/b pointing to c becomes
            // /a/c.
            const size_t slash = path.rfind('/');
            path = slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
        }
    }
    return path;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    const bool a_exists = stat(a.c_str(), &sa) == 0;
    const bool b_exists = stat(b.c_str(), &sb) == 0;
    if (a_exists && b_exists)
        return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (a_exists || b_exists) return false;
    const Place pa = place_of(a), pb = place_of(b);
    return pa.name == pb.name && canonical_folder(pa.folder) == canonical_folder(pb.folder);
}

std::string write_problem(const std::string& path) {
    if (path.empty()) return std::strerror(ENOENT);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        return access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    }
    if (errno != ENOENT) return std::strerror(errno);
    const Place p = place_of(path);
    if (stat(p.folder.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    // Making a file needs both write and search permission on the folder.
    return access(p.folder.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}

std::string folder_problem(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) == 0) return "";
    const Place p = place_of(path);
    // Failures other than a missing folder or a non-folder on the way are left for the write to
    // report.
    if (stat(p.folder.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::strerror(errno) : "";
    return S_ISDIR(st.st_mode) ? "" : std::strerror(ENOTDIR);
}
