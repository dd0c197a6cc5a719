#include "display/scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/screen.h"

namespace {

// The first output pixel (of `size`) that shows screen pixel c (of `n`): ceil(c * size / n).
int first_shown(int c, int size, int n) {
    return static_cast<int>((int64_t{c} * size + n - 1) / n);
}

}  // namespace

int default_window_scale(int usable_w, int usable_h) {
    const int by_width = (usable_w - kFrameWidth) / Screen::kWidth;
    const int by_height = (usable_h - kFrameHeight) / Screen::kHeight;
    return std::max(1, std::min(by_width, by_height));
}

int scale_within(int scale, int usable_w, int usable_h) {
    if (usable_w <= 0 || usable_h <= 0) return scale;
    return std::max(1, std::min(scale, default_window_scale(usable_w, usable_h)));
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

namespace {

// The largest whole scale at which the screen fits the space (0 when not even 1 does).
int whole_scale(int space_w, int space_h) {
    return std::min(space_w / Screen::kWidth, space_h / Screen::kHeight);
}

// Whether the width is the space's limiting side: the 4:3 picture meets it first.
bool width_limits(int space_w, int space_h) {
    return int64_t{space_w} * Screen::kHeight <= int64_t{space_h} * Screen::kWidth;
}

}  // namespace

PictureMode chosen_picture_mode(int space_w, int space_h) {
    const int scale = whole_scale(space_w, space_h);
    if (scale <= 0) return PictureMode::sharp_fill;
    // The whole-pixel picture's side is at least 3/4 of the limiting side.
    const bool fills = width_limits(space_w, space_h)
                           ? int64_t{4} * Screen::kWidth * scale >= int64_t{3} * space_w
                           : int64_t{4} * Screen::kHeight * scale >= int64_t{3} * space_h;
    return fills ? PictureMode::whole_pixels : PictureMode::sharp_fill;
}

PictureFit fit_picture_in(int space_w, int space_h, PictureMode mode) {
    PictureFit fit;
    if (space_w <= 0 || space_h <= 0) {
        fit.mode = PictureMode::sharp_fill;  // no whole pixels fit
        return fit;
    }
    const int scale = whole_scale(space_w, space_h);
    fit.scale = std::max(1, scale);
    fit.mode = scale >= 1 ? mode : PictureMode::sharp_fill;
    int w = Screen::kWidth * scale, h = Screen::kHeight * scale;
    if (fit.mode == PictureMode::sharp_fill) {
        // The largest 4:3 picture that fits.
        if (width_limits(space_w, space_h)) {
            w = space_w;
            h = static_cast<int>(int64_t{space_w} * Screen::kHeight / Screen::kWidth);
        } else {
            h = space_h;
            w = static_cast<int>(int64_t{space_h} * Screen::kWidth / Screen::kHeight);
        }
    }
    fit.picture = PictureRect{(space_w - w) / 2, (space_h - h) / 2, w, h};
    return fit;
}

PictureRect scaled_rect(const DirtyRect& r, const PictureRect& picture) {
    if (r.empty() || picture.empty()) return {};
    const int left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int right = std::min(r.right, Screen::kWidth - 1);
    const int bottom = std::min(r.bottom, Screen::kHeight - 1);
    if (left > right || top > bottom) return {};
    const int x0 = first_shown(left, picture.w, Screen::kWidth);
    const int x1 = first_shown(right + 1, picture.w, Screen::kWidth);
    const int y0 = first_shown(top, picture.h, Screen::kHeight);
    const int y1 = first_shown(bottom + 1, picture.h, Screen::kHeight);
    if (x0 >= x1 || y0 >= y1) return {};
    return PictureRect{picture.x + x0, picture.y + y0, x1 - x0, y1 - y0};
}

namespace {

// One output row of the screen's pixels src[left..right], each `scale` output pixels wide.
template <int kScale>
void paint_row(const uint8_t* src, int left, int right, const OutputColours& colours,
               uint32_t* dst) {
    for (int sx = left; sx <= right; ++sx) {
        const uint32_t c = colours[src[sx] & 15];
        for (int i = 0; i < kScale; ++i) *dst++ = c;
    }
}

}  // namespace

PictureRect paint_scaled(const Screen& screen, const DirtyRect& r, const PictureRect& picture,
                         const OutputColours& colours, void* out, int pitch) {
    const PictureRect area = scaled_rect(r, picture);
    if (area.empty()) return area;
    auto* const base = static_cast<uint8_t*>(out);
    const auto row_at = [&](int y) {
        return reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch) + area.x;
    };
    const int left = std::max(r.left, 0);
    const int right = std::min(r.right, Screen::kWidth - 1);
    const size_t row_bytes = static_cast<size_t>(area.w) * sizeof(uint32_t);
    const int scale = picture.w / Screen::kWidth;
    if (scale * Screen::kWidth == picture.w && scale * Screen::kHeight == picture.h) {
        // A whole scale: each screen row is one output row painted and scale - 1 copies of it.
        int y = area.y;
        for (int sy = std::max(r.top, 0); y < area.y + area.h; ++sy) {
            const uint8_t* src = screen.pixels() + static_cast<size_t>(sy) * Screen::kWidth;
            uint32_t* const first_row = row_at(y);
            switch (scale) {
                case 1: paint_row<1>(src, left, right, colours, first_row); break;
                case 2: paint_row<2>(src, left, right, colours, first_row); break;
                case 3: paint_row<3>(src, left, right, colours, first_row); break;
                case 4: paint_row<4>(src, left, right, colours, first_row); break;
                default: {
                    uint32_t* dst = first_row;
                    for (int sx = left; sx <= right; ++sx)
                        dst = std::fill_n(dst, scale, colours[src[sx] & 15]);
                }
            }
            for (int i = 1; i < scale; ++i) std::memcpy(row_at(y + i), first_row, row_bytes);
            y += scale;
        }
        return area;
    }
    // Shrunk below the screen's size: output column X shows screen column X * 640 / w. Where
    // the output columns of each screen column of r end:
    std::array<int, Screen::kWidth> columns_end;
    for (int sx = left; sx <= right; ++sx)
        columns_end[static_cast<size_t>(sx)] =
            picture.x + first_shown(sx + 1, picture.w, Screen::kWidth);
    int y = area.y;
    for (int sy = std::max(r.top, 0); y < area.y + area.h; ++sy) {
        // The output rows that show screen row sy: the first is painted, the others copied.
        const int rows_end = picture.y + first_shown(sy + 1, picture.h, Screen::kHeight);
        if (rows_end <= y) continue;  // this screen row shows nowhere
        const uint8_t* src = screen.pixels() + static_cast<size_t>(sy) * Screen::kWidth;
        uint32_t* const first_row = row_at(y);
        uint32_t* dst = first_row;
        int x = area.x;
        for (int sx = left; sx <= right; ++sx) {
            const uint32_t c = colours[src[sx] & 15];
            for (const int end = columns_end[static_cast<size_t>(sx)]; x < end; ++x) *dst++ = c;
        }
        for (++y; y < rows_end; ++y) std::memcpy(row_at(y), first_row, row_bytes);
    }
    return area;
}

