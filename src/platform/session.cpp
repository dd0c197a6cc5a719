#include "platform/session.h"

#include <csignal>

#include "platform/run_control.h"

namespace {
Session* g_session = nullptr;
volatile std::sig_atomic_t g_signal_quit = 0;
}  // namespace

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

void request_quit_from_signal() { g_signal_quit = 1; }
bool quit_signal_received() { return g_signal_quit != 0; }

Session::Session(Screen& screen, SessionOptions options)
    : screen_(screen), options_(options), replaying_(options.replay) {
    g_session = this;
    set_key_source({this, [](void* s) { return static_cast<Session*>(s)->key_waiting(); },
                    [](void* s) { return static_cast<Session*>(s)->next_key(); }});
}

Session::~Session() {
    if (g_session == this) g_session = nullptr;
    if (key_source_owner() == this) set_key_source({});
}

void Session::end(EndReason reason) {
    quit_ = true;
    if (end_ == EndReason::none) end_ = reason;
}

bool Session::quit_requested() {
    if (!quit_ && (g_signal_quit || (options_.display && options_.display->closed())))
        end(EndReason::closed);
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
    if (options_.recorder && !(from_script && options_.replay)) options_.recorder->write(pass, key);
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
        if (replaying_ || !options_.display || !options_.display->has_live_keys()) {
            end(EndReason::keys_exhausted);
            continue;
        }
        if (!live_.empty()) return deliver(live_.pop(), pass, false);
        options_.display->wait_for_input(screen_, live_);
    }
}

void Session::begin_pass() {
    ++passes_;
    if (replaying_) {
        if (script_left() || current_pass() < options_.resume_pass) return;
        replaying_ = false;
        if (options_.display) options_.display->begin_live(screen_);
    }
    if (options_.display) options_.display->on_pass(screen_, live_);
}

bool Session::begin_day() {
    if (options_.max_days && days_run_ >= *options_.max_days) {
        end(EndReason::max_days);
        return false;
    }
    ++days_run_;
    return true;
}

// The game's calls, answered by the session of the run.
void begin_pass() {
    if (g_session) g_session->begin_pass();
}
bool begin_day() { return !g_session || g_session->begin_day(); }
bool quit_requested() { return !g_session || g_session->quit_requested(); }
