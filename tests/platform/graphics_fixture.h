// The drawing tests' fixture: a screen bound by initgraph for each test, and a check of a
// whole screen against the shape it should show.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen_probe.h"

class Graphics : public ::testing::Test {
  protected:
    void SetUp() override {
        initgraph(screen);
        screen.take_dirty();
    }
    void TearDown() override { restorecrtmode(); }

    Screen screen;
};

// Every pixel of the screen is `inside_colour` where inside(x, y) holds and 0 elsewhere.
inline ::testing::AssertionResult screen_is(const Screen& s,
                                            const std::function<bool(int, int)>& inside,
                                            int inside_colour) {
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const int want = inside(x, y) ? inside_colour : 0;
            if (s.get(x, y) != want)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << int{s.get(x, y)} << ", expected " << want;
        }
    }
    return ::testing::AssertionSuccess();
}
