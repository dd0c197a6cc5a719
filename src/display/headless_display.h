// The headless display: no window, no pacing, no keys but the script's.
#pragma once

#include "display/display.h"

class HeadlessDisplay final : public Display {
  public:
    void on_pass(Screen&, KeyQueue&) override {}
    void wait_for_input(Screen&, KeyQueue&) override {}
    bool has_live_keys() const override { return false; }
    bool closed() const override { return false; }
};
