#include "run/session.h"

#include "platform/runner.h"

const char* end_reason_name(EndReason reason) {
    switch (reason) {
        case EndReason::esc: return "esc";
        case EndReason::winner: return "winner";
        case EndReason::max_days: return "max-days";
        case EndReason::keys_exhausted: return "keys-exhausted";
        case EndReason::closed: return "closed";
        case EndReason::none: break;
    }
    return "none";
}

Session::Session(Screen& screen, SessionOptions options)
    : screen_(screen), options_(options), replaying_(options.replay) {
    set_runner({this, [](void* s) { static_cast<Session*>(s)->begin_pass(); },
                [](void* s) { return static_cast<Session*>(s)->begin_day(); },
                [](void* s) { return static_cast<Session*>(s)->quit_requested(); }});
    set_key_source({this, [](void* s) { return static_cast<Session*>(s)->key_waiting(); },
                    [](void* s) { return static_cast<Session*>(s)->next_key(); }});
}

Session::~Session() {
    if (runner_owner() == this) set_runner({});
    if (key_source_owner() == this) set_key_source({});
}

void Session::end(EndReason reason) {
    quit_ = true;
    if (end_ == EndReason::none) end_ = reason;
}

bool Session::quit_requested() {
    if (!quit_ && (quit_signal_received() || (options_.display && options_.display->closed())))
        end(EndReason::closed);
    // Stopped, or to be played again from its start: the watched game ends as by Esc.
    if (options_.watch && options_.watch->ends_game()) quit_ = true;
    return quit_;
}

bool Session::script_left() const {
    return options_.script && next_event_ < options_.script->events.size();
}

bool Session::key_waiting() {
    if (quit_requested()) {
        polled_ = true;
        return true;
    }
    if (script_left()) {
        live_.clear();  // live keys wait until the script has run out
        const KeyEvent& next = options_.script->events[next_event_];
        if (next.pass <= current_pass() && last_script_pass_ != current_pass()) {
            polled_ = true;
            return true;
        }
        return false;
    }
    if (replaying_) return false;  // the passes between the last key and the resume pass
    if (options_.watch) {
        if (current_pass() < options_.watch->end_pass()) return false;
        hold_at_watch_end();
        polled_ = quit_requested();
        return polled_;
    }
    if (!options_.display || !options_.display->has_live_keys()) {
        if (options_.max_days) return false;
        // No key will ever come: the game ends in this pass, as by Esc.
        end(EndReason::keys_exhausted);
        polled_ = true;
        return true;
    }
    if (live_.empty()) return false;
    polled_ = true;
    return true;
}

Key Session::deliver(Key key, uint64_t pass, bool from_script) {
    // A replayed record's keys are in the record already.
    if (options_.recorder && !(from_script && options_.replay))
        options_.recorder->write(pass, key, !from_script);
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
            if (polled && end_ == EndReason::closed && options_.recorder && !replaying_)
                options_.recorder->write(pass, kKeyEsc);
            return kKeyEsc;
        }
        if (script_left()) {
            if (polled) last_script_pass_ = current_pass();
            return deliver(options_.script->events[next_event_++].key, pass, true);
        }
        if (options_.watch) {
            hold_at_watch_end();
            continue;
        }
        if (replaying_ || !options_.display || !options_.display->has_live_keys()) {
            end(EndReason::keys_exhausted);
            continue;
        }
        if (!live_.empty()) return deliver(live_.pop(), pass, false);
        // A screen after play (the winner box) stands past the last pass begun: a record that
        // ends here replays through that pass to this screen.
        if (options_.recorder && passes_ > 0) options_.recorder->reached(passes_);
        options_.display->wait_for_input(screen_, live_);
        hand_record_on();
    }
}

void Session::begin_pass() {
    ++passes_;
    if (options_.watch) {
        watch_pass();
        return;
    }
    if (replaying_) {
        if (script_left() || current_pass() < options_.resume_pass) return;
        replaying_ = false;
        if (options_.display) options_.display->begin_live(screen_);
    }
    if (options_.recorder) options_.recorder->reached(current_pass());
    if (options_.display) options_.display->on_pass(screen_, live_);
    hand_record_on();
}

void Session::hand_record_on() {
    if (options_.clock && options_.recorder)
        options_.recorder->flush_if_due(options_.clock->now_ns());
}

bool Session::begin_day() {
    if (options_.max_days && days_run_ >= *options_.max_days) {
        end(EndReason::max_days);
        return false;
    }
    ++days_run_;
    if (options_.watch) options_.watch->day_began(days_run_);
    return true;
}

void Session::watch_pass() {
    Watch& watch = *options_.watch;
    ran_unseen_ = ran_unseen_ || watch.unseen();
    if (!options_.display || !watch.shows_pass()) return;
    if (ran_unseen_) options_.display->resume_pace();
    ran_unseen_ = false;
    options_.display->on_pass(screen_, live_);
    take_watch_keys();
    // Paused, the picture stands; a jump runs on unseen, still paused where it arrives.
    while (watch.paused() && !watch.unseen() && !quit_requested()) {
        options_.display->wait_for_input(screen_, live_);
        take_watch_keys();
    }
}

void Session::take_watch_keys() {
    while (!live_.empty()) options_.watch->press(live_.pop(), days_run_);
}

void Session::hold_at_watch_end() {
    if (!options_.display) {
        options_.watch->press(kKeyEsc, days_run_);
        return;
    }
    hold_at_end(*options_.watch, *options_.display, screen_, live_, options_.end_sign, days_run_);
    // A close or a signal ends the watch where it holds.
    if (!options_.watch->ends_game()) options_.watch->press(kKeyEsc, days_run_);
}
