#include <shlobj.h>
#include <windows.h>

#include "host/pictures_folder.h"
#include "host/private_folder.h"
#include "host/win32.h"

std::string pictures_folder_for(const char*, const char*, std::string& why) {
    return pictures_folder(why);
}

// The Pictures known folder, wherever the user moved it, whether or not it is there yet: it is
// made with ours.
std::string pictures_folder(std::string& why) {
    PWSTR path = nullptr;
    const HRESULT result =
        SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DONT_VERIFY, nullptr, &path);
    std::string folder;
    if (SUCCEEDED(result) && path && *path)
        folder = narrow(path) + "\\porssipeli";
    else
        why =
            "no pictures folder: Windows names none (" + windows_reason(HRESULT_CODE(result)) + ")";
    CoTaskMemFree(path);
    return folder;
}

bool make_pictures_folder(const std::string& folder, std::string& why) {
    return make_private_folder(folder, "", why);
}
