// What the player chose for the window, kept between starts in one small text file: the
// picture's way, fullscreen, the window's size and the language. On POSIX systems it is
// $XDG_CONFIG_HOME/porssipeli/settings (by default ~/.config/porssipeli/settings), on Windows
// %APPDATA%\porssipeli\settings. It is replaced whole, never written in part, and a file that is
// not one of ours is passed by: nothing in it ever stops a game or changes play.
//
// The text: lines of key=value, '#' lines and empty lines passed by, keys this version does not
// know passed by (a later version's); a line without '=' or a known key with a value it cannot
// have makes the whole file damaged.
//     picture=fill|whole   fullscreen=yes|no   window=WIDTHxHEIGHT   lang=NAME
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The settings; a value unset is the program's default.
struct Settings {
    std::optional<bool> fill;  // the picture fills the window, rather than whole pixels only
    std::optional<bool> fullscreen;
    std::optional<WindowSize> window;  // the window's size out of fullscreen
    std::string lang;                  // the language last chosen with F9: "en" or "fi"
    bool operator==(const Settings&) const = default;
};

// The largest file that can be ours, and the largest window side kept.
inline constexpr size_t kMaxSettingsBytes = 4096;
inline constexpr int kMaxWindowSide = 16384;

// The settings in text; false, with what is wrong in why (which line), when it is damaged.
bool parse_settings(std::string_view text, Settings& settings, std::string& why);
// The text of the settings, which parse_settings reads back as they are.
std::string settings_text(const Settings& settings);

// The file for these values of XDG_CONFIG_HOME and HOME (either may be null; a relative
// XDG_CONFIG_HOME is ignored, as XDG asks). Empty when neither gives an absolute path.
std::string settings_file_for(const char* xdg_config_home, const char* home);
// This user's file; empty when there is none.
std::string settings_file();

// What became of reading the file.
enum class SettingsRead { read, missing, damaged };
// Reads the file at path: its settings, or the defaults with the one line that tells why in why
// (damaged: a file that cannot be read, is too long or is not ours).
SettingsRead read_settings(const std::string& path, Settings& settings, std::string& why);
// Writes the settings whole over the file, its folder made when missing (mode 0700); false with
// the reason in why.
bool write_settings(const std::string& path, const Settings& settings, std::string& why);

// What each system's file gives the rules above: the characters that end a folder's name in a
// path, and the advice that ends the words for a folder of another user's.
const char* settings_separators();
const char* settings_elsewhere();
