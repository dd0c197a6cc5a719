/*
 * Turns a recorded game into a key script to replay, or into an error line that says why it cannot
 * be continued. find_game_to_continue settles the path, read_record_to_continue loads the bytes,
 * and parse_record_to_continue yields the events, the line number of each and the length of the
 * text to keep. After a replay that fell short, replay_refusal uses those line numbers to point at
 * the key concerned.
 */
#include "shell/continue_game.h"

#include <fstream>

#include "shell/game_records.h"

namespace {

// More than this is no record of a game (one of a year's keys in every pass is some 100 MB).
constexpr size_t kMaxRecordBytes = size_t{256} << 20;

// Drops a closing CR, a # comment and leading blanks: "  a b # c" becomes "a b ", its trailing
// blank kept. What is left non-empty, seed lines aside, counts as one event, so this must agree
// with parse_key_script on which lines are blank.
std::string_view trimmed_content(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, line.find('#'));
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

}  // namespace

ContinuedRecord parse_record_to_continue(std::string_view text, const std::string& name) {
    ContinuedRecord record;
    // Whole lines only: a last line without its end was cut short.
    const size_t last_end = text.rfind('\n');
    // "seed 1" and its newline followed by "ab" keeps the first 7 bytes; a text with no newline at
    // all keeps nothing.
    const std::string_view whole =
        last_end == std::string_view::npos ? std::string_view{} : text.substr(0, last_end + 1);
    KeyScriptResult parsed = parse_key_script(whole, name);
    if (!parsed.ok) {
        record.error = parsed.error;
        return record;
    }
    // Without its own seed the record would be replayed under another one, and the same keys would
    // play a different game.
    if (!parsed.script.seed) {
        record.error = name + ":1: no seed line: not the record of a game";
        return record;
    }
    // Where each key's line is and begins (the script parsed, so its lines are well formed).
    std::vector<size_t> event_starts;
    int line_number = 0;
    for (size_t start = 0; start < whole.size();) {
        // Always found, since whole is empty or ends in a newline.
        const size_t end = whole.find('\n', start);
        std::string_view line = whole.substr(start, end - start);
        // A byte order mark left in place would hide the word "seed" and make that line count as a
        // key.
        if (start == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        ++line_number;
        const std::string_view content = trimmed_content(line);
        if (!content.empty() && content.substr(0, 5) != "seed " &&
            content.substr(0, 5) != "seed\t") {
            record.event_lines.push_back(line_number);
            event_starts.push_back(start);
        }
        start = end + 1;
    }
    record.script = std::move(parsed.script);
    record.lines = line_number;
    record.keep_bytes = whole.size();
    std::vector<KeyEvent>& events = record.script.events;
    // A final Esc is taken off so that the replay does not end on it. If its line starts at byte
    // 7, keep_bytes becomes 7, which also leaves out whatever follows it. events and event_lines
    // shrink together, as one indexes the other.
    if (!events.empty() && events.back().key == kKeyEsc) {
        record.resume_pass = events.back().pass;
        record.keep_bytes = event_starts.back();
        events.pop_back();
        record.event_lines.pop_back();
    }
    record.ok = true;
    return record;
}

ContinuedRecord read_record_to_continue(const std::string& path) {
    ContinuedRecord record;
    // Binary, so that keep_bytes counts the file's own bytes, with no line ends translated.
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // Read a piece at a time, so that a file far too long is refused before it fills the memory.
    char piece[1 << 16];
    while (in) {
        in.read(piece, sizeof piece);
        // The last read usually falls short and fails the stream, yet its bytes count, so they are
        // appended before the loop tests it again.
        text.append(piece, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxRecordBytes) {
            record.error = path + ": too long for the record of a game";
            return record;
        }
    }
    // A file that did not open never enters the loop and has no end-of-file mark, so it is refused
    // here too.
    if (in.bad() || !in.eof()) {
        record.error = path + ": cannot read the record";
        return record;
    }
    return parse_record_to_continue(text, path);
}

std::string replay_refusal(const ContinuedRecord& record, const std::string& name,
                           const ReplayEnd& end) {
    // events_read is also the index of the first unread key: with 3 of 5 read, event_lines[3] is
    // the fourth key's line. Tested before the win, so a game won with keys left over is told as a
    // failed replay.
    if (end.events_read < record.script.events.size())
        return name + ":" + std::to_string(record.event_lines[end.events_read]) +
               ": the game ended before this key: the record does not replay (damaged, or from "
               "another version of the game)";
    // Days count from 0 in months of 30: day 45 gives 45 % 30 + 1 = 16 and 45 / 30 + 1 = 2, shown
    // as 16.2.
    if (end.won)
        return name + ": this game was won on " + std::to_string(end.day % 30 + 1) + "." +
               std::to_string(end.day / 30 + 1) + "." + std::to_string(end.year) +
               ": nothing to continue";
    return name + ":" + std::to_string(record.lines) +
           ": the record ends here, before play began: nothing to continue";
}

bool find_game_to_continue(const std::string& given_path, GameToContinue& game,
                           std::string& error) {
    // An empty path asks for the last unfinished game. The path and the record are filled in even
    // on some failures, so game is to be used only when true is returned.
    game.path = given_path;
    game.in_state_folder = given_path.empty();
    if (game.in_state_folder) {
        const std::string folder = state_folder();
        game.path = folder.empty() ? "" : last_unfinished_record(folder);
        if (game.path.empty()) {
            error = "no unfinished game to continue in " +
                    (folder.empty() ? std::string("the state folder (no HOME)") : folder);
            return false;
        }
    }
    game.record = read_record_to_continue(game.path);
    if (!game.record.ok) {
        error = game.record.error;
        return false;
    }
    return true;
}
