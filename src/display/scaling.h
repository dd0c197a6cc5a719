// Scaling arithmetic for a window showing the 640x480 screen: whole-number scales with square,
// nearest-neighbour pixels, the picture centred and the rest of the output black; and the
// painting of a changed rectangle of the screen, scaled, into a 32-bit output.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct DirtyRect;
class Screen;

struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PictureRect&) const = default;
};

// Room a window's frame takes beside its picture (borders, title bar).
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 48;

// The window scale to start with: the largest whole scale at which the window, frame included,
// fits the usable desktop area; 1 when not even that fits or the desktop is unknown.
int default_window_scale(int usable_w, int usable_h);

// A scale asked for, held to the default's choice for the usable desktop area (the window, frame
// and title bar included, must fit it); at least 1. A desktop of unknown size holds nothing back.
int scale_within(int scale, int usable_w, int usable_h);

// How a picture fills a space: in whole pixels (each screen pixel a square of scale x scale
// output pixels), or by "sharp fill": scaled up by whole pixels by `scale` first, then smoothly
// (bilinearly) to the largest 4:3 size that fits, so that the pixels stay crisp at their edges.
enum class PictureMode { whole_pixels, sharp_fill };

struct PictureFit {
    PictureMode mode = PictureMode::whole_pixels;
    int scale = 1;        // the whole-pixel scale (of sharp fill's first step), at least 1
    PictureRect picture;  // where the picture goes, centred; empty for an empty space
};

// The rule for a space of space_w x space_h output pixels: whole pixels when the largest
// whole-pixel picture fills at least 75 % of the space's limiting side (the one that the 4:3
// picture meets first); otherwise sharp fill, with the largest whole scale that fits (at least 1).
PictureMode chosen_picture_mode(int space_w, int space_h);

// Where the picture goes in that space in the given mode. Whole pixels where not even scale 1
// fits are sharp fill (shrunk from scale 1).
PictureFit fit_picture_in(int space_w, int space_h, PictureMode mode);

// Where the picture goes in an output of out_w x out_h pixels: the largest whole scale that fits,
// centred. An output smaller than the picture gets it shrunk to fit, keeping its shape; an empty
// output gets an empty rectangle.
PictureRect fit_picture(int out_w, int out_h);

// The output pixels that show the screen's rectangle r when the whole screen fills `picture`:
// output column X of the picture shows screen column X * 640 / w (and rows likewise), so at a
// whole scale s each screen pixel is an s x s square. Empty when r shows on no output pixel.
PictureRect scaled_rect(const DirtyRect& r, const PictureRect& picture);

// Output colours for the 16 colour indexes, in the output's own pixel format.
using OutputColours = std::array<uint32_t, 16>;

// Paints the screen's rectangle r, scaled into `picture`, into a 32-bit output whose rows lie
// `pitch` bytes apart (pixel (0, 0) at `out`). Returns the output rectangle it painted.
PictureRect paint_scaled(const Screen& screen, const DirtyRect& r, const PictureRect& picture,
                         const OutputColours& colours, void* out, int pitch);

// Sharp fill's smooth step, worked out once per picture size: for each column (and row) of the
// picture, the two screen columns it reads through the whole-pixel picture (sampled at pixel
// centres, held at the edges) and the second one's weight in 1/65536.
struct SharpFillTaps {
    struct Tap {
        int first = 0, second = 0;
        uint32_t weight = 0;
    };
    std::vector<Tap> columns, rows;
};
SharpFillTaps sharp_fill_taps(const PictureFit& fit);

// The output pixels that read the screen's rectangle r in sharp fill: empty when none do.
PictureRect sharp_fill_rect(const DirtyRect& r, const PictureFit& fit, const SharpFillTaps& taps);

// Paints the output pixels that read the screen's rectangle r in sharp fill (the colours'
// channels are blended byte by byte), as paint_scaled does; returns the rectangle it painted.
PictureRect paint_sharp_fill(const Screen& screen, const DirtyRect& r, const PictureFit& fit,
                             const SharpFillTaps& taps, const OutputColours& colours, void* out,
                             int pitch);
