// Watching a record (--watch): its game played again in the window at a pace the watcher sets,
// never recorded. The watcher's keys are the watch's own and never reach the game: Space pauses
// and goes on; "+" halves and "-" doubles the watching speed, from the game's own pace up to 64
// times it (slower and faster, as the game's own "+" and "-"); Right runs on unseen to the next
// day's start; Left plays the game again from its start, unseen, to the previous day's start; each
// press counts from where the jumps pressed before it arrive, so quick presses add up; Esc stops;
// F9 plays it again in the other language up to where it was. At the record's end the last
// screen stays under the end sign until Esc (or Left).
//
// The Watch is the policy alone, the day count handed in; the session runs it pass by pass, and
// watch_record() plays the game anew for each Left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "display/display.h"
#include "platform/keyboard.h"
#include "run/keyscript.h"

class Screen;

class Watch {
  public:
    static constexpr unsigned kTopSpeed = 64;

    // end_pass: the pass at which the record ends, where the watch holds.
    explicit Watch(uint64_t end_pass) : end_pass_(end_pass) {}

    // A key of the watcher's, days_run daily steps having begun; other keys do nothing.
    void press(Key key, uint64_t days_run);
    // Whether the pass the game begins now is shown (paced, its events taken, presented): none
    // while the watch runs unseen to a day's start, every speed()'th one otherwise, so that the
    // display's pace of shown passes plays speed() times the game's pace.
    bool shows_pass();
    // A day's start, days_run daily steps begun with this one: an unseen run ends at its day.
    void day_began(uint64_t days_run);

    // The record ran out: the watch holds there until Esc or Left.
    void reach_end() {
        at_end_ = true;
        target_day_.reset();
        target_pass_.reset();
    }
    // F9 at this pass: the game played again from its start in the other language, unseen up to
    // the pass, where the watch comes back paused.
    void switch_language(uint64_t pass);
    bool language_due() const { return language_due_; }
    void language_switched() { language_due_ = false; }
    // A pass begins: an unseen run to a pass ends there, the pass shown.
    void pass_began(uint64_t pass);
    bool at_end() const { return at_end_; }
    // The game must end now: the watch stopped, or Left wants it played again from its start.
    bool ends_game() const { return stopped_ || restart_; }
    // Left asked for the game again; restarted() once its new run begins.
    bool restart_due() const { return restart_; }
    void restarted() { restart_ = false; }

    unsigned speed() const { return speed_; }
    bool paused() const { return paused_; }
    bool stopped() const { return stopped_; }
    bool unseen() const { return target_day_.has_value() || target_pass_.has_value(); }
    // The day count an unseen run goes to.
    std::optional<uint64_t> target_day() const { return target_day_; }
    uint64_t end_pass() const { return end_pass_; }

  private:
    uint64_t end_pass_;
    unsigned speed_ = 1;
    unsigned since_shown_ = 0;  // passes since the last one shown
    bool paused_ = false;
    bool stopped_ = false;
    bool restart_ = false;
    bool at_end_ = false;
    std::optional<uint64_t> target_day_;
    std::optional<uint64_t> target_pass_;
    bool language_due_ = false;
};

// A record read to be watched: the script as --keys reads it (the replay that gives the watch's
// dump and screenshot), the same without its final Esc (the keys the watched game reads), and the
// pass where it ends: the greatest of that Esc's pass, the last progress mark and the last key's
// pass, as for --continue.
struct WatchedRecord {
    KeyScript whole;
    KeyScript shown;
    uint16_t seed = 0;
    uint64_t end_pass = 0;
    bool ends_by_esc = false;  // its last key is an Esc (a close, a signal or the key itself)
};

// Where the watch of the record holds: its end pass; with --max-days, a record that ends by no
// Esc plays on, as --keys with --max-days plays on when its keys run out, until that day ends
// it.
uint64_t watch_end_pass(const WatchedRecord& record, std::optional<uint64_t> max_days);

// Reads the record as --keys reads a script (it is neither written nor locked); empty with the
// line why in error (no program name): unreadable, malformed at a line, or without a seed.
std::optional<WatchedRecord> read_watched_record(const std::string& path, std::string& error);
// The same from the record's text.
std::optional<WatchedRecord> watched_record_of(const KeyScriptResult& parsed,
                                               const std::string& name, std::string& error);

// Holds the watch at the record's end: the sign laid over the last screen, the watcher's keys
// taken, until Esc, Left, a close or a signal.
void hold_at_end(Watch& watch, Display& display, Screen& screen, KeyQueue& keys,
                 const Screen* end_sign, uint64_t days_run);
