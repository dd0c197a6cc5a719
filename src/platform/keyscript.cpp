/*
 * Turns key script text into key events and writes keys back in the same format. Parsing goes line
 * by line: the first word is a pass number or "seed", the second a key or the seed's value, and
 * the first bad line ends it with an error that names its place. The recorder opens either an
 * emptied file or an existing one to go on in, then takes keys until it is closed. Both directions
 * share one table of names, so a recorded named key parses back to the same key.
 */
#include "platform/keyscript.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

constexpr std::array<NamedKey, 12> kNames = {{
    {"esc", {false, 27}},
    {"plus", {false, '+'}},
    {"minus", {false, '-'}},
    {"up", {true, 72}},
    {"down", {true, 80}},
    {"left", {true, 75}},
    {"right", {true, 77}},
    {"k", {false, 'k'}},
    {"e", {false, 'e'}},
    {"q", {false, 'q'}},
    {"space", {false, ' '}},
    {"enter", {false, 13}},
}};

// Digits only, so a sign is refused; a number too large for T is refused instead of wrapping,
// because from_chars then reports an error.
template <typename T>
bool parse_number(std::string_view s, T& value) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// The words are views into the line, so they last only as long as the script text.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Trailing blanks leave j equal to i and add no empty word.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

}  // namespace

std::optional<Key> parse_key_name(std::string_view name) {
    for (const NamedKey& n : kNames)
        if (name == n.name) return n.key;
    if (name.substr(0, 4) == "ext:") {
        unsigned code = 0;
        if (parse_number(name.substr(4), code) && code <= 255)
            return Key{true, static_cast<uint8_t>(code)};
        return std::nullopt;
    }
    // A bare number is a code, not a character: 5 is code 5, while the digit key 5 is 53. Zero is
    // refused, since getch returns 0 to announce an extended key.
    unsigned code = 0;
    if (parse_number(name, code) && code >= 1 && code <= 255)
        return Key{false, static_cast<uint8_t>(code)};
    return std::nullopt;
}

// The table is tried first, so {true, 72} gives up, while {true, 59} gives ext:59.
std::string key_name(Key key) {
    for (const NamedKey& n : kNames)
        if (n.key == key) return n.name;
    return key.extended ? "ext:" + std::to_string(key.code) : std::to_string(key.code);
}

KeyScriptResult parse_key_script(std::string_view text, std::string_view file_name) {
    KeyScriptResult result;
    // A UTF-8 byte order mark would otherwise stick to the first word and spoil it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line_number = 0;
    const auto fail = [&](const std::string& what) {
        result.ok = false;
        result.error = std::string(file_name) + ":" + std::to_string(line_number) + ": " + what;
        return result;
    };
    while (!text.empty()) {
        ++line_number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline, find gives npos: line has then taken the whole rest, and text
        // becomes empty so that the loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A # cuts the line even inside a word, so the # key has to be written as its code, 35.
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = split_words(line);
        if (words.empty()) continue;
        if (words.size() != 2) return fail("expected 'PASS KEY' or 'seed N'");
        if (words[0] == "seed") {
            if (result.script.seed) return fail("a second seed line");
            if (!result.script.events.empty())
                return fail("the seed line must come before the first key");
            unsigned seed = 0;
            if (!parse_number(words[1], seed) || seed > 65535)
                return fail("the seed must be 0..65535");
            result.script.seed = static_cast<uint16_t>(seed);
            continue;
        }
        uint64_t pass = 0;
        if (!parse_number(words[0], pass))
            return fail("the pass must be a whole number of 64 bits");
        // Equal passes are accepted, so several keys can share one pass: 7 after 7 is fine, 6
        // after 7 is not.
        if (!result.script.events.empty() && pass < result.script.events.back().pass)
            return fail("passes must not decrease");
        const std::optional<Key> key = parse_key_name(words[1]);
        if (!key) return fail("unknown key '" + std::string(words[1]) + "'");
        result.script.events.push_back({pass, *key});
    }
    result.ok = true;
    return result;
}

KeyScriptResult read_key_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        KeyScriptResult r;
        r.error = path + ": cannot read the key script";
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        KeyScriptResult r;
        r.error = path + ": cannot read the key script";
        return r;
    }
    // The temporary string lasts until the parse returns, and the result holds copies, so no view
    // into it remains.
    return parse_key_script(text.str(), path);
}

// Closing comes before buffer_ is destroyed, since the stream uses that memory until fclose.
KeyRecorder::~KeyRecorder() { close(); }

bool KeyRecorder::lock() {
    // Only a lock held elsewhere counts as locked; a flock that fails for another reason lets the
    // recording go on.
    locked_ = flock(fileno(file_), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return !locked_;
}

bool KeyRecorder::open(const std::string& path, uint16_t seed) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    lock();  // a record named on the command line is written whatever else holds it
    buffer_.resize(1 << 16);
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
    failed_ = std::fprintf(file_, "seed %u\n", static_cast<unsigned>(seed)) < 0;
    new_lines_ = true;
    return true;
}

bool KeyRecorder::open_to_continue(const std::string& path, uint64_t keep_bytes) {
    close();
    // Without O_CREAT or O_TRUNC the record must already exist, and its bytes stay as they are
    // until the first write.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    file_ = fdopen(fd, "w");  // "w" on a descriptor cuts nothing
    if (!file_) {
        ::close(fd);
        return false;
    }
    if (!lock()) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    buffer_.resize(1 << 16);
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
    failed_ = false;
    new_lines_ = false;
    cut_at_ = keep_bytes;
    return true;
}

void KeyRecorder::cut_to_kept() {
    // The record's dropped tail (its final Esc, a line cut short) goes only now: a replay that
    // never went live leaves the file as it was.
    failed_ |= ftruncate(fileno(file_), static_cast<off_t>(*cut_at_)) != 0 ||
               std::fseek(file_, 0, SEEK_END) != 0;
    cut_at_.reset();
}

void KeyRecorder::write(uint64_t pass, Key key) {
    if (!file_) return;
    if (cut_at_) cut_to_kept();
    new_lines_ = true;
    // The names are short static strings or small numbers: format without allocating.
    for (const NamedKey& n : kNames) {
        if (n.key == key) {
            failed_ |=
                std::fprintf(file_, "%llu %s\n", static_cast<unsigned long long>(pass), n.name) < 0;
            return;
        }
    }
    failed_ |=
        std::fprintf(file_, key.extended ? "%llu ext:%u\n" : "%llu %u\n",
                     static_cast<unsigned long long>(pass), static_cast<unsigned>(key.code)) < 0;
}

void KeyRecorder::flush() {
    if (!file_ || !new_lines_) return;
    failed_ |= std::fflush(file_) != 0;
    new_lines_ = false;
}

bool KeyRecorder::close() {
    if (!file_) return !failed_;
    // fclose runs even when the flush failed, so the descriptor and its lock are released either
    // way.
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;  // the lock goes with the descriptor
    file_ = nullptr;
    cut_at_.reset();
    new_lines_ = false;
    return flushed && closed && !failed_;
}
