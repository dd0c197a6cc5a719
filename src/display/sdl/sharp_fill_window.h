// The window's fill (F10, --scale fill), by the page's rule (display/scaling.h): whole pixels
// where the largest whole-pixel picture fills at least 75 % of the window's limiting side, else
// sharp fill, the picture scaled up by whole pixels, then smoothly to the largest 4:3 size the
// window holds. Only the output pixels
// that read a changed rectangle are painted: into the window surface, or on the renderer's way
// into a texture of the picture's own size that the renderer shows where the picture goes.
#pragma once

#include <cstdint>
#include <vector>

#include "display/scaling.h"
#include "platform/screen.h"

struct SDL_Renderer;
struct SDL_Texture;

// The size of a window that starts in sharp fill: the largest 4:3 picture that the usable desktop
// holds beside the window's frame, and never below 640x480.
void sharp_fill_window_size(int usable_w, int usable_h, int& w, int& h);

// Shows the texture at `picture` on black and presents: the renderer's last step, whole pixels
// and sharp fill alike.
void present_texture(SDL_Renderer* renderer, SDL_Texture* texture, const PictureRect& picture);

class SharpFillWindow {
  public:
    SharpFillWindow() = default;
    ~SharpFillWindow();
    SharpFillWindow(const SharpFillWindow&) = delete;
    SharpFillWindow& operator=(const SharpFillWindow&) = delete;

    // Fits the picture to an output of out_w x out_h pixels; true when the fit changed, so that
    // all of the output is to be painted anew.
    bool fit(int out_w, int out_h);
    const PictureRect& picture() const { return fit_.picture; }
    // Paints what shows the screen's rectangle r into a 32-bit output (see paint_sharp_fill).
    PictureRect paint(const Screen& screen, const DirtyRect& r, const OutputColours& colours,
                      void* out, int pitch) const;
    // The renderer's way: the changed rectangles (all of the screen when whole) painted into the
    // picture's texture, and the picture shown centred on black.
    void present(SDL_Renderer* renderer, const Screen& screen, const DirtyRects& changed,
                 bool whole);
    // Lets the texture go, before its renderer goes.
    void release();

  private:
    PictureRect paint_in(const PictureFit& fit, const Screen& screen, const DirtyRect& r,
                         const OutputColours& colours, void* out, int pitch) const;

    PictureFit fit_;
    SharpFillTaps taps_;
    int out_w_ = -1, out_h_ = -1;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    std::vector<uint32_t> pixels_;  // the texture's picture, as last uploaded
};
