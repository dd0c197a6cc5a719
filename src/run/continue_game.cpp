/*
 * Turns a parsed key script into a ContinuedRecord to replay, and words the refusals for records
 * that cannot go on. Text in memory and a locked file come in separately but meet in
 * record_to_continue, which drops the final Esc and settles the resume pass. Callers must check ok
 * first: on failure the script is left unfilled and error says why.
 */
#include "run/continue_game.h"

#include <algorithm>

#include "host/quoting.h"
#include "host/state_folder.h"

namespace {

// The record's script read, its final Esc dropped.
ContinuedRecord record_to_continue(KeyScriptResult parsed, const std::string& name) {
    ContinuedRecord record;
    // Filled before the checks below, so a refused record still carries them, and before the
    // script is moved out.
    record.past_title = parsed.last_mark.has_value();
    for (const KeyEvent& event : parsed.script.events) record.past_title |= event.pass > 0;
    record.scripted_only = parsed.scripted && !parsed.live;
    record.summary = std::move(parsed.last_summary);
    record.utf16 = parsed.utf16;
    if (!parsed.ok) {
        record.error = parsed.error;
        return record;
    }
    if (!parsed.script.seed) {
        record.error = printable(name) + ":1: no seed line: not the record of a game";
        return record;
    }
    record.script = std::move(parsed.script);
    record.lines = parsed.lines;
    record.whole_bytes = parsed.bytes;
    // The last key's pass needs no part here: a replay goes live only once its script has run out.
    record.resume_pass = parsed.last_mark.value_or(0);
    for (const KeyPlace& place : parsed.places) record.event_lines.push_back(place.line);
    std::vector<KeyEvent>& events = record.script.events;
    if (!events.empty() && events.back().key == kKeyEsc) {
        const uint64_t esc_pass = events.back().pass;
        record.final_esc = parsed.places.back();
        // With Esc at pass 900 and a later mark at 905, this is true and play resumes at 905; a
        // mark at 880 before the Esc gives false and 900.
        record.marked_after_esc = parsed.last_mark && *parsed.last_mark >= esc_pass &&
                                  parsed.last_mark_offset > record.final_esc->offset;
        record.resume_pass = std::max(record.resume_pass, esc_pass);
        events.pop_back();
        // Kept in step with events, as replay_refusal indexes one by a count of the other.
        record.event_lines.pop_back();
    }
    record.ok = true;
    return record;
}

}  // namespace

ContinuedRecord parse_record_to_continue(std::string_view text, const std::string& name) {
    return record_to_continue(parse_key_script(text, name, KeyScriptParser::kRecord), name);
}

ContinuedRecord read_record_to_continue(RecordFile& file, const std::string& name) {
    KeyScriptParser parser(name, KeyScriptParser::kRecord);
    std::string why;
    if (!file.read([&](std::string_view piece) { return parser.feed(piece); }, why)) {
        // Whatever was parsed before the failure is discarded.
        ContinuedRecord record;
        record.unreadable = true;
        record.error = printable(name) + ": cannot read the record: " + why;
        return record;
    }
    return record_to_continue(parser.finish(), name);
}

std::string replay_refusal(const ContinuedRecord& record, const std::string& name,
                           const ReplayEnd& end) {
    const std::string shown = printable(name);
    // Tested before the win, so a game won with keys left over counts as not replaying. With 1 of
    // 3 keys read, index 1 names the second key's line.
    if (end.events_read < record.script.events.size())
        return shown + ":" + std::to_string(record.event_lines[end.events_read]) +
               ": the game ended before this key: the record does not replay (damaged, or from "
               "another version of the game)";
    if (end.won) return shown + ": this game was won on " + end.date + ": nothing to continue";
    return shown + ":" + std::to_string(record.lines) +
           ": the record ends here, before play began: nothing to continue";
}

std::string utf16_refusal(const std::string& path) {
    return printable(path) +
           ": a record in UTF-16 is read but not continued: the game goes on writing its record "
           "in UTF-8 (save the file as UTF-8, then continue it)";
}

std::string held_elsewhere(const std::string& path) {
    return printable(path) + ": this game is being played in another window";
}
