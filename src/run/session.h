// One run of the game on a display: where keys come from (the script, then live keys), what is
// recorded, how many passes and days have run and why the run ended. A continued game first
// replays its record: unpaced, unseen and unrecorded, up to the pass where it goes on live.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "display/display.h"
#include "display/pacing.h"
#include "platform/keyboard.h"
#include "run/key_recorder.h"
#include "run/keyscript.h"
#include "run/watch.h"

class Screen;

// language: the player asked for the game in the other language (F9); the run goes on in it.
enum class EndReason { none, esc, winner, max_days, keys_exhausted, closed, language };
const char* end_reason_name(EndReason reason);

struct SessionOptions {
    Display* display = nullptr;
    const KeyScript* script = nullptr;
    KeyRecorder* recorder = nullptr;
    // The time by which the record's new lines, and its progress marks, are handed to its file,
    // at most once a second (a window's run); none: only when its buffer fills and at the end.
    Clock* clock = nullptr;
    std::optional<uint64_t> max_days;
    // A continued game: the script is its record. The display sees no pass until play goes live,
    // at pass resume_pass or once the script has run out, whichever is later; the recorder gets
    // only the keys from then on. A blocking read that finds the script run out before then
    // ends the run (as keys_exhausted): the replay stopped on a screen, not in play.
    bool replay = false;
    uint64_t resume_pass = 0;
    // The game going on in the other language: only the script's first replay_events keys are the
    // replay, the rest (a key script's that was still running) are played and recorded as they
    // come, and play goes live at resume_pass even while they last, or at the blocking read of
    // that pass when live_at_read (a screen waiting for a key: the title, help, winner's box).
    std::optional<size_t> replay_events;
    bool live_at_read = false;
    // A watched record (run/watch.h): the display sees only the passes the watch shows, live keys
    // go to the watch and never to the game, and once the script has run out at the watch's end
    // pass the run holds there under end_sign until the watch lets it go.
    Watch* watch = nullptr;
    const Screen* end_sign = nullptr;
};

// While it lives, the session is the keyboard's key source and the runner that answers the game's
// begin_pass, begin_day and quit_requested (platform/runner.h). One session at a time.
class Session final {
  public:
    Session(Screen& screen, SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool key_waiting();
    Key next_key();
    void begin_pass();
    bool begin_day();
    bool quit_requested();

    uint64_t passes() const { return passes_; }
    uint64_t days_run() const { return days_run_; }
    // Set by the run's platform side (closed, keys exhausted, max days); none after Esc or a
    // winner.
    EndReason end_reason() const { return end_; }
    // Whether a continued game's replay is still running (so, at the end, whether it never went
    // live), and how many of the script's events were read.
    bool replaying() const;
    size_t script_events_read() const { return next_event_; }
    // Every key the game read so far, at its pass, as a record holds them: the script's read, then
    // the live keys (which come only once the script has run out). Made when asked, off play.
    std::vector<KeyEvent> keys_read() const;
    // Where the player asked for the other language (EndReason::language): the pass, and whether
    // at a blocking read of it rather than at its start.
    uint64_t switch_pass() const { return switch_pass_; }
    bool switch_at_read() const { return switch_at_read_; }

  private:
    // Where keys come from once the script has run out, and what a pass and a day do beside the
    // game: the session's strategy, chosen from its options. A new game plays live keys; a
    // continued one replays unseen, then plays live; a watch gives live keys to the watch.
    class Feed;
    class LiveFeed;
    class ReplayFeed;
    class WatchFeed;

    uint64_t current_pass() const { return passes_ == 0 ? 0 : passes_ - 1; }
    bool script_left() const;
    // A key polled: true, and the next read takes it at this pass.
    bool key_polled() {
        polled_ = true;
        return true;
    }
    // Where a key delivered to the game comes from.
    enum class From { script, live };
    Key deliver(Key key, uint64_t pass, From from);
    void hand_record_on();
    // The display holds the game, or the player looks away: the record is written at once.
    void held_now();
    void end(EndReason reason);
    // After the display had the events: the other language asked for at this pass, or not.
    void check_language_switch(uint64_t pass, bool at_read);
    bool replay_left() const;

    Screen& screen_;
    SessionOptions options_;
    std::unique_ptr<Feed> feed_;
    KeyQueue live_;
    size_t next_event_ = 0;
    uint64_t last_script_pass_ = UINT64_MAX;
    uint64_t passes_ = 0;
    uint64_t days_run_ = 0;
    // The live keys read, kept for F9's replay where the display offers it: few, typed by a
    // player; room for them is made before play so that it seldom allocates.
    std::vector<KeyEvent> live_read_;
    uint64_t switch_pass_ = 0;
    bool switch_at_read_ = false;
    bool polled_ = false;
    bool quit_ = false;
    EndReason end_ = EndReason::none;
};
