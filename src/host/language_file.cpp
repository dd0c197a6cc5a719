/*
 * Works out the config folder and reads or replaces the small language file in it. An empty folder
 * name means there is none: reading then gives nothing, and keeping fails with a reason. Reading
 * takes only a short run of lowercase letters, so a damaged file counts as no choice kept.
 */
#include "host/language_file.h"

#include "host/bounded_read.h"
#include "host/private_folder.h"
#include "host/state_folder.h"

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
constexpr const char* kElsewhere = "set XDG_CONFIG_HOME to a folder of your own";

// Null, empty and relative values all fail here, so that config_folder_for goes on to its next
// source.
bool absolute(const char* path) { return path && path[0] == '/'; }

std::string file_of(const std::string& folder) { return folder + kSeparator + "language"; }

}  // namespace

std::string config_folder_for(const char* xdg_config_home, const char* home) {
    if (absolute(xdg_config_home)) return std::string(xdg_config_home) + "/porssipeli";
    if (absolute(home)) return std::string(home) + "/.config/porssipeli";
    return "";
}

std::optional<std::string> read_kept_language(const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    std::string text;
    std::string why;
    // A few bytes are all the file holds; more is no file of ours.
    const bool read = read_bounded(
        file_of(folder),
        [&text](std::string_view piece) {
            text.append(piece);
            return text.size() <= 8;
        },
        why);
    // A taker that stops is no failure of the read, so the size is tested again: "fi\n" is 3 bytes
    // and passes, 9 bytes do not.
    if (!read || text.size() > 8) return std::nullopt;
    // One line end goes; a second one, or a '\r', fails the letter test below.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty() || text.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
        return std::nullopt;
    return text;
}

bool keep_language(const std::string& folder, std::string_view code, std::string& why) {
    if (folder.empty()) {
        why = "no config folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (!make_private_folder(folder, kElsewhere, why)) return false;
    return replace_private_file(file_of(folder), std::string(code) + "\n", why);
}
