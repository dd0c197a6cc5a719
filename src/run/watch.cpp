/*
 * Decides which passes of a replayed record are shown and when its run must end, and turns a
 * parsed key script into such a record. Keys only set flags and targets, and pass_began() and
 * day_began() clear a target once it is reached. Going back means asking for a restart with a
 * target ahead of the new run. The hold at the end feeds keys to the same press().
 */
#include "run/watch.h"

#include <algorithm>

#include "host/quoting.h"
#include "platform/runner.h"

void Watch::press(Key key, uint64_t days_run) {
    if (key == kKeyEsc) {
        stopped_ = true;
        at_end_ = false;
    } else if (key == kKeyLeft) {
        // A day back from where the jumps asked so far arrive, so that no press is lost. Before
        // the first day there is no day to go back to.
        const uint64_t from = target_day_.value_or(days_run);
        if (from == 0) return;
        // With 5 days begun, Left twice gives 4 and then 3. On day 1 the target stays 1, so the
        // game restarts and runs to that day's start.
        target_day_ = std::max<uint64_t>(from - 1, 1);
        restart_ = true;
        at_end_ = false;
    } else if (at_end_) {
        // Past the record's end nothing runs on.
    } else if (key == kKeySpace) {
        paused_ = !paused_;
    } else if (key == kKeyMinus) {
        speed_ = std::min(speed_ * 2, kTopSpeed);
        since_shown_ = 0;
    } else if (key == kKeyPlus) {
        speed_ = std::max(speed_ / 2, 1u);
        since_shown_ = 0;
    } else if (key == kKeyRight) {
        target_day_ = target_day_.value_or(days_run) + 1;
    }
}

bool Watch::shows_pass() {
    if (unseen()) return false;
    // At speed 4 three passes return false and the fourth true. Unseen passes have returned above
    // and are not counted.
    if (++since_shown_ < speed_) return false;
    since_shown_ = 0;
    return true;
}

void Watch::switch_language(uint64_t pass) {
    language_due_ = true;
    restart_ = true;
    paused_ = true;
    at_end_ = false;
    target_day_.reset();
    target_pass_ = pass;
}

void Watch::pass_began(uint64_t pass) {
    if (!target_pass_ || pass < *target_pass_) return;
    target_pass_.reset();
    // The next shows_pass() raises the count to speed_ and returns true, so it has to be asked
    // after this call.
    since_shown_ = speed_ - 1;  // this very pass is shown
}

void Watch::day_began(uint64_t days_run) {
    if (target_day_ && days_run >= *target_day_) {
        target_day_.reset();
        since_shown_ = 0;
    }
}

std::optional<WatchedRecord> watched_record_of(const KeyScriptResult& parsed,
                                               const std::string& name, std::string& error) {
    if (!parsed.ok) {
        error = parsed.error;
        return std::nullopt;
    }
    if (!parsed.script.seed) {
        error = printable(name) + ":1: no seed line: not the record of a game";
        return std::nullopt;
    }
    WatchedRecord record;
    record.whole = parsed.script;
    record.shown = parsed.script;
    record.seed = *parsed.script.seed;
    record.end_pass = parsed.last_mark.value_or(0);
    if (!record.shown.events.empty()) {
        record.end_pass = std::max(record.end_pass, record.shown.events.back().pass);
        record.ends_by_esc = record.shown.events.back().key == kKeyEsc;
        // Dropped only after its pass was taken above: a last mark at 900 and an Esc at 950 end
        // the watch at 950.
        if (record.ends_by_esc) record.shown.events.pop_back();
    }
    return record;
}

uint64_t watch_end_pass(const WatchedRecord& record, std::optional<uint64_t> max_days) {
    return max_days && !record.ends_by_esc ? UINT64_MAX : record.end_pass;
}

std::optional<WatchedRecord> read_watched_record(const std::string& path, std::string& error) {
    return watched_record_of(read_key_script(path), path, error);
}

void hold_at_end(Watch& watch, Display& display, Screen& screen, KeyQueue& keys,
                 const Screen* end_sign, uint64_t days_run) {
    // Clears leftover jumps too, so a Left pressed here counts from days_run.
    watch.reach_end();
    display.show_sign(end_sign);
    while (watch.at_end() && !display.closed() && !quit_signal_received()) {
        display.wait_for_input(screen, keys);
        if (display.take_language_switch()) watch.switch_language(watch.end_pass());
        while (!keys.empty() && watch.at_end()) watch.press(keys.pop(), days_run);
    }
    display.show_sign(nullptr);
}
