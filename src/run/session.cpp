#include "run/session.h"

#include "platform/runner.h"

const char* end_reason_name(EndReason reason) {
    switch (reason) {
        case EndReason::esc: return "esc";
        case EndReason::winner: return "winner";
        case EndReason::max_days: return "max-days";
        case EndReason::keys_exhausted: return "keys-exhausted";
        case EndReason::closed: return "closed";
        case EndReason::language: return "language";
        case EndReason::none: break;
    }
    return "none";
}

// What the session asks of its strategy once the script has run out, and at each pass and day.
class Session::Feed {
  public:
    explicit Feed(Session& session) : s_(session) {}
    virtual ~Feed() = default;
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // Whether a key waits (a poll, which never blocks).
    virtual bool key_waiting() = 0;
    // A blocking read: the key of the given pass, or none when the read goes round again (the
    // run ended, or keys came).
    virtual std::optional<Key> take_key(uint64_t pass) = 0;
    // A pass has begun (passes_ counts it already).
    virtual void begin_pass() = 0;
    virtual void day_began() {}
    // Whether the run ends whatever else.
    virtual bool ends_game() const { return false; }
    virtual bool replaying() const { return false; }
    // Whether the script's keys go to the recorder too (a replayed record holds them already).
    virtual bool records_script() const { return true; }

  protected:
    Session& s_;
};

// Live keys from the display once the script has run out; every pass shown and recorded.
class Session::LiveFeed : public Session::Feed {
  public:
    using Feed::Feed;

    bool key_waiting() override {
        if (!s_.options_.display || !s_.options_.display->has_live_keys()) {
            if (s_.options_.max_days) return false;
            // No key will ever come: the game ends in this pass, as by Esc.
            s_.end(EndReason::keys_exhausted);
            return s_.key_polled();
        }
        return !s_.live_.empty() && s_.key_polled();
    }

    std::optional<Key> take_key(uint64_t pass) override {
        if (!s_.options_.display || !s_.options_.display->has_live_keys()) {
            s_.end(EndReason::keys_exhausted);
            return std::nullopt;
        }
        if (!s_.live_.empty()) return s_.deliver(s_.live_.pop(), pass, From::live);
        // A screen after play (the winner box) stands past the last pass begun: a record that
        // ends here replays through that pass to this screen.
        if (s_.options_.recorder && s_.passes_ > 0) s_.options_.recorder->reached(s_.passes_);
        s_.options_.display->wait_for_input(s_.screen_, s_.live_);
        s_.check_language_switch(s_.passes_, true);
        s_.hand_record_on();
        return std::nullopt;
    }

    void begin_pass() override {
        if (s_.options_.recorder) s_.options_.recorder->reached(s_.current_pass());
        if (s_.options_.display) {
            s_.options_.display->on_pass(s_.screen_, s_.live_);
            s_.check_language_switch(s_.current_pass(), false);
        }
        s_.hand_record_on();
    }
};

// A continued game: its record replayed unseen and unrecorded up to the resume pass, or until
// the script has run out if that is later; live from then on.
class Session::ReplayFeed final : public Session::LiveFeed {
  public:
    using LiveFeed::LiveFeed;

    bool key_waiting() override {
        // The passes between the last key and the resume pass.
        if (replaying_) return false;
        return LiveFeed::key_waiting();
    }

    std::optional<Key> take_key(uint64_t pass) override {
        if (replaying_) {
            if (!s_.options_.live_at_read || s_.replay_left() ||
                s_.passes_ < s_.options_.resume_pass) {
                s_.end(EndReason::keys_exhausted);
                return std::nullopt;
            }
            go_live();
        }
        return LiveFeed::take_key(pass);
    }

    void begin_pass() override {
        if (replaying_) {
            if (s_.replay_left() || s_.current_pass() < s_.options_.resume_pass) return;
            go_live();
        }
        LiveFeed::begin_pass();
    }

    bool replaying() const override { return replaying_; }
    bool records_script() const override { return !replaying_; }

  private:
    void go_live() {
        replaying_ = false;
        if (s_.options_.display) s_.options_.display->begin_live(s_.screen_);
    }

    bool replaying_ = true;
};

// A watched record (run/watch.h): the display sees only the passes the watch shows, live keys go
// to the watch and never to the game, and once the script has run out at the watch's end pass
// the run holds there under the end sign until the watch lets it go.
class Session::WatchFeed final : public Session::Feed {
  public:
    WatchFeed(Session& session, Watch& watch) : Feed(session), watch_(watch) {}

    bool key_waiting() override {
        if (s_.current_pass() < watch_.end_pass()) return false;
        hold_at_watch_end();
        s_.polled_ = s_.quit_requested();
        return s_.polled_;
    }

    std::optional<Key> take_key(uint64_t) override {
        hold_at_watch_end();
        return std::nullopt;
    }

    void begin_pass() override {
        watch_.pass_began(s_.current_pass());
        ran_unseen_ = ran_unseen_ || watch_.unseen();
        Display* display = s_.options_.display;
        if (!display || !watch_.shows_pass()) return;
        if (ran_unseen_) display->resume_pace();
        ran_unseen_ = false;
        display->on_pass(s_.screen_, s_.live_);
        take_watch_keys(*display);
        // Paused, the picture stands; a jump runs on unseen, still paused where it arrives.
        while (watch_.paused() && !watch_.unseen() && !s_.quit_requested()) {
            display->wait_for_input(s_.screen_, s_.live_);
            take_watch_keys(*display);
        }
    }

