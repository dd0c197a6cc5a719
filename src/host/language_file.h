// The language the player last chose in the window (F9), kept between starts in a small file of
// its own, config_folder()/language: "en" or "fi" on one line, replaced whole, never half
// written. The config folder is $XDG_CONFIG_HOME/porssipeli/ (by default ~/.config/porssipeli/),
// on Windows %LOCALAPPDATA%\porssipeli\ (beside the records).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The config folder for these values, as XDG has it (either may be null; a relative
// XDG_CONFIG_HOME is ignored); empty when neither gives an absolute path.
std::string config_folder_for(const char* xdg_config_home, const char* home);
// This user's config folder (on Windows the state folder).
std::string config_folder();

// The language code kept in the folder's file ("en", "fi"), if any: its one line, of at most a
// few letters; anything else is passed by as a damaged file.
std::optional<std::string> read_kept_language(const std::string& folder);
// Keeps the code in the folder's file (the folder made if missing); false with why.
bool keep_language(const std::string& folder, std::string_view code, std::string& why);
