/*
 * Parses key scripts and records, fed in pieces of any size, into a seed and a list of keys by
 * pass. feed settles the encoding from the first two bytes; UTF-16 is turned into UTF-8, so both
 * encodings end in feed_utf8, which cuts the text into lines for line to parse. Unfinished
 * characters wait in undecoded_ and unfinished lines in partial_ between calls. The first error
 * stops the parsing, and finish, to be called once after the last piece, settles what still waits
 * and moves the result out.
 */
#include "run/keyscript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>

#include "host/bounded_read.h"
#include "host/quoting.h"

namespace {

// Takes decimal digits only, so an empty text, a sign or a space is refused. A number too large
// for T is refused as well, not wrapped.
template <typename T>
bool parse_number(std::string_view s, T& value) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// The words are views into line and are good only as long as its text is.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

KeyScriptResult unreadable(const std::string& path, const std::string& why) {
    KeyScriptResult r;
    r.error = printable(path) + ": cannot read the key script: " + why;
    return r;
}

}  // namespace

// Names are tried before numbers. An extended key may have code 0 ("ext:0"), while a plain number
// must be 1 to 255.
std::optional<Key> parse_key_name(std::string_view name) {
    if (const std::optional<Key> named = key_of_script_name(name)) return named;
    if (name.substr(0, 4) == "ext:") {
        unsigned code = 0;
        if (parse_number(name.substr(4), code) && code <= 255)
            return extended_key(static_cast<uint8_t>(code));
        return std::nullopt;
    }
    unsigned code = 0;
    if (parse_number(name, code) && code >= 1 && code <= 255)
        return plain_key(static_cast<uint8_t>(code));
    return std::nullopt;
}

// Writes the forms parse_key_name reads: the key's name where it has one, else "ext:72" for an
// extended key or "72" for a plain one.
KeyText key_text(Key key) {
    KeyText t;
    if (const char* name = key_script_name(key))
        std::snprintf(t.text, sizeof t.text, "%s", name);
    else
        std::snprintf(t.text, sizeof t.text, key.extended ? "ext:%u" : "%u",
                      static_cast<unsigned>(key.code));
    return t;
}

KeyScriptParser::KeyScriptParser(std::string_view file_name, Kind kind)
    : file_name_(printable(file_name)), kind_(kind) {}

bool KeyScriptParser::feed(std::string_view chunk) {
    // Once an error is set, later pieces are refused, so the first error is the one reported.
    if (!result_.error.empty()) return false;
    if (encoding_ == Encoding::unknown) {
        // The first two bytes tell: FF FE or FE FF is UTF-16's byte-order mark.
        const size_t take = std::min(chunk.size(), 2 - undecoded_.size());
        undecoded_.append(chunk.substr(0, take));
        chunk.remove_prefix(take);
        if (undecoded_.size() < 2) return true;  // (finish() takes a text of one byte)
        // Without a byte-order mark these two bytes are text and must be parsed ahead of the rest.
        // Fed "s" and then "eed 7\n", the parser holds "s", passes on "se", then "ed 7\n".
        const std::string head = std::move(undecoded_);
        undecoded_.clear();
        if (head == "\xFF\xFE" || head == "\xFE\xFF") {
            encoding_ = head[0] == '\xFF' ? Encoding::utf16le : Encoding::utf16be;
            result_.utf16 = true;
        } else {
            encoding_ = Encoding::utf8;
            if (!feed_utf8(head)) return false;
        }
    }
    return encoding_ == Encoding::utf8 ? feed_utf8(chunk) : feed_utf16(chunk);
}

