// A held button that repeats as a held key does on a common desktop: the press, then after
// 500 ms one repeat every 40 ms (25 a second) until it is let go. Asked at any moments, it gives
// each repeat that has come due once, and a run that looked away for a while gets one repeat for
// the time lost, never a backlog. One button (or stick direction) is held at a time: a new press
// takes the place of the old.
#pragma once

#include <cstdint>

class HeldRepeat {
  public:
    static constexpr uint64_t kDelayMs = 500;
    static constexpr uint64_t kIntervalMs = 40;
    static constexpr int kNone = -1;

    void press(int button, uint64_t now_ms) {
        button_ = button;
        next_ms_ = now_ms + kDelayMs;
    }
    // Let go: only the button held ends the repeat.
    void release(int button) {
        if (button == button_) button_ = kNone;
    }
    void release_all() { button_ = kNone; }

    // The button whose repeat is due now, or kNone.
    int due(uint64_t now_ms) {
        if (button_ == kNone || now_ms < next_ms_) return kNone;
        // Late by more than an interval: the next one counts from now.
        next_ms_ = now_ms - next_ms_ >= kIntervalMs ? now_ms + kIntervalMs : next_ms_ + kIntervalMs;
        return button_;
    }
    // How long until the next repeat is due (0 when due already); none held: the limit.
    uint64_t wait_ms(uint64_t now_ms, uint64_t limit_ms) const {
        if (button_ == kNone) return limit_ms;
        return now_ms >= next_ms_ ? 0 : next_ms_ - now_ms < limit_ms ? next_ms_ - now_ms : limit_ms;
    }
    int held() const { return button_; }

  private:
    int button_ = kNone;
    uint64_t next_ms_ = 0;
};
