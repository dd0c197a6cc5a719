#include "shell/window.h"

#include "platform/graphics.h"
#include "screen/icon.h"
#include "shell/game_date.h"
#include "shell/overlays.h"
#include "shell/window_title.h"

#ifdef PORSSIPELI_HAVE_SDL
#include "display/sdl/sdl_display.h"
#endif
#ifdef __EMSCRIPTEN__
#include "display/web/web_display.h"
#endif

void GameStatus::write_title(char* out, size_t size, const WindowFacts& facts) const {
    // The year is set once the title and help screens are over.
    const GameDay shown = day_on_screen(play_);
    const PlayStatus status{play_.in_play(), g_.ticks_per_day,
                            shown.day,       shown.year,
                            play_.won(),     record_ && record_->continuation_lost(),
                            language_};
    format_window_title(out, size, status, facts.paused, facts.passes_per_second, facts.utf8,
                        hint_);
}

void WatchTitle::write_title(char* out, size_t size, const WindowFacts& facts) const {
    const GameDay shown = day_on_screen(play_);
    const WatchStatus status{
        play_.in_play(), shown.day, shown.year, watch_.speed(), watch_.paused() || facts.paused,
        watch_.at_end(), language_};
    format_watch_title(out, size, status, facts.utf8);
}

namespace {

// The signs live as long as the window, drawn again in place when its words change.
struct SignScreens {
    Screen guide, pause_sign, end_question, hint;
};

[[maybe_unused]] const SignScreens& draw_signs(const WindowDuties& duties) {
    static SignScreens screens;
    SignTexts texts = *duties.signs;
    if (duties.watching) {
        texts.guide = texts.watch_guide;
        texts.guide_lines = texts.watch_guide_lines;
        texts.guide_end = texts.watch_guide_end;
    }
    draw_guide(screens.guide, texts);
    draw_pause_sign(screens.pause_sign, *duties.signs);
    draw_end_question(screens.end_question, *duties.signs);
    if (duties.first_start) draw_hint(screens.hint, *duties.signs);
    return screens;
}

}  // namespace

void retell_window(Display& display, const WindowDuties& duties) {
#ifdef PORSSIPELI_HAVE_SDL
    if (!duties.signs) return;
    draw_signs(duties);
    const SignTexts& t = *duties.signs;
    display.retell({t.screenshot_saved, t.screenshot_failed, t.fill_rule, t.whole_pixels});
#else
    (void)display;
    (void)duties;
#endif
}

std::unique_ptr<Display> open_window_display(const Options& options, const WindowDuties& duties,
                                             Screen& screen, std::string& error) {
#ifdef PORSSIPELI_HAVE_SDL
    initgraph(screen);
    draw_icon(kWindowIconSize);
    restorecrtmode();
    SdlDisplayOptions window;
    window.scale = options.scale;
    window.sharp_fill = options.sharp_fill;
    window.fullscreen = options.fullscreen;
    window.title = duties.title;
    window.hidden = duties.hidden;
    window.tell = duties.tell;
    window.icon = &screen;
    window.icon_size = kWindowIconSize;
    if (duties.signs) {
        const SignScreens& signs = draw_signs(duties);
        window.guide = &signs.guide;
        window.pause_sign = &signs.pause_sign;
        window.end_question = &signs.end_question;
        window.screenshot_saved = duties.signs->screenshot_saved;
        window.screenshot_failed = duties.signs->screenshot_failed;
        if (duties.first_start) window.fullscreen_hint = &signs.hint;
        window.fill_rule_words = duties.signs->fill_rule;
        window.whole_pixels_words = duties.signs->whole_pixels;
    }
    return SdlDisplay::open(window, error);
#elif defined(__EMSCRIPTEN__)
    // The page fits the canvas to the browser window itself and has a title and icon of its own;
    // it records every game itself.
    (void)options;
    (void)duties;
    (void)screen;
    return WebDisplay::open(error);
#else
    (void)options;
    (void)duties;
    (void)screen;
    error = "this build has no window display; run with --headless";
    return nullptr;
#endif
}
