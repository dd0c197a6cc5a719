#include "host/pictures_folder.h"

#include <cstdlib>

#include "host/bounded_read.h"
#include "host/private_folder.h"
#include "host/user_dirs.h"

namespace {

// More than any user-dirs.dirs holds: the rest of a longer file is not read.
constexpr size_t kMaxDirsFile = 64 * 1024;

// The text of the file, or as much of it as is read; empty when it cannot be read.
std::string read_dirs_file(const std::string& path) {
    std::string text;
    std::string why;
    read_bounded(
        path,
        [&text](std::string_view piece) {
            text.append(piece.substr(0, kMaxDirsFile - text.size()));
            return text.size() < kMaxDirsFile;
        },
        why);
    return text;
}

}  // namespace

std::string pictures_folder_for(const char* xdg_config_home, const char* home, std::string& why) {
    const bool home_known = home && home[0] == '/';
    std::string config;
    if (xdg_config_home && xdg_config_home[0] == '/')
        config = xdg_config_home;
    else if (home_known)
        config = std::string(home) + "/.config";
    std::string pictures;
    if (!config.empty())
        pictures = user_dir_in(read_dirs_file(config + "/user-dirs.dirs"), "XDG_PICTURES_DIR",
                               home_known ? home : "");
    if (pictures.empty() && home_known) pictures = std::string(home) + "/Pictures";
    if (pictures.empty()) {
        why = "no pictures folder: HOME is not an absolute path";
        return "";
    }
    return (pictures == "/" ? "" : pictures) + "/porssipeli";
}

std::string pictures_folder(std::string& why) {
    return pictures_folder_for(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), why);
}

bool make_pictures_folder(const std::string& folder, std::string& why) {
    return make_private_folder(folder, "set XDG_PICTURES_DIR to a folder of your own", why);
}
