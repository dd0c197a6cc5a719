// The window's presents: the picture, with what is laid over it, into the window's surface or
// through SDL's renderer.
#include "display/sdl/sdl_display.h"

#include <SDL.h>

#include "display/overlay.h"
#include "display/scaling.h"
#include "platform/screen.h"

// Tries an accelerated renderer, then a software one. Either both renderer_ and texture_ stand
// afterwards or the call returns false with neither, so callers need not tidy up.
bool SdlDisplay::open_renderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Screen::kWidth, Screen::kHeight);
    if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    rgb_.assign(static_cast<size_t>(Screen::kWidth) * Screen::kHeight, 0xFF000000u);
    // A new texture has no defined content, so the first upload must cover all of it and not just
    // the changes.
    full_upload_ = true;
    return true;
}

// use_surface_ is cleared only once the renderer stands. If that fails, the display stays on the
// surface's way and the next present tries the surface again.
bool SdlDisplay::leave_surface() {
    if (!open_renderer()) return false;
    use_surface_ = false;
    schedule_.need_whole();
    return true;
}

// The order is the precedence: a hold's sign, then the run's sign, then, in fullscreen only, the
// notice before the hint. A hold's sign returns its pointer as it is, so a null one means no
// overlay and not the next in line. present_if_due compares the pointers to see a change.
const Screen* SdlDisplay::wanted_overlay() const {
    switch (holds_.sign()) {
        case HoldSign::guide: return guide_;
        case HoldSign::question: return end_question_;
        case HoldSign::pause: return pause_sign_;
        case HoldSign::offer: return offer_sign_;
        case HoldSign::told: return told_sign_;
        case HoldSign::list:
        case HoldSign::list_question: return list_sign_;
        case HoldSign::none: break;
    }
    if (run_sign_) return run_sign_;
    if (!fullscreen()) return nullptr;
    if (notice_up_) return &notice_.overlay();
    return hint_;
}

// Without an overlay the game's screen passes through and `changed` stays as it was. With one, the
// result is built in composed_, and `changed` is replaced to match it.
const Screen& SdlDisplay::shown_screen(Screen& screen, DirtyRects& changed, bool whole) {
    if (!overlay_) return screen;
    const DirtyRect all{0, 0, Screen::kWidth - 1, Screen::kHeight - 1};
    // The paused picture stays readable: only the guide, the question and the run's sign dim it;
    // the offer and the told sign stand over the title screen as it is, the player reads both.
    const bool dim = overlay_ != hint_ && overlay_ != &notice_.overlay() &&
                     overlay_ != pause_sign_ && overlay_ != offer_sign_ && overlay_ != told_sign_;
    // composed_ keeps its picture between presents, so patching the changed rectangles works only
    // after it was laid whole under the same overlay; present_if_due asks for that at each switch.
    if (whole) {
        lay_over(screen, *overlay_, dim, all, composed_);
    } else {
        for (const DirtyRect& r : changed) lay_over(screen, *overlay_, dim, r, composed_);
    }
    changed = composed_.take_dirty();
    return composed_;
}

bool SdlDisplay::visible() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// On a high-DPI display a window of 1280x960 may have 2560x1920 pixels; the answer is then false
// and create_window takes the renderer, whose output is measured in pixels.
bool SdlDisplay::surface_fits() const {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
    return w == pixels_w && h == pixels_h;
#else
    // SDL before 2.26 has no SDL_GetWindowSizeInPixels, so the sizes are taken as equal.
    return true;
#endif
}

void SdlDisplay::present_if_due(Screen& screen) {
    if (const Screen* wanted = wanted_overlay(); wanted != overlay_) {
        // Laid over or taken away: the whole picture anew.
        overlay_ = wanted;
        // Both are needed: present_by_renderer goes by full_upload_, the surface and sharp fill by
        // the schedule's whole.
        full_upload_ = true;
        schedule_.need_whole();
    }
    const uint64_t now = clock_.now_ns();
    // Leaving here skips present, which is what takes the screen's changes, so they are still
    // there for a later pass.
    if (replaying_unseen_ || !schedule_.due(screen, now) || !visible()) return;
    present(screen);
    // Asked before presented is called, while the count still stands at 0 for the first present.
    if (schedule_.presents() == 0) first_present_ns_ = clock_.now_ns();
    // Passes the time from before the painting, so that the painting itself is not added to the
    // interval.
    schedule_.presented(now);
}

