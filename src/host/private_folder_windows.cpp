#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host/private_folder.h"
#include "host/quoting.h"
#include "host/win32.h"

namespace {

bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The folder is not checked for its owner and mode as on POSIX systems: a user's own folders
// (%LOCALAPPDATA%, Pictures) pass their access lists on to what is made in them, and no other
// user can reach them.
bool make_private_folder(const std::string& folder, const char*, std::string& why) {
    // Each missing folder on the way, from the top down, below the drive's root or the share.
    for (const std::string& part : windows_folder_steps(folder).made) {
        const std::wstring wide = widen(part);
        if (!CreateDirectoryW(wide.c_str(), nullptr)) {
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS || !is_directory(wide)) {
                why = part + ": " +
                      (error == ERROR_ALREADY_EXISTS ? std::strerror(ENOTDIR)
                                                     : windows_reason(error));
                return false;
            }
        }
    }
    return true;
}

FolderCheck check_private_folder(const std::string& folder, const char*, std::string& why) {
    const DWORD attributes = GetFileAttributesW(widen(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        why = printable(folder) + ": " + windows_reason(error);
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FolderCheck::missing
                                                                              : FolderCheck::unfit;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = printable(folder) + ": " + std::strerror(ENOTDIR);
        return FolderCheck::unfit;
    }
    return FolderCheck::fit;
}