namespace {

// The taps of `size` output pixels over `screen_size` screen pixels shown `scale` times larger.
std::vector<SharpFillTaps::Tap> taps_over(int size, int screen_size, int scale) {
    std::vector<SharpFillTaps::Tap> taps(static_cast<size_t>(std::max(size, 0)));
    const int64_t from = int64_t{screen_size} * scale;
    for (int i = 0; i < size; ++i) {
        // The output pixel's centre in the whole-pixel picture, in 1/65536 of its pixels, less
        // half a pixel: (i + 1/2) * from / size - 1/2.
        const int64_t u =
            std::max<int64_t>(0, ((2 * int64_t{i} + 1) * from * 65536 / size - 65536) / 2);
        const int64_t at = std::min<int64_t>(u >> 16, from - 1);
        const int64_t next = std::min<int64_t>(at + 1, from - 1);
        SharpFillTaps::Tap& tap = taps[static_cast<size_t>(i)];
        tap.first = static_cast<int>(at / scale);
        tap.second = static_cast<int>(next / scale);
        tap.weight = static_cast<uint32_t>(u - (at << 16));
    }
    return taps;
}

// The first and last of taps that read screen pixels lo..hi, or an empty range. Both columns of
// the taps only grow, so the taps that read the range are one run of them (taking in, at its
// start, a tap whose second column has no weight: one pixel painted more is still right).
std::pair<int, int> tapped(const std::vector<SharpFillTaps::Tap>& taps, int lo, int hi) {
    const auto begin =
        std::lower_bound(taps.begin(), taps.end(), lo,
                         [](const SharpFillTaps::Tap& t, int value) { return t.second < value; });
    const auto end =
        std::upper_bound(begin, taps.end(), hi,
                         [](int value, const SharpFillTaps::Tap& t) { return value < t.first; });
    if (begin >= end) return {-1, -2};
    return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin()) - 1};
}

