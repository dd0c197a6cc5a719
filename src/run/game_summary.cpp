/*
 * Turns a GameSummary into one text line and such a line's fields back into a GameSummary. The
 * writer fills the caller's buffer front to back, handing the winner's name to put_name, and keeps
 * two bytes back for the ending. The reader takes one NAME=VALUE off the front of its view per
 * turn and leaves the value to read_date, read_whole or read_name. No state is kept between calls,
 * and a failed parse gives back nothing rather than a half-filled summary.
 */
#include "run/game_summary.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "platform/cp437.h"
#include "run/keyscript.h"

namespace {

// Appends the name as a quoted UTF-8 text, control characters left out; stops short of end.
char* put_name(char* p, char* end, const char* name) {
    // Once p reaches end, further bytes are dropped, so the caller needs no check of its own; p is
    // moved on in place and returned at the close.
    const auto put = [&](char c) {
        if (p < end) *p++ = c;
    };
    put('"');
    for (; *name; ++name) {
        // The cast matters where char is signed: a code above 127 would otherwise arrive as a
        // negative number.
        const uint32_t cp = cp437_code_point(static_cast<unsigned char>(*name));
        if (cp < 0x20 || cp == 0x7F) continue;
        if (cp == '"' || cp == '\\') put('\\');
        if (cp < 0x80) {
            put(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // Two-byte UTF-8: U+00E4 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x24 = 0xA4. Three bytes
            // are the most needed, as code page 437 has no character above U+FFFF.
            put(static_cast<char>(0xC0 | (cp >> 6)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            put(static_cast<char>(0xE0 | (cp >> 12)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    put('"');
    return p;
}

// The number must fill the text: "12x" stops from_chars early and fails, as do an empty text and a
// value too large for T. A leading minus passes for a signed T, a plus or a space does not.
template <typename T>
bool read_whole(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "D.M.YYYY" as write_date writes it.
bool read_date(std::string_view text, Date& date) {
    const size_t first = text.find('.');
    // A missing first dot is passed on as npos, so one test below covers both dots and first + 1
    // is not computed from npos. For "12.3.2001" the dots are at 2 and 4, giving "12", "3" and
    // "2001"; a third dot would land in the year and fail there.
    const size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos) return false;
    return read_whole(text.substr(0, first), date.day) &&
           read_whole(text.substr(first + 1, second - first - 1), date.month) &&
           read_whole(text.substr(second + 1), date.year) && date.day >= 1 &&
           date.day <= kDaysPerMonth && date.month >= 1 && date.month <= kMonthsPerYear;
}

// A quoted UTF-8 name into code page 437; a character the code page lacks becomes '?'. False
// when the text is no quoted text or the name does not fit.
bool read_name(std::string_view quoted, std::array<char, kInvestorNameSize>& name) {
    size_t n = 0;
    for (size_t i = 0; i < quoted.size();) {
        // The backslash is skipped and the character after it taken as it stands; a backslash with
        // nothing after it is malformed.
        if (quoted[i] == '\\') {
            if (++i == quoted.size()) return false;
        }
        const uint32_t cp = utf8_next(quoted.data(), quoted.size(), i);
        if (cp < 0x20 || cp == 0x7F) continue;
        // Keeps one place for the closing zero, so a name holds at most kInvestorNameSize - 1
        // characters.
        if (n + 1 >= name.size()) return false;
        const int code = cp437_code(cp);
        name[n++] = code < 0 ? '?' : static_cast<char>(code);
    }
    name[n] = '\0';
    return true;
}

}  // namespace

size_t write_summary_line(const GameSummary& summary, char* out, size_t size) {
    if (size < kSummaryLineSize) return 0;
    char date[kDateTextSize];
    write_date(date, summary.date);
    int n = std::snprintf(out, size, "%.*sdate=%s wealth=%" PRId64 " place=%d",
                          static_cast<int>(kSummaryComment.size()), kSummaryComment.data(), date,
                          summary.wealth, summary.place);
    char* p = out + n;
    // put_name stops at end, so the '\n' and '\0' below fit even after a name that filled its
    // room. The returned length counts the '\n' but not the '\0'.
    char* const end = out + size - 2;  // room for the line end and the text's end
    if (summary.won) {
        const char field[] = " winner=";
        for (const char* c = field; *c && p < end; ++c) *p++ = *c;
        p = put_name(p, end, summary.winner.data());
    }
    *p++ = '\n';
    *p = '\0';
    return static_cast<size_t>(p - out);
}

std::optional<GameSummary> parse_summary_fields(std::string_view fields) {
    GameSummary summary;
    bool dated = false, rich = false, placed = false;
    while (!fields.empty()) {
        const size_t equals = fields.find('=');
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        const std::string_view name = fields.substr(0, equals);
        // A space here means a word without '=' or a doubled space: "foo wealth=5" would give the
        // name "foo wealth".
        if (name.find(' ') != std::string_view::npos) return std::nullopt;
        fields.remove_prefix(equals + 1);
        // The value: up to the next space, or a quoted text up to its closing quote.
        std::string_view value;
        bool quoted = false;
        if (!fields.empty() && fields[0] == '"') {
            size_t i = 1;
            while (i < fields.size() && fields[i] != '"') i += fields[i] == '\\' ? 2 : 1;
            // A backslash as the last character makes i jump past the size, hence >= and not ==.
            if (i >= fields.size()) return std::nullopt;
            value = fields.substr(1, i - 1);
            fields.remove_prefix(i + 1);
            quoted = true;
        } else {
            const size_t space = fields.find(' ');
            value = fields.substr(0, space);
            // The space itself stays in front, so that the check below handles bare and quoted
            // values alike; a quoted text followed directly by another character fails there.
            fields.remove_prefix(space == std::string_view::npos ? fields.size() : space);
        }
        if (!fields.empty()) {
            if (fields[0] != ' ') return std::nullopt;
            fields.remove_prefix(1);
        }
        // The flags are set anew at a repeated field, so the last one decides: a good date
        // followed by a bad one counts as no date. A winner that cannot be read ends the parse at
        // once, since no flag would tell of it.
        if (name == "date")
            dated = !quoted && read_date(value, summary.date);
        else if (name == "wealth")
            rich = !quoted && read_whole(value, summary.wealth);
        else if (name == "place")
            placed = !quoted && read_whole(value, summary.place) && summary.place >= 1 &&
                     summary.place <= kInvestors;
        else if (name == "winner") {
            if (!quoted || !read_name(value, summary.winner)) return std::nullopt;
            summary.won = true;
        }
    }
    if (!dated || !rich || !placed) return std::nullopt;
    return summary;
}
