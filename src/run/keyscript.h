// Key scripts: scripted key input for replays and tests ("PASS KEY" per line). A script is read
// with bounds: more than kMaxKeyScriptBytes in all, or a line longer than kMaxKeyScriptLine, is
// malformed and reported at its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bounded_read.h"
#include "platform/keyboard.h"

struct KeyEvent {
    uint64_t pass = 0;  // tick-loop passes since play began
    Key key;
};

struct KeyScript {
    std::optional<uint16_t> seed;
    std::vector<KeyEvent> events;
};

// Where a key stands in its script: its line (from 1), the byte its line begins at and the line's
// bytes, its end included.
struct KeyPlace {
    int line = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The comment lines the program writes into a record of its own ("# " and a lower-case word);
// any other comment is passed by.
inline constexpr std::string_view kMarkComment = "# at ";  // then the last pass played
inline constexpr std::string_view kScriptedComment = "# keys from a script";
inline constexpr std::string_view kLiveComment = "# live keys";
inline constexpr std::string_view kSummaryComment =
    "# summary ";  // then its fields (game_summary.h)

struct KeyScriptResult {
    bool ok = false;
    KeyScript script;
    std::string error;  // "FILE:LINE: what is wrong" (or "FILE: why" when unreadable) when not ok
    // For a record (KeyScriptParser::kRecord): the place of each key, the whole lines read and
    // their bytes.
    std::vector<KeyPlace> places;
    int lines = 0;
    uint64_t bytes = 0;
    // The comments of the program's (in a script too): the last progress mark (its pass and where
    // its line begins), and whether its first keys came from a script and live keys followed.
    std::optional<uint64_t> last_mark;
    uint64_t last_mark_offset = 0;
    bool scripted = false;
    bool live = false;
    std::string last_summary;  // the fields of the last summary line, empty when there is none
    // The text began with a UTF-16 byte-order mark (what Windows PowerShell 5.1's > writes): it
    // was read as the same text in UTF-8, and the places above are places in that text.
    bool utf16 = false;
};

inline constexpr size_t kMaxKeyScriptBytes = kMaxInputBytes;
inline constexpr size_t kMaxKeyScriptLine = 4096;

// A script taken in pieces as they come (a pipe may give a byte at a time) and parsed a line at
// a time; it holds at most one line of the text.
class KeyScriptParser {
  public:
    // A record of a game is read as a script with two differences: a last line without its line
    // end was cut short and is left out (a cut "seed 4242" must not become "seed 42"), and the
    // place of every key is kept.
    enum Kind { kScript, kRecord };
    explicit KeyScriptParser(std::string_view file_name, Kind kind = kScript);
    // False once the script is found malformed; later pieces are ignored. A text that begins with
    // a UTF-16 byte-order mark (either order) is taken as the same text in UTF-8.
    bool feed(std::string_view chunk);
    // The script, or the first error; the last line may lack its line end.
    KeyScriptResult finish();

  private:
    enum class Encoding { unknown, utf8, utf16le, utf16be };
    // The text's UTF-8 lines, however they came.
    bool feed_utf8(std::string_view chunk);
    bool feed_utf16(std::string_view chunk);
    bool line(std::string_view line);
    void program_comment(std::string_view line, uint64_t start);
    bool fail(int line_number, const std::string& what);

    std::string file_name_;
    Kind kind_;
    std::string partial_;
    Encoding encoding_ = Encoding::unknown;
    std::string undecoded_;  // the first byte, or a UTF-16 text's half unit or lone high surrogate
    std::string decoded_;    // a UTF-16 piece in UTF-8
    size_t bytes_ = 0;
    uint64_t line_start_ = 0;  // where the line being read begins
    int line_number_ = 0;
    KeyScriptResult result_;
};

KeyScriptResult parse_key_script(std::string_view text, std::string_view file_name,
                                 KeyScriptParser::Kind kind = KeyScriptParser::kScript);
// Reads the file through the bounded reader (a pipe or FIFO too), holding one line of it at a
// time; a directory is refused.
KeyScriptResult read_key_script(const std::string& path);

// A key as a script writes it: its name where it has one (esc, up, ...), else its decimal code,
// or ext:N for an extended key. Allocates nothing.
struct KeyText {
    char text[8]{};  // the longest is "ext:255"
    const char* c_str() const { return text; }
};
KeyText key_text(Key key);
// Reads a key as a script writes it; nothing when it is not a key.
std::optional<Key> parse_key_name(std::string_view name);