bool KeyScriptParser::feed_utf16(std::string_view chunk) {
    decoded_.clear();
    // Joins two bytes in the text's byte order: 73 00 in little-endian and 00 73 in big-endian are
    // both 0x73, "s".
    const auto unit_at = [this](unsigned char a, unsigned char b) {
        return static_cast<uint32_t>(encoding_ == Encoding::utf16le ? (b << 8) | a : (a << 8) | b);
    };
    const auto put = [this](uint32_t code) {
        if (code < 0x80) {
            decoded_ += static_cast<char>(code);
        } else if (code < 0x800) {
            decoded_ += static_cast<char>(0xC0 | (code >> 6));
            decoded_ += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            decoded_ += static_cast<char>(0xE0 | (code >> 12));
            decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded_ += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            decoded_ += static_cast<char>(0xF0 | (code >> 18));
            decoded_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded_ += static_cast<char>(0x80 | (code & 0x3F));
        }
    };
    // undecoded_ holds a half unit, or a high surrogate's two bytes waiting for the low one.
    std::string_view rest = chunk;
    while (!rest.empty()) {
        undecoded_ += rest[0];
        rest.remove_prefix(1);
        if (undecoded_.size() % 2 != 0) continue;
        const auto byte = [this](size_t i) { return static_cast<unsigned char>(undecoded_[i]); };
        const uint32_t first = unit_at(byte(0), byte(1));
        // A high surrogate says nothing alone: its two bytes stay until the next unit makes four,
        // even if that comes in a later piece.
        if (undecoded_.size() == 2 && first >= 0xD800 && first <= 0xDBFF) continue;
        if (undecoded_.size() == 4) {
            const uint32_t second = unit_at(byte(2), byte(3));
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                put(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                undecoded_.clear();
                continue;
            }
            put(0xFFFD);  // a high surrogate alone; the unit after it is read on its own
            undecoded_.erase(0, 2);
            // The second unit is itself a high surrogate and stays to wait for its own partner:
            // D83D D83D DE00 gives U+FFFD, then U+1F600.
            if (second >= 0xD800 && second <= 0xDBFF) continue;
            put(second >= 0xDC00 && second <= 0xDFFF ? 0xFFFD : second);
            undecoded_.clear();
            continue;
        }
        // A low surrogate with no high one before it becomes U+FFFD.
        put(first >= 0xDC00 && first <= 0xDFFF ? 0xFFFD : first);
        undecoded_.clear();
    }
    return feed_utf8(decoded_);
}

bool KeyScriptParser::feed_utf8(std::string_view chunk) {
    bool too_long = false;
    // The limit counts UTF-8 bytes, after any decoding. The part that fits is still parsed, so an
    // error in its lines is reported rather than the length.
    if (chunk.size() > kMaxKeyScriptBytes - bytes_) {
        chunk = chunk.substr(0, kMaxKeyScriptBytes - bytes_);
        too_long = true;
    }
    bytes_ += chunk.size();
    while (!chunk.empty()) {
        const size_t end = chunk.find('\n');
        const std::string_view piece = chunk.substr(0, end);
        // Checked before anything is appended, so partial_ never grows past the limit however long
        // a line without an end runs on.
        if (partial_.size() + piece.size() > kMaxKeyScriptLine)
            return fail(line_number_ + 1,
                        "a line longer than " + std::to_string(kMaxKeyScriptLine) + " bytes");
        if (end == std::string_view::npos) {
            partial_.append(piece);
            break;
        }
        chunk.remove_prefix(end + 1);
        bool ok = true;
        // A line that lies whole in this piece is parsed in place; only one begun in an earlier
        // piece is put together in partial_.
        if (partial_.empty()) {
            ok = line(piece);
        } else {
            partial_.append(piece);
            ok = line(partial_);
            partial_.clear();
        }
        if (!ok) return false;
    }
    if (too_long)
        return fail(line_number_ + 1, "the key script is longer than " +
                                          std::to_string(kMaxKeyScriptBytes >> 20) + " MB");
    return true;
}

