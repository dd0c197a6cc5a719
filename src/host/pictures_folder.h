// Where the window's screenshots (F12) go: a porssipeli folder in the user's pictures folder. On
// POSIX systems that is XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (by default
// ~/.config/user-dirs.dirs; see user_dirs.h), else ~/Pictures; on Windows the Pictures known
// folder. The folder is made when missing and checked as a private folder is (private_folder.h).
#pragma once

#include <string>

// The folder for these values of XDG_CONFIG_HOME and HOME (either may be null; a relative
// XDG_CONFIG_HOME is ignored, as XDG asks), with the user-dirs.dirs file read from there. Empty,
// with the reason in why, when no absolute path can be had.
std::string pictures_folder_for(const char* xdg_config_home, const char* home, std::string& why);
// The folder of this user.
std::string pictures_folder(std::string& why);
// Makes the folder (with its missing parents) and checks it; false with the reason in why.
bool make_pictures_folder(const std::string& folder, std::string& why);
