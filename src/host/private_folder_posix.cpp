/*
 * Makes a folder with its missing parents and checks that it is the user's own.
 * make_private_folder works down the path and ends by running check_private_folder on the whole of
 * it, so only a fit folder counts as made; the parents need only be directories. The check changes
 * nothing on the disk.
 */
#include "host/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/quoting.h"

namespace {

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool make_private_folder(const std::string& folder, const char* elsewhere, std::string& why) {
    // Each missing folder on the way, from the top down.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && is_directory(part))) {
            why = printable(part) + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
            return false;
        }
        if (slash == std::string::npos)
            return check_private_folder(folder, elsewhere, why) == FolderCheck::fit;
    }
}

FolderCheck check_private_folder(const std::string& folder, const char* elsewhere,
                                 std::string& why) {
    const std::string name = printable(folder);
    struct stat link {
    }, st{};
    // lstat sees the name itself and stat what it leads to, so a link whose target is gone counts
    // as missing.
    if (lstat(folder.c_str(), &link) != 0 || stat(folder.c_str(), &st) != 0) {
        why = name + ": " + std::strerror(errno);
        return errno == ENOENT ? FolderCheck::missing : FolderCheck::unfit;
    }
    const uid_t me = geteuid();
    if (S_ISLNK(link.st_mode) && link.st_uid != me) {
        why = name + " is a link of another user's: remove it, and the game makes the folder anew";
        return FolderCheck::unfit;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = name + ": " + std::strerror(ENOTDIR);
        return FolderCheck::unfit;
    }
    if (st.st_uid != me) {
        why = name + " belongs to another user: remove it, or " + elsewhere;
        return FolderCheck::unfit;
    }
    // Mode 0755 passes, as 0755 & 0022 is 0; 0775 leaves 0020 and is refused.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = name + " may be written by others: make it yours alone (chmod 700 " + name + ")";
        return FolderCheck::unfit;
    }
    return FolderCheck::fit;
}
