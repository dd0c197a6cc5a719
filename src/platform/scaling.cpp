/*
 * Whole-number arithmetic that fits the 640x480 screen into windows and displays, shrinking the
 * picture below full size only in fit_picture.
 */
#include "platform/scaling.h"

#include <algorithm>
#include <cstdint>

#include "platform/screen.h"

int default_window_scale(int usable_w, int usable_h) {
    const int by_width = (usable_w - kFrameWidth) / Screen::kWidth;
    const int by_height = (usable_h - kFrameHeight) / Screen::kHeight;
    // A usable area smaller than one screen still gets scale 1.
    return std::max(1, std::min(by_width, by_height));
}

int scale_within(int scale, int display_w, int display_h) {
    if (display_w <= 0 || display_h <= 0) return scale;
    const int fitting = std::min(display_w / Screen::kWidth, display_h / Screen::kHeight);
    // Scale 3 on a 1920x1080 display becomes min(3, 1080 / 480) = 2.
    return std::max(1, std::min(scale, fitting));
}

PictureRect fit_picture(int out_w, int out_h) {
    if (out_w <= 0 || out_h <= 0) return {};
    const int scale = std::min(out_w / Screen::kWidth, out_h / Screen::kHeight);
    int w = Screen::kWidth * scale;
    int h = Screen::kHeight * scale;
    if (scale == 0) {
        // Too small for whole pixels: the picture is shrunk to the narrower side, 4:3 kept.
        const int64_t by_width = static_cast<int64_t>(out_w) * Screen::kHeight;
        const int64_t by_height = static_cast<int64_t>(out_h) * Screen::kWidth;
        // Cross products compare the two ratios without rounding: 600x480 gives 288000 <= 307200,
        // so w is 600 and h is 288000 / 640 = 450.
        if (by_width <= by_height) {
            w = out_w;
            h = static_cast<int>(by_width / Screen::kWidth);
        } else {
            h = out_h;
            w = static_cast<int>(by_height / Screen::kHeight);
        }
    }
    return PictureRect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}
