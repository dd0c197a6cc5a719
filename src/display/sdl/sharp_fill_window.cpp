/*
 * Scales the game's picture to the window and repaints only what changed, by keeping the last fit
 * and its taps. On the surface's way the caller calls fit and then paint, which writes straight
 * into the caller's pixels. On the renderer's way present does it all: it fits, paints into
 * pixels_, uploads to the texture and hands that to present_texture.
 */
#include "display/sdl/sharp_fill_window.h"

#include <SDL.h>

#include <algorithm>

// Asks for sharp fill outright, where fit lets the output's size choose the mode. A picture that
// comes out at 600x450 is raised to 640x480, even if the desktop is smaller.
void sharp_fill_window_size(int usable_w, int usable_h, int& w, int& h) {
    const PictureRect p =
        fit_picture_in(usable_w - kFrameWidth, usable_h - kFrameHeight, PictureMode::sharp_fill)
            .picture;
    w = std::max(p.w, Screen::kWidth);
    h = std::max(p.h, Screen::kHeight);
}

// SdlDisplay has released the texture before its renderer by then, so this second call finds null
// and does nothing.
SharpFillWindow::~SharpFillWindow() { release(); }

bool SharpFillWindow::fit(int out_w, int out_h) {
    // The stored sizes start at -1, so the first call always makes a fit.
    if (out_w == out_w_ && out_h == out_h_) return false;
    out_w_ = out_w;
    out_h_ = out_h;
    // The page's rule: whole pixels where they fill enough of the window, else sharp fill.
    fit_ = fit_picture_in(out_w, out_h, chosen_picture_mode(out_w, out_h));
    // The taps belong to this fit and must change with it; the whole-pixel mode does not read
    // them.
    taps_ = fit_.mode == PictureMode::sharp_fill ? sharp_fill_taps(fit_) : SharpFillTaps{};
    return true;
}

PictureRect SharpFillWindow::paint(const Screen& screen, const DirtyRect& r,
                                   const OutputColours& colours, void* out, int pitch) const {
    return paint_in(fit_, screen, r, colours, out, pitch);
}

// The fit passed in may differ from fit_ only in its position, because taps_ were made for fit_.
PictureRect SharpFillWindow::paint_in(const PictureFit& fit, const Screen& screen,
                                      const DirtyRect& r, const OutputColours& colours, void* out,
                                      int pitch) const {
    return fit.mode == PictureMode::sharp_fill
               ? paint_sharp_fill(screen, r, fit, taps_, colours, out, pitch)
               : paint_scaled(screen, r, fit.picture, colours, out, pitch);
}

void SharpFillWindow::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    // Sizes of 0 make the next present create a texture again.
    texture_w_ = texture_h_ = 0;
}

void SharpFillWindow::present(SDL_Renderer* renderer, const Screen& screen,
                              const DirtyRects& changed, bool whole) {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    // fit stands first so that it runs even when whole is already true.
    whole = fit(out_w, out_h) || whole;
    const PictureRect& p = fit_.picture;
    if (p.empty()) return;
    // Compares the picture, not the window: going from 1600x960 to 1700x960 leaves it at 1280x960,
    // and the texture is kept.
    if (p.w != texture_w_ || p.h != texture_h_) {
        release();
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, p.w, p.h);
        if (!texture_) return;
        texture_w_ = p.w;
        texture_h_ = p.h;
        pixels_.assign(static_cast<size_t>(p.w) * static_cast<size_t>(p.h), 0xFF000000u);
        whole = true;
    }
    // Painted in the picture's own frame: the fit moved to the texture's corner.
    PictureFit at_corner = fit_;
    // A 1280x960 picture in a 1600x960 window sits at x 160 but is painted at 0 here;
    // present_texture gets the unmoved rectangle and puts the 160 back.
    at_corner.picture.x = at_corner.picture.y = 0;
    OutputColours colours;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | kPalette[i];
    const int pitch = p.w * static_cast<int>(sizeof(uint32_t));
    const auto upload = [&](const DirtyRect& r) {
        const PictureRect a = paint_in(at_corner, screen, r, colours, pixels_.data(), pitch);
        if (a.empty()) return;
        const SDL_Rect rect{a.x, a.y, a.w, a.h};
        SDL_UpdateTexture(texture_, &rect,
                          &pixels_[static_cast<size_t>(a.y) * static_cast<size_t>(p.w) +
                                   static_cast<size_t>(a.x)],
                          pitch);
    };
    if (whole) {
        upload(DirtyRect{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
    } else {
        for (const DirtyRect& r : changed) upload(r);
    }
    present_texture(renderer, texture_, p);
}

void present_texture(SDL_Renderer* renderer, SDL_Texture* texture, const PictureRect& picture) {
    const SDL_Rect target{picture.x, picture.y, picture.w, picture.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // The back buffer's content is not defined after a present, so the black borders are drawn
    // anew each time.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
}
