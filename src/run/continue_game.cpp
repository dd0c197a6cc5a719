#include "run/continue_game.h"

#include "host/bounded_read.h"
#include "host/state_folder.h"

namespace {

// The record's script read, its final Esc dropped.
ContinuedRecord record_to_continue(KeyScriptResult parsed, const std::string& name) {
    ContinuedRecord record;
    if (!parsed.ok) {
        record.error = parsed.error;
        return record;
    }
    if (!parsed.script.seed) {
        record.error = name + ":1: no seed line: not the record of a game";
        return record;
    }
    record.script = std::move(parsed.script);
    record.lines = parsed.lines;
    record.keep_bytes = parsed.bytes;
    for (const KeyPlace& place : parsed.places) record.event_lines.push_back(place.line);
    std::vector<KeyEvent>& events = record.script.events;
    if (!events.empty() && events.back().key == kKeyEsc) {
        record.resume_pass = events.back().pass;
        record.keep_bytes = parsed.places.back().offset;
        events.pop_back();
        record.event_lines.pop_back();
    }
    record.ok = true;
    return record;
}

}  // namespace

ContinuedRecord parse_record_to_continue(std::string_view text, const std::string& name) {
    return record_to_continue(parse_key_script(text, name, KeyScriptParser::kRecord), name);
}

ContinuedRecord read_record_to_continue(const std::string& path) {
    KeyScriptParser parser(path, KeyScriptParser::kRecord);
    std::string why;
    if (!read_bounded(
            path, [&](std::string_view piece) { return parser.feed(piece); }, why)) {
        ContinuedRecord record;
        record.error = path + ": cannot read the record: " + why;
        return record;
    }
    return record_to_continue(parser.finish(), path);
}

std::string replay_refusal(const ContinuedRecord& record, const std::string& name,
                           const ReplayEnd& end) {
    if (end.events_read < record.script.events.size())
        return name + ":" + std::to_string(record.event_lines[end.events_read]) +
               ": the game ended before this key: the record does not replay (damaged, or from "
               "another version of the game)";
    if (end.won) return name + ": this game was won on " + end.date + ": nothing to continue";
    return name + ":" + std::to_string(record.lines) +
           ": the record ends here, before play began: nothing to continue";
}

bool find_game_to_continue(const std::string& given_path, GameToContinue& game,
                           std::string& error) {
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