// One byte of the four colours around a point (at bit `shift`), blended by its weights fx and fy
// (in 1/65536) and rounded: in 32 bits, the rows' blends kept to 1/256 of a level.
inline uint32_t bilinear_byte(uint32_t top_left, uint32_t top_right, uint32_t bottom_left,
                              uint32_t bottom_right, uint32_t fx, uint32_t fy, int shift) {
    const uint32_t top =
        (((top_left >> shift) & 0xFF) * (65536 - fx) + ((top_right >> shift) & 0xFF) * fx) >> 8;
    const uint32_t bottom =
        (((bottom_left >> shift) & 0xFF) * (65536 - fx) + ((bottom_right >> shift) & 0xFF) * fx) >>
        8;
    return ((top * (65536 - fy) + bottom * fy + (1u << 23)) >> 24) << shift;
}

// The four colours around a point, blended byte by byte by its weights.
inline uint32_t bilinear(uint32_t top_left, uint32_t top_right, uint32_t bottom_left,
                         uint32_t bottom_right, uint32_t fx, uint32_t fy) {
    return bilinear_byte(top_left, top_right, bottom_left, bottom_right, fx, fy, 0) |
           bilinear_byte(top_left, top_right, bottom_left, bottom_right, fx, fy, 8) |
           bilinear_byte(top_left, top_right, bottom_left, bottom_right, fx, fy, 16) |
           bilinear_byte(top_left, top_right, bottom_left, bottom_right, fx, fy, 24);
}

}  // namespace

SharpFillTaps sharp_fill_taps(const PictureFit& fit) {
    SharpFillTaps taps;
    if (fit.picture.empty()) return taps;
    taps.columns = taps_over(fit.picture.w, Screen::kWidth, fit.scale);
    taps.rows = taps_over(fit.picture.h, Screen::kHeight, fit.scale);
    return taps;
}

PictureRect sharp_fill_rect(const DirtyRect& r, const PictureFit& fit, const SharpFillTaps& taps) {
    if (r.empty() || fit.picture.empty()) return {};
    const int left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int right = std::min(r.right, Screen::kWidth - 1);
    const int bottom = std::min(r.bottom, Screen::kHeight - 1);
    if (left > right || top > bottom) return {};
    const auto [x0, x1] = tapped(taps.columns, left, right);
    const auto [y0, y1] = tapped(taps.rows, top, bottom);
    if (x0 < 0 || y0 < 0) return {};
    return PictureRect{fit.picture.x + x0, fit.picture.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

PictureRect paint_sharp_fill(const Screen& screen, const DirtyRect& r, const PictureFit& fit,
                             const SharpFillTaps& taps, const OutputColours& colours, void* out,
                             int pitch) {
    const PictureRect area = sharp_fill_rect(r, fit, taps);
    if (area.empty()) return area;
    auto* const base = static_cast<uint8_t*>(out);
    const SharpFillTaps::Tap* const columns = taps.columns.data() + (area.x - fit.picture.x);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const SharpFillTaps::Tap& row = taps.rows[static_cast<size_t>(y - fit.picture.y)];
        const uint8_t* const upper =
            screen.pixels() + static_cast<size_t>(row.first) * Screen::kWidth;
        const uint8_t* const lower =
            screen.pixels() + static_cast<size_t>(row.second) * Screen::kWidth;
        auto* dst = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const SharpFillTaps::Tap& column = columns[i];
            const uint8_t a = upper[column.first] & 15, b = upper[column.second] & 15;
            const uint8_t c = lower[column.first] & 15, d = lower[column.second] & 15;
            // Most of the screen is flat: four equal colours blend to themselves.
            dst[i] = a == b && a == c && a == d ? colours[a]
                                                : bilinear(colours[a], colours[b], colours[c],
                                                           colours[d], column.weight, row.weight);
        }
    }
    return area;
}
