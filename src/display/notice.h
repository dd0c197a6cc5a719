// A short notice that a window gives for a few seconds (a screenshot saved, or why not): as its
// title, and in fullscreen, where there is no title bar, as a line laid over the foot of the
// picture (overlay.h), undimmed. Composed into buffers of its own, without allocating.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen.h"

class Notice {
  public:
    static constexpr uint64_t kShownNs = 4'000'000'000;
    // The band the line takes at the foot of the picture.
    static constexpr int kTop = Screen::kHeight - 22;

    // Shows the words (UTF-8), then the detail (a path, a reason), from now on: the title with
    // an en dash where the window system takes UTF-8 titles, plain ASCII otherwise; the line with
    // the end of a detail too long for it, where a path tells most.
    void show(const char* words, const char* detail, bool utf8_title, uint64_t now_ns);
    bool shown(uint64_t now_ns) const { return now_ns < until_ns_; }
    const char* title() const { return title_; }
    const Screen& overlay() const { return overlay_; }

  private:
    char title_[1400] = "";
    Screen overlay_;
    uint64_t until_ns_ = 0;
};
