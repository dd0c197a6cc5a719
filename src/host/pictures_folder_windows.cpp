#include <shlobj.h>
#include <windows.h>

#include "host/pictures_folder.h"
#include "host/private_folder.h"
#include "host/win32.h"

std::string pictures_folder_for(const char*, const char*, std::string& why) {
    return pictures_folder(why);
}

// The Pictures known folder, wherever the user moved it.
std::string pictures_folder(std::string& why) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &path);
    std::string folder;
    if (SUCCEEDED(result) && path && *path)
        folder = narrow(path) + "\\porssipeli";
    else
        why = "no pictures folder: Windows names no Pictures folder";
    CoTaskMemFree(path);
    return folder;
}

bool make_pictures_folder(const std::string& folder, std::string& why) {
    return make_private_folder(folder, "", why);
}