    void day_began() override { watch_.day_began(s_.days_run_); }
    // Stopped, or to be played again from its start: the watched game ends as by Esc.
    bool ends_game() const override { return watch_.ends_game(); }

  private:
    void take_watch_keys(Display& display) {
        // F9: the watch goes on in the other language from this pass; later keys go nowhere.
        if (display.take_language_switch()) {
            watch_.switch_language(s_.current_pass());
            s_.live_.clear();
        }
        while (!s_.live_.empty()) watch_.press(s_.live_.pop(), s_.days_run_);
    }

    void hold_at_watch_end() {
        if (!s_.options_.display) {
            watch_.press(kKeyEsc, s_.days_run_);
            return;
        }
        hold_at_end(watch_, *s_.options_.display, s_.screen_, s_.live_, s_.options_.end_sign,
                    s_.days_run_);
        // A close or a signal ends the watch where it holds.
        if (!watch_.ends_game()) watch_.press(kKeyEsc, s_.days_run_);
    }

    Watch& watch_;
    bool ran_unseen_ = false;  // a jump ran passes the display never saw
};

Session::Session(Screen& screen, SessionOptions options) : screen_(screen), options_(options) {
    if (options_.display && options_.display->switches_language()) live_read_.reserve(4096);
    if (options_.watch)
        feed_ = std::make_unique<WatchFeed>(*this, *options_.watch);
    else if (options_.replay)
        feed_ = std::make_unique<ReplayFeed>(*this);
    else
        feed_ = std::make_unique<LiveFeed>(*this);
    set_runner({this, [](void* s) { static_cast<Session*>(s)->begin_pass(); },
                [](void* s) { return static_cast<Session*>(s)->begin_day(); },
                [](void* s) { return static_cast<Session*>(s)->quit_requested(); }});
    set_key_source({this, [](void* s) { return static_cast<Session*>(s)->key_waiting(); },
                    [](void* s) { return static_cast<Session*>(s)->next_key(); }});
    if (options_.display && options_.recorder)
        options_.display->tell_when_held(
            {this, [](void* s) { static_cast<Session*>(s)->held_now(); }});
}

Session::~Session() {
    if (options_.display && options_.display->held_hook_owner() == this)
        options_.display->tell_when_held({});
    if (runner_owner() == this) set_runner({});
    if (key_source_owner() == this) set_key_source({});
}

bool Session::replaying() const { return feed_->replaying(); }

void Session::end(EndReason reason) {
    quit_ = true;
    if (end_ == EndReason::none) end_ = reason;
}

bool Session::quit_requested() {
    if (!quit_ && (quit_signal_received() || (options_.display && options_.display->closed())))
        end(EndReason::closed);
    if (feed_->ends_game()) quit_ = true;
    return quit_;
}

std::vector<KeyEvent> Session::keys_read() const {
    std::vector<KeyEvent> keys;
    if (options_.script)
        keys.assign(options_.script->events.begin(),
                    options_.script->events.begin() + static_cast<std::ptrdiff_t>(next_event_));
    keys.insert(keys.end(), live_read_.begin(), live_read_.end());
    return keys;
}

bool Session::replay_left() const {
    if (!options_.replay_events) return script_left();
    return options_.script && next_event_ < *options_.replay_events;
}

void Session::check_language_switch(uint64_t pass, bool at_read) {
    if (quit_ || !options_.display || !options_.display->take_language_switch()) return;
    switch_pass_ = pass;
    switch_at_read_ = at_read;
    end(EndReason::language);
}

bool Session::script_left() const {
    return options_.script && next_event_ < options_.script->events.size();
}

bool Session::key_waiting() {
    if (quit_requested()) return key_polled();
    if (script_left()) {
        live_.clear();  // live keys wait until the script has run out
        const KeyEvent& next = options_.script->events[next_event_];
        return next.pass <= current_pass() && last_script_pass_ != current_pass() && key_polled();
    }
    return feed_->key_waiting();
}

Key Session::deliver(Key key, uint64_t pass, From from) {
    if (from == From::live && options_.display && options_.display->switches_language())
        live_read_.push_back({pass, key});
    if (options_.recorder && (from == From::live || feed_->records_script()))
        options_.recorder->write(pass, key, from == From::live);
    return key;
}

Key Session::next_key() {
    const bool polled = polled_;
    polled_ = false;
    // A poll reads the key of this pass; a blocking read records the pass that comes next.
    const uint64_t pass = polled ? current_pass() : passes_;
    for (;;) {
        if (quit_requested()) {
            // A close or a signal during play replays as Esc at its pass.
            if (polled && end_ == EndReason::closed && options_.recorder && !replaying())
                options_.recorder->write(pass, kKeyEsc);
            return kKeyEsc;
        }
        if (script_left()) {
            if (polled) last_script_pass_ = current_pass();
            return deliver(options_.script->events[next_event_++].key, pass, From::script);
        }
        if (const std::optional<Key> key = feed_->take_key(pass)) return *key;
    }
}

void Session::begin_pass() {
    ++passes_;
    feed_->begin_pass();
}

void Session::hand_record_on() {
    if (options_.clock && options_.recorder)
        options_.recorder->flush_if_due(options_.clock->now_ns());
}

void Session::held_now() {
    // A replay's keys are in the record already.
    if (!replaying()) options_.recorder->flush_at_hold();
}

bool Session::begin_day() {
    if (options_.max_days && days_run_ >= *options_.max_days) {
        end(EndReason::max_days);
        return false;
    }
    ++days_run_;
    feed_->day_began();
    return true;
}