void SdlDisplay::present(Screen& screen) {
    DirtyRects changed = screen.take_dirty();
    const bool whole = schedule_.whole();
    const Screen& shown = shown_screen(screen, changed, whole);
    if (use_surface_) {
        if (present_to_surface(shown, changed, whole)) return;
        // No surface to be had any more: the renderer shows the picture, if it can.
        if (!leave_surface()) return;
    }
    if (sharp_fill_) {
        sharp_.present(renderer_, shown, changed, whole);
        return;
    }
    // `whole` is not handed on: this way draws the full texture every time, and full_upload_ says
    // when its content must be renewed.
    present_by_renderer(shown, changed);
}

// False means the surface cannot be used and sends present to the renderer. A failed window update
// still returns true, since it is made good by a whole repaint.
bool SdlDisplay::present_to_surface(const Screen& screen, const DirtyRects& changed, bool whole) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->format->BytesPerPixel != 4) return false;
    // The sizes set to 0 after a failed update fail this comparison too, which is how that repaint
    // comes about.
    if (s->w != surface_w_ || s->h != surface_h_ || s->format->format != surface_format_) {
        // A new surface (the window was resized): its colours, and all of the picture.
        for (size_t i = 0; i < kPalette.size(); ++i) {
            // An entry of 0xAA5500 splits into red 0xAA, green 0x55 and blue 0x00; SDL_MapRGB puts
            // them in the surface's own channel order.
            const uint32_t c = kPalette[i];
            surface_colours_[i] = SDL_MapRGB(s->format, static_cast<uint8_t>(c >> 16),
                                             static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
        }
        surface_w_ = s->w;
        surface_h_ = s->h;
        surface_format_ = s->format->format;
        whole = true;
    }
    // Must run before any painting, as paint uses the fit it stores.
    if (sharp_fill_ && sharp_.fit(s->w, s->h)) whole = true;
    const PictureRect picture = fit_picture(s->w, s->h);
    const auto paint = [&](const DirtyRect& r) {
        return sharp_fill_
                   ? sharp_.paint(screen, r, surface_colours_, s->pixels, s->pitch)
                   : paint_scaled(screen, r, picture, surface_colours_, s->pixels, s->pitch);
    };
    // Clears the borders around the picture; partial presents never touch them.
    if (whole) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    SDL_Rect rects[DirtyRects::kCapacity];
    int count = 0;
    if (whole) {
        paint(DirtyRect{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
    } else {
        for (const DirtyRect& r : changed) {
            const PictureRect a = paint(r);
            // A changed rectangle that reached no output pixel is left out. If none remain, SDL is
            // not called at all.
            if (!a.empty()) rects[count++] = SDL_Rect{a.x, a.y, a.w, a.h};
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    const int updated = whole       ? SDL_UpdateWindowSurface(window_)
                        : count > 0 ? SDL_UpdateWindowSurfaceRects(window_, rects, count)
                                    : 0;
    // The surface went stale under the painting (a resize on its way): all again next time.
    if (updated != 0) surface_w_ = surface_h_ = 0;
    return true;
}

void SdlDisplay::present_by_renderer(const Screen& screen, const DirtyRects& changed) {
    // The texture keeps its picture: only what changed is uploaded, and all of it is drawn.
    const auto upload = [&](const DirtyRect& d) {
        const uint8_t* pixels = screen.pixels();
        for (int y = d.top; y <= d.bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * Screen::kWidth;
            // The mask keeps the index within 0 to 15, and the top byte makes the pixel opaque.
            for (int x = d.left; x <= d.right; ++x)
                rgb_[row + static_cast<size_t>(x)] =
                    0xFF000000u | kPalette[pixels[row + static_cast<size_t>(x)] & 15];
        }
        // The edges are inclusive: top 10 and bottom 12 are 3 rows, hence the added 1.
        const SDL_Rect rect{d.left, d.top, d.right - d.left + 1, d.bottom - d.top + 1};
        // The pointer goes to the rectangle's first pixel, but the pitch is that of a full screen
        // row, because rgb_ holds the whole picture.
        SDL_UpdateTexture(
            texture_, &rect,
            &rgb_[static_cast<size_t>(d.top) * Screen::kWidth + static_cast<size_t>(d.left)],
            Screen::kWidth * static_cast<int>(sizeof(uint32_t)));
    };
    if (full_upload_) {
        upload(DirtyRect{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
        full_upload_ = false;
    } else {
        for (const DirtyRect& d : changed) upload(d);
    }
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    present_texture(renderer_, texture_, fit_picture(out_w, out_h));
}
