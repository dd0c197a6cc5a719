// When a display presents the screen: only when there is something new to show (the screen
// changed, or the display lost its picture and needs it whole), at most once per refresh period,
// and not at all while nothing changes. The window and the browser's display both keep one; it
// reads the clock only through the times it is given.
#pragma once

#include <cstdint>

#include "platform/screen.h"

class PresentSchedule {
  public:
    static constexpr uint64_t kDefaultRefreshNs = 1'000'000'000 / 60;

    // The display's refresh period; 0 keeps the one it had.
    void set_refresh_ns(uint64_t ns) {
        if (ns > 0) refresh_ns_ = ns;
    }
    uint64_t refresh_ns() const { return refresh_ns_; }

    // The display needs the whole picture again: shown, exposed, resized or restored. Also the
    // state before the first present.
    void need_whole() { whole_ = true; }
    bool whole() const { return whole_; }

    // Whether a present has something to show.
    bool pending(const Screen& screen) const { return whole_ || !screen.dirty().empty(); }
    // Whether to present at now_ns: something to show, and a refresh period since the last.
    bool due(const Screen& screen, uint64_t now_ns) const {
        return pending(screen) && (presents_ == 0 || now_ns - last_ns_ >= refresh_ns_);
    }
    // How long from now_ns until the refresh period allows the next present (0: it does now).
    uint64_t wait_ns(uint64_t now_ns) const {
        if (presents_ == 0 || now_ns - last_ns_ >= refresh_ns_) return 0;
        return refresh_ns_ - (now_ns - last_ns_);
    }
    // A present was made at now_ns (of the whole picture, if it was owed).
    void presented(uint64_t now_ns) {
        last_ns_ = now_ns;
        whole_ = false;
        ++presents_;
    }
    uint64_t presents() const { return presents_; }

  private:
    uint64_t refresh_ns_ = kDefaultRefreshNs;
    uint64_t last_ns_ = 0;
    uint64_t presents_ = 0;
    bool whole_ = true;
};
