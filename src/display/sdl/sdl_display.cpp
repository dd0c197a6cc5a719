#include "display/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/scaling.h"
#include "display/sdl/x11_connection.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace {

constexpr uint64_t kMillisecond = 1'000'000;
constexpr uint64_t kSecond = 1'000'000'000;
// How long a wait for a key sleeps at most before the run looks at signals again.
constexpr int kWaitMs = 100;

}  // namespace

void SdlDisplay::print_stats() {
    const uint64_t now = clock_.now_ns();
    const auto seconds = [](uint64_t ns) { return static_cast<double>(ns) / 1e9; };
    const auto count = [](uint64_t n) { return static_cast<unsigned long long>(n); };
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: way %s, %llu passes in %.3f s of play, %llu presents in %.3f s, refresh "
                  "%llu ns, first present at %llu ns",
                  use_surface_ ? "surface" : "renderer", count(passes_),
                  passes_ > 0 ? seconds(now - first_pass_ns_) : 0.0, count(schedule_.presents()),
                  seconds(now - opened_ns_), count(schedule_.refresh_ns()),
                  count(first_present_ns_));
    tell_line(tell_, line);
}

void SdlDisplay::on_pass(Screen& screen, KeyQueue& keys) {
    if (passes_++ == 0 && stats_) first_pass_ns_ = clock_.now_ns();
    if (!pacer_.pass()) return;
    pump(screen, keys);
    if (holds_.held()) hold_while_paused(screen, keys);
    refresh_title();
    present_if_due(screen);
}

void SdlDisplay::go_on_with_offer(const WindowTitleSource* title) {
    title_source_ = title;
    title_[0] = '\0';  // set anew from the new source
    offer_taken_ = false;
    offer_pending_ = false;
    list_pending_ = false;
    replaying_unseen_ = true;
    holds_.release();
}

void SdlDisplay::go_on_shown(const Handing& next) {
    title_source_ = next.title;
    title_[0] = '\0';
    end_run_at_lost_x11_by(next.end_run);
    offer_taken_ = false;
    offer_pending_ = false;
    list_pending_ = list_ && next.list && next.list_at_start;
    // The text of the key that handed the window on still goes nowhere.
    holds_.release();
    holds_.offer_list(list_ && next.list);
    pad_repeat_.release_all();
    run_sign_ = nullptr;
    hint_ = nullptr;
    // Another screen is shown from now: the whole of it, at the pace taken up anew.
    overlay_ = nullptr;
    full_upload_ = true;
    schedule_.need_whole();
    pacer_.reset();
}

void SdlDisplay::look_at_connection() const {
    // The clock read at every 256th call: a replay asks once a pass.
    if (++looks_ % 256 != 0) return;
    const uint64_t now = SDL_GetTicks64();
    if (now - looked_ms_ < 100) return;
    looked_ms_ = now;
    check_x11_connection(window_);
}

void SdlDisplay::begin_live(Screen&) {
    hidden_ = false;
    replaying_unseen_ = false;
    // SDL waits for the window to be mapped: a display lost by now is not asked to map it.
    check_x11_connection(window_);
    if (connection_lost_) return;
    {
        const X11ServerWait wait;
        SDL_ShowWindow(window_);
    }
    // Keys pressed while the replay ran go nowhere.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    SDL_FlushEvent(SDL_CONTROLLERBUTTONDOWN);
    // Back held, under the pause sign: the player finds the day before it runs on.
    holds_.take(HoldInput::live);
    full_upload_ = true;
    schedule_.need_whole();
    pacer_.reset();
}

void SdlDisplay::retell(const Words& words) {
    words_ = words;
    // The signs' screens were drawn again: the overlay is composed anew.
    overlay_ = nullptr;
    full_upload_ = true;
    schedule_.need_whole();
}

void SdlDisplay::wait_for_input(Screen& screen, KeyQueue& keys) {
    if (offer_pending_) {
        // The title screen stands, waiting for its first key: the offer or the sign goes over it.
        offer_pending_ = false;
        holds_.take(told_sign_ ? HoldInput::told : HoldInput::offer);
    }
    if (std::exchange(list_pending_, false)) {
        const Hold was = holds_.hold();
        holds_.take(HoldInput::key_list);
        list_step(was, HoldEffect::none);
    }
    wait_for_events(screen, keys);
    // Time spent waiting for a key is no debt of the tick loop.
    pacer_.reset();
}

void SdlDisplay::wait_for_events(Screen& screen, KeyQueue& keys) {
    present_if_due(screen);
    int timeout_ms = kWaitMs;
    if (schedule_.pending(screen) && visible()) {
        // Wake up in time for the present that the refresh period held back.
        timeout_ms = static_cast<int>(schedule_.wait_ns(clock_.now_ns()) / kMillisecond) + 1;
    }
    // Awake for a held d-pad button's next repeat.
    timeout_ms = static_cast<int>(
        pad_repeat_.wait_ms(clock_.now_ns() / kMillisecond, static_cast<uint64_t>(timeout_ms)));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) handle(event, screen, keys);
    pump(screen, keys);
    refresh_title();
    present_if_due(screen);
}

void SdlDisplay::pump(Screen& screen, KeyQueue& keys) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, screen, keys);
    repeat_pad(keys);
}

void SdlDisplay::hold_while_paused(Screen& screen, KeyQueue& keys) {
    held_now();
    // F9 ends the hold too: the run goes on in the other language, held again where it arrives.
    while (holds_.held() && !closed() && !quit_signal_received() && !language_asked_)
        wait_for_events(screen, keys);
    holds_.release();
    pacer_.reset();
}

bool SdlDisplay::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::show_pointer(bool shown) {
    if (shown == pointer_shown_) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown_ = shown;
}

void SdlDisplay::refresh_title() {
    const uint64_t now = clock_.now_ns();
    if (screenshots_.take_news(news_))
        show_notice(news_.saved ? words_.screenshot_saved : words_.screenshot_failed,
                    news_.saved ? news_.path : news_.reason);
    notice_up_ = notice_.shown(now);
    if (notice_up_ || (now - title_changed_ns_ < kSecond && title_[0])) return;
    char title[kWindowTitleSize] = "porssipeli";
    if (title_source_)
        title_source_->write_title(
            title, sizeof title,
            WindowFacts{holds_.paused(), pacer_.ticks_per_second(), utf8_title_});
    if (std::strcmp(title, title_) == 0) return;
    std::memcpy(title_, title, sizeof title_);
    SDL_SetWindowTitle(window_, title_);
    title_changed_ns_ = now;
}

void SdlDisplay::show_notice(const char* words, const char* detail) {
    notice_.show(words, detail, utf8_title_, clock_.now_ns());
    SDL_SetWindowTitle(window_, notice_.title());
    title_[0] = '\0';    // the game's title is set again after it
    overlay_ = nullptr;  // and the line laid anew in fullscreen
    notice_up_ = true;
}

void SdlDisplay::toggle_fullscreen() {
    if (!fullscreen()) {
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Some window managers keep the desktop's size after fullscreen: put the old one back.
        SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
        SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
    }
    schedule_.need_whole();
    keep_way();
}

void SdlDisplay::keep_way() {
    if (!keeper_) return;
    WindowWay way{.fill = sharp_fill_, .fullscreen = fullscreen(), .w = 0, .h = 0};
    if (way.fullscreen) {
        way.w = windowed_w_;
        way.h = windowed_h_;
    } else {
        SDL_GetWindowSize(window_, &way.w, &way.h);
    }
    keeper_->keep(way);
}
