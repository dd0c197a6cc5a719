// The settings file's text and its reading and writing, the same on every system.
#include "host/settings_file.h"

#include "host/bounded_read.h"
#include "host/output_file.h"
#include "host/private_folder.h"
#include "host/quoting.h"
#include "host/state_folder.h"

namespace {

constexpr std::string_view kHeader = "# porssipeli: the window as it was last left\n";

// Only the exact lower-case words pass; on any other value out keeps what it held and the caller
// reports the line as damaged.
bool yes_no(std::string_view value, std::optional<bool>& out) {
    if (value != "yes" && value != "no") return false;
    out = value == "yes";
    return true;
}

// A whole number of one to five digits, 1 to kMaxWindowSide.
bool side(std::string_view text, int& out) {
    // The length is checked before the digits so that n stays at most 99999 and cannot overflow.
    // Leading zeros pass: "00640" gives 640.
    if (text.empty() || text.size() > 5) return false;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // out is written even when the range check then fails, as for 0 or 16385, so a caller must use
    // it only after a true result.
    out = n;
    return n >= 1 && n <= kMaxWindowSide;
}

bool window_size(std::string_view value, std::optional<WindowSize>& out) {
    // The first 'x' parts the sides: "1280x720" gives w 1280 and h 720. A second 'x' lands in the
    // height and is refused as no digit, and "x720" or "1280x" fails because side refuses an empty
    // text.
    const size_t x = value.find('x');
    WindowSize size;
    if (x == std::string_view::npos || !side(value.substr(0, x), size.w) ||
        !side(value.substr(x + 1), size.h))
        return false;
    out = size;
    return true;
}

// A language's name: a few letters, digits, '-' or '_'.
bool language(std::string_view value, std::string& out) {
    // An empty name is refused because an empty lang in Settings means that none was chosen.
    if (value.empty() || value.size() > 16) return false;
    for (const char c : value) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fits) return false;
    }
    out = value;
    return true;
}

// One key=value line into settings; false when it cannot be one of ours.
bool take_line(std::string_view line, Settings& settings) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    // The first '=' ends the key, and nothing is trimmed: "fullscreen = yes" has the key
    // "fullscreen " with a space, which counts as an unknown key and is passed by.
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "picture") {
        if (value != "fill" && value != "whole") return false;
        settings.fill = value == "fill";
        return true;
    }
    if (key == "fullscreen") return yes_no(value, settings.fullscreen);
    if (key == "window") return window_size(value, settings.window);
    if (key == "lang") return language(value, settings.lang);
    for (const char c : key) {
        // Where char is signed, a byte from 0x80 up would be negative and look like a control
        // character; the cast lets keys with such bytes through.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return !key.empty();  // a later version's key
}

}  // namespace

// The lines are gathered in a local Settings and copied out only at the end, so a damaged text
// leaves the caller's settings untouched; read_settings relies on this to hand back the defaults.
// When a key comes twice, the later line wins.
bool parse_settings(std::string_view text, Settings& settings, std::string& why) {
    Settings read;
    if (text.size() > kMaxSettingsBytes) {
        why = "longer than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return false;
    }
    int number = 0;
    while (!text.empty()) {
        // Comments and empty lines are counted too, so the number in why is the line's place in
        // the file.
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // On a last line without '\n', end is npos and end + 1 would wrap to 0, giving the same
        // text again without end; the test empties text instead.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // This comes before the empty test, so a line holding only '\r' counts as empty, and
        // "picture=fill\r" still gives the value "fill".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on Windows
        if (line.empty() || line.front() == '#') continue;
        if (!take_line(line, read)) {
            why = "line " + std::to_string(number) + " is " + quote_token(std::string(line));
            return false;
        }
    }
    settings = read;
    return true;
}

// Only values that are set get a line, so an unset one stays the program's default at the next
// start. Keys that parse_settings passed by are not held in Settings, so writing the file again
// drops them.
std::string settings_text(const Settings& settings) {
    std::string text(kHeader);
    if (settings.fill) text += std::string("picture=") + (*settings.fill ? "fill" : "whole") + "\n";
    if (settings.fullscreen)
        text += std::string("fullscreen=") + (*settings.fullscreen ? "yes" : "no") + "\n";
    if (settings.window)
        text += "window=" + std::to_string(settings.window->w) + "x" +
                std::to_string(settings.window->h) + "\n";
    if (!settings.lang.empty()) text += "lang=" + settings.lang + "\n";
    return text;
}

SettingsRead read_settings(const std::string& path, Settings& settings, std::string& why) {
    // The reset comes first, so every return but a successful read leaves the defaults.
    settings = Settings{};
    if (path.empty()) return SettingsRead::missing;
    const FileFacts facts = system_output_calls().look(path);
    if (facts.state == FileFacts::State::missing) return SettingsRead::missing;
    const std::string told = "settings file " + quote_token(path) + " passed by (";
    std::string text;
    std::string error;
    const bool read = !facts.directory && read_bounded(
                                              path,
                                              [&](std::string_view piece) {
                                                  // The piece is added before the size is compared, so
                                                  // text can pass the limit by part of a piece; false
                                                  // then refuses the file.
                                                  text += piece;
                                                  return text.size() <= kMaxSettingsBytes;
                                              },
                                              error);
    if (!read) {
        // For a folder read_bounded is not called and error stays empty, so the reason is given
        // here.
        why = told + (facts.directory ? "a folder" : error) + "); using the defaults";
        return SettingsRead::damaged;
    }
    if (!parse_settings(text, settings, error)) {
        why = told + error + "); using the defaults";
        return SettingsRead::damaged;
    }
    return SettingsRead::read;
}

bool write_settings(const std::string& path, const Settings& settings, std::string& why) {
    // Cutting at the last separator leaves the folder: "/a/porssipeli/settings" gives
    // "/a/porssipeli". A bare name has no folder to make and is refused below.
    const size_t slash = path.find_last_of(settings_separators());
    if (path.empty() || slash == std::string::npos) {
        why = "no settings folder";
        return false;
    }
    // The folder must exist first, since replace_private_file creates its new file beside path.
    if (!make_private_folder(path.substr(0, slash), settings_elsewhere(), why)) return false;
    return replace_private_file(path, settings_text(settings), why);
}

std::string settings_file_for(const char* xdg_config_home, const char* home) {
    if (xdg_config_home && xdg_config_home[0] == '/')
        return std::string(xdg_config_home) + "/porssipeli/settings";
    if (home && home[0] == '/') return std::string(home) + "/.config/porssipeli/settings";
    return "";
}
