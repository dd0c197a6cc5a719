/*
 * Looks up one folder name in shell-like text without touching the file system. user_dir_in cuts
 * the text into lines, and user_dir_of parses each one strictly: name, equals sign, value, then
 * nothing but a comment. A line that fails any step is passed by and leaves an earlier find
 * standing, so the last valid line wins.
 */
#include "host/user_dirs.h"

#include <optional>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

// The folder one line gives for `name`, if it gives one.
std::optional<std::string> user_dir_of(std::string_view line, std::string_view name,
                                       std::string_view home) {
    line = skip_blanks(line);
    if (line.substr(0, name.size()) != name) return std::nullopt;
    line = skip_blanks(line.substr(name.size()));
    // This also turns away a longer name that merely begins with the one sought: looking for AB in
    // "ABC=/x" leaves "C=/x".
    if (line.empty() || line.front() != '=') return std::nullopt;
    line = skip_blanks(line.substr(1));
    // The value, quoted or up to a blank or a comment, a backslash keeping the character after it
    // as it is.
    const bool quoted = !line.empty() && line.front() == '"';
    if (quoted) line.remove_prefix(1);
    std::string value;
    bool closed = !quoted;
    while (!line.empty()) {
        const char c = line.front();
        if (!quoted && (is_blank(c) || c == '#')) break;
        line.remove_prefix(1);
        // A backslash at the very end of the line has no character to keep and is added itself.
        if (c == '\\' && !line.empty()) {
            value += line.front();
            line.remove_prefix(1);
        } else if (quoted && c == '"') {
            closed = true;
            break;
        } else {
            value += c;
        }
    }
    // Nothing but blanks or a comment after the closing quote.
    line = skip_blanks(line);
    // Rejects a quote that is never closed, and text after the value: an unquoted /a /b stops at
    // the blank and fails on "/b".
    if (!closed || (!line.empty() && line.front() != '#')) return std::nullopt;
    std::string dir;
    constexpr std::string_view kHome = "$HOME/";
    if (value.compare(0, kHome.size(), kHome) == 0) {
        if (home.empty() || home.front() != '/') return std::nullopt;
        dir = std::string(home) + "/" + value.substr(kHome.size());
    } else if (!value.empty() && value.front() == '/') {
        dir = value;
    } else {
        return std::nullopt;
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The root keeps its slash: "/" stays "/", while "/a//" has become "/a".
    return dir;
}

}  // namespace

std::string user_dir_in(std::string_view text, std::string_view name, std::string_view home) {
    std::string found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::optional<std::string> dir = user_dir_of(line, name, home)) found = std::move(*dir);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return found;
}