KeyScriptResult KeyScriptParser::finish() {
    // A text of one byte, or a UTF-16 text that ends in half a character.
    if (result_.error.empty() && encoding_ == Encoding::unknown && !undecoded_.empty()) {
        encoding_ = Encoding::utf8;
        const std::string head = std::move(undecoded_);
        undecoded_.clear();
        feed_utf8(head);
    } else if (result_.error.empty() && !undecoded_.empty()) {
        feed_utf8("\xEF\xBF\xBD");  // U+FFFD, as for any broken character
        undecoded_.clear();
    }
    // A script's last line counts without a line end. In a record such a line may be half written,
    // so it is left out: "seed 7\n12 65\n15" gives 2 lines and 13 bytes, the end of the last whole
    // line.
    if (result_.error.empty() && !partial_.empty() && kind_ == kScript) line(partial_);
    if (kind_ == kRecord) {
        result_.lines = line_number_;
        result_.bytes = line_start_;
    }
    result_.ok = result_.error.empty();
    return std::move(result_);
}

bool KeyScriptParser::fail(int line_number, const std::string& what) {
    result_.error = file_name_ + ":" + std::to_string(line_number) + ": " + what;
    return false;
}

bool KeyScriptParser::line(std::string_view line) {
    ++line_number_;
    // Offsets are taken before the byte-order mark and the "\r" are stripped, and the 1 added is
    // for the "\n", so start and size cover the whole line as it was fed.
    const uint64_t start = line_start_;
    line_start_ += line.size() + 1;
    if (line_number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The program's own comments count in a script too: a record watched is read as a script.
    if (line.substr(0, 2) == "# ") program_comment(line, start);
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = split_words(line);
    // Blank lines and lines with only a comment are accepted; they still count in the line
    // numbers.
    if (words.empty()) return true;
    KeyScript& script = result_.script;
    if (words.size() != 2) return fail(line_number_, "expected 'PASS KEY' or 'seed N'");
    if (words[0] == "seed") {
        if (script.seed) return fail(line_number_, "a second seed line");
        if (!script.events.empty())
            return fail(line_number_, "the seed line must come before the first key");
        unsigned seed = 0;
        if (!parse_number(words[1], seed) || seed > 65535)
            return fail(line_number_, "the seed must be 0..65535");
        script.seed = static_cast<uint16_t>(seed);
        return true;
    }
    uint64_t pass = 0;
    if (!parse_number(words[0], pass))
        return fail(line_number_, "the pass must be a whole number of 64 bits");
    // Equal passes are allowed, so several keys may share one pass.
    if (!script.events.empty() && pass < script.events.back().pass)
        return fail(line_number_, "passes must not decrease");
    const std::optional<Key> key = parse_key_name(words[1]);
    if (!key) return fail(line_number_, "unknown key " + quote_token(words[1]));
    script.events.push_back({pass, *key});
    // One place is added for each event, so in a record places and script.events share their
    // indexes.
    if (kind_ == kRecord) result_.places.push_back({line_number_, start, line_start_ - start});
    return true;
}

// Marks and summaries replace earlier ones, so the last in the text stands. The scripted and live
// comments must match the whole line. A comment that fits none of these, or a mark without a
// proper number, is passed over without an error.
void KeyScriptParser::program_comment(std::string_view line, uint64_t start) {
    uint64_t pass = 0;
    if (line.substr(0, kMarkComment.size()) == kMarkComment &&
        parse_number(line.substr(kMarkComment.size()), pass)) {
        result_.last_mark = pass;
        result_.last_mark_offset = start;
    } else if (line == kScriptedComment) {
        result_.scripted = true;
    } else if (line == kLiveComment) {
        result_.live = true;
    } else if (line.substr(0, kSummaryComment.size()) == kSummaryComment) {
        result_.last_summary.assign(line.substr(kSummaryComment.size()));
    }
}

KeyScriptResult parse_key_script(std::string_view text, std::string_view file_name,
                                 KeyScriptParser::Kind kind) {
    KeyScriptParser parser(file_name, kind);
    // The returned bool can be dropped here, as finish reports the same error in its result.
    parser.feed(text);
    return parser.finish();
}

KeyScriptResult read_key_script(const std::string& path) {
    KeyScriptParser parser(path);
    std::string why;
    // A failed read gives a result with only the error, and the keys parsed up to then are
    // dropped.
    if (!read_bounded(
            path, [&](std::string_view piece) { return parser.feed(piece); }, why))
        return unreadable(path, why);
    return parser.finish();
}
