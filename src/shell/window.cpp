/*
 * Opens the display for a run and supplies what surrounds the picture: title, signs, F2's list and
 * the game's facts. The duties go into open_window_display, which draws the icon and signs and
 * hands the display pointers to them. Afterwards the title and facts objects read the live game
 * whenever they are called, and the settings keeper writes back the window's way. Signs, list and
 * keeper are static single objects, so they serve one window at a time. retell_window draws into
 * the same screens, which keeps the pointers handed out earlier good.
 */
#include "shell/window.h"

#include <utility>
#include "market/rankings.h"
#include "platform/cp437.h"

#include "platform/graphics.h"
#include "screen/icon.h"
#include "shell/game_date.h"
#include "shell/overlays.h"
#include "shell/window_title.h"

#ifdef PORSSIPELI_HAVE_SDL
#include "display/sdl/sdl_display.h"
#include "host/settings_file.h"
#include "shell/kept_games_list.h"
#endif
#ifdef __EMSCRIPTEN__
#include "display/web/web_display.h"
#endif

void GameStatus::write_title(char* out, size_t size, const WindowFacts& facts) const {
    // The year is set once the title and help screens are over.
    const GameDay shown = day_on_screen(play_);
    // record_ may be null, the constructor's default; the title then carries no warning.
    const PlayStatus status{play_.in_play(), g_.ticks_per_day,
                            shown.day,       shown.year,
                            play_.won(),     record_ && record_->continuation_lost(),
                            language_};
    format_window_title(out, size, status, facts.paused, facts.passes_per_second, facts.utf8,
                        hint_);
}

void WatchTitle::write_title(char* out, size_t size, const WindowFacts& facts) const {
    const GameDay shown = day_on_screen(play_);
    // Either pause counts: the watch's own or the window's.
    const WatchStatus status{
        play_.in_play(), shown.day, shown.year, watch_.speed(), watch_.paused() || facts.paused,
        watch_.at_end(), language_};
    format_watch_title(out, size, status, facts.utf8);
}

#ifdef PORSSIPELI_HAVE_SDL
namespace {

// Keeps the window's way in the settings file, but for what the command line chose for the run,
// which keeps the file's own. A file that is not ours is never written over.
class SettingsKeeper final : public WindowWayKeeper {
  public:
    // A true own_picture or own_fullscreen lets keep() write that part; false leaves the file's
    // value as it is.
    SettingsKeeper(std::string path, bool own_picture, bool own_fullscreen, TellLine tell)
        : path_(std::move(path)),
          own_picture_(own_picture),
          own_fullscreen_(own_fullscreen),
          tell_(tell) {}

    void keep(const WindowWay& way) const override {
        if (path_.empty()) return;
        // The file as it stands now, so that what was kept meanwhile (F9's language) stays.
        Settings settings;
        std::string why;
        // The file may have been damaged since the window opened; it is then left as it stands and
        // this change is not kept.
        if (read_settings(path_, settings, why) == SettingsRead::damaged) return;
        const Settings before = settings;
        if (own_picture_) {
            settings.fill = way.fill;
            settings.window = WindowSize{way.w, way.h};
        }
        if (own_fullscreen_) settings.fullscreen = way.fullscreen;
        // Nothing is written when the window's way already matches the file.
        if (settings == before) return;
        // Each change tries the write again, but a failure is told only once, so a file that
        // cannot be written does not repeat the line at every resize.
        if (!write_settings(path_, settings, why) && !told_) {
            tell_line(tell_, "settings not kept: " + why);
            told_ = true;
        }
    }

  private:
    const std::string path_;
    const bool own_picture_, own_fullscreen_;
    const TellLine tell_;
    // Mutable because keep() is const.
    mutable bool told_ = false;
};

// The window's way from the settings file where the command line leaves it open; the keeper of
// what the player changes, or null when the file is not ours.
const WindowWayKeeper* take_settings(const Options& options, TellLine tell,
                                     SdlDisplayOptions& window) {
    // A scale or sharp fill on the command line claims fill and window size together: neither is
    // then read from the file nor kept in it.
    const bool picture_asked = options.scale || options.sharp_fill;
    const std::string path = settings_file();
    Settings settings;
    std::string why;
    // Returns before any setting is applied, so the window stays as the options made it.
    if (read_settings(path, settings, why) == SettingsRead::damaged) {
        tell_line(tell, why);
        return nullptr;
    }
    if (!picture_asked) {
        if (settings.fill) {
            // One kept value sets two opposite switches: true gives sharp fill without whole
            // pixels, false the reverse. Without a kept value both stay as they were.
            window.sharp_fill = *settings.fill;
            window.whole_pixels = !*settings.fill;
        }
        if (settings.window) {
            window.window_w = settings.window->w;
            window.window_h = settings.window->h;
        }
    }
    if (!options.fullscreen) window.fullscreen = settings.fullscreen.value_or(false);
    // The display gets a bare pointer, so the keeper must outlive this call. The next call frees
    // it, after which an earlier display must no longer use it.
    static std::unique_ptr<SettingsKeeper> keeper;
    keeper = std::make_unique<SettingsKeeper>(path, !picture_asked, !options.fullscreen, tell);
    return keeper.get();
}

}  // namespace
#endif

bool window_offers_saved_games() {
#ifdef PORSSIPELI_HAVE_SDL
    return true;
#else
    return false;
#endif
}

namespace {

#ifdef PORSSIPELI_HAVE_SDL
// Built at first use, so list_playing can mark a game before a window has been opened.
KeptGamesList& kept_games_list() {
    static KeptGamesList list;
    return list;
}
#endif

// The signs live as long as the window, drawn again in place when its words change.
struct SignScreens {
    Screen guide, pause_sign, end_question, hint, no_saved_game;
};

// A code page 437 text as UTF-8, cut at a whole character where it does not fit.
void write_utf8(FactText& out, const char* text) {
    // Gives utf8_append the += it needs to write into a fixed array. One byte is held back for the
    // end; a byte that does not fit only sets full.
    struct Filling {
        FactText& out;
        size_t size = 0;
        bool full = false;
        void operator+=(char c) {
            if (size + 1 < out.size())
                out[size++] = c;
            else
                full = true;
        }
    } filling{out};
    for (const char* p = text; *p; ++p) {
        // In an 8-byte array with 6 bytes used, a two-byte letter puts its first byte at 6 and
        // finds no room for its second. Going back to 6 drops the half letter, and the end is
        // written over it.
        const size_t before = filling.size;
        // Through unsigned char, since bytes above 127 would be negative where char is signed.
        utf8_append(filling, cp437_code_point(static_cast<unsigned char>(*p)));
        if (filling.full) {
            filling.size = before;
            break;
        }
    }
    out[filling.size] = '\0';
}

// duties.signs must not be null; both callers test it first. The screens are static because the
// display keeps pointers to them.
[[maybe_unused]] const SignScreens& draw_signs(const WindowDuties& duties) {
    static SignScreens screens;
    // A copy, so that putting the watch's guide in place of the game's leaves the caller's texts
    // alone.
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
    if (duties.no_saved_game) draw_no_saved_game_sign(screens.no_saved_game, *duties.signs);
    return screens;
}

// The window's notices in the signs' words.
[[maybe_unused]] Display::Words notice_words(const SignTexts& t) {
    return {.screenshot_saved = t.screenshot_saved,
            .screenshot_failed = t.screenshot_failed,
            .fill_rule = t.fill_rule,
            .whole_pixels = t.whole_pixels};
}

}  // namespace

void list_playing(const std::string& path) {
#ifdef PORSSIPELI_HAVE_SDL
    kept_games_list().set_playing(path);
#else
    (void)path;
#endif
}

std::optional<ListedGame> take_listed_game() {
#ifdef PORSSIPELI_HAVE_SDL
    // Asked before take_chosen uses the choice up; it counts only when a path comes back.
    const bool watch = kept_games_list().chosen_to_watch();
    std::optional<std::string> path = kept_games_list().take_chosen();
    if (!path) return std::nullopt;
    return ListedGame{std::move(*path), watch};
#else
    return std::nullopt;
#endif
}

void retell_window(Display& display, const WindowDuties& duties) {
#ifdef PORSSIPELI_HAVE_SDL
    if (!duties.signs) return;
    kept_games_list().use_texts(duties.signs);
    // The result is not needed, as the display already points to these screens. The duties need
    // the flags they had at opening, or the hint and the no-saved-game sign keep their old words.
    draw_signs(duties);
    display.retell(notice_words(*duties.signs));
#else
    (void)display;
    (void)duties;
#endif
}

bool GameFactsReader::question_waiting() const {
    return play_.in_play() && question_pending(g_.question_state);
}

void GameFactsReader::write_facts(GameFacts& out) const {
    out.in_play = play_.in_play();
    // A cursor outside the companies, such as -1 or 10, reads as company 0, so the indexing below
    // stays in range.
    const auto k =
        static_cast<size_t>(play_.cursor >= 0 && play_.cursor < kCompanies ? play_.cursor : 0);
    out.cursor = static_cast<int>(k);
    write_utf8(out.company, g_.company_name[k].data());
    out.price = g_.company_price[k];
    out.holding = g_.holdings[k];
    // A negative industry turns into a huge size_t, so the single test below catches both ends and
    // gives an empty name.
    const auto industry = static_cast<size_t>(g_.company_industry[k]);
    write_utf8(out.industry,
               industry < g_.industry_name.size() ? g_.industry_name[industry].data() : "");
    out.cash = g_.investor_cash[0];
    out.wealth = wealth_figures(g_)[0];
    // Rows count from 0, places from 1.
    out.place = g_.investor_row[0] + 1;
    // Set before the two lines below, which stay empty unless a question is pending, whatever text
    // the game still holds.
    out.question = question_waiting();
    write_utf8(out.question_line1, out.question ? g_.question_line1.data() : "");
    write_utf8(out.question_line2, out.question ? g_.question_line2.data() : "");
    // Passed on as it is, even out of range; only the name is then left empty.
    out.winner = play_.winner;
    write_utf8(out.winner_name, play_.winner >= 0 && play_.winner < kInvestors
                                    ? g_.investor_name[static_cast<size_t>(play_.winner)].data()
                                    : "");
}

std::unique_ptr<Display> open_window_display(const Options& options, const WindowDuties& duties,
                                             Screen& screen, std::string& error) {
#ifdef PORSSIPELI_HAVE_SDL
    // The icon is drawn with the game's own graphics calls, which need initgraph first. Its pixels
    // stay in the caller's screen, which window.icon points to, so the screen must not be drawn on
    // before the display has opened.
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
    window.end_run = duties.end_run;
    window.icon = &screen;
    window.icon_size = kWindowIconSize;
    // Must follow the option assignments above: it overrides some of them from the settings file,
    // and a later assignment would undo the kept fullscreen.
    window.keeper = take_settings(options, duties.tell, window);
    if (duties.signs) {
        const SignScreens& signs = draw_signs(duties);
        window.guide = &signs.guide;
        window.pause_sign = &signs.pause_sign;
        window.end_question = &signs.end_question;
        window.words = notice_words(*duties.signs);
        if (duties.first_start) window.fullscreen_hint = &signs.hint;
        if (duties.no_saved_game) window.told_sign = &signs.no_saved_game;
        if (duties.offer) {
            // Static like the other signs, because the display keeps its address.
            static Screen offer;
            draw_offer_sign(offer, *duties.signs, duties.offer_facts);
            window.offer_sign = &offer;
        }
        // The list needs words, so it is offered only when signs are given.
        if (duties.game_list) {
            kept_games_list().use_texts(duties.signs);
            window.game_list = &kept_games_list();
            window.list_at_start = duties.list_at_start;
        }
    }
    return SdlDisplay::open(window, error);
#elif defined(__EMSCRIPTEN__)
    // The page fits the canvas to the browser window itself and has a title and icon of its own;
    // it records every game itself.
    (void)options;
    (void)screen;
    return WebDisplay::open(duties.facts, error);
#else
    (void)options;
    (void)duties;
    (void)screen;
    error = "this build has no window display; run with --headless";
    return nullptr;
#endif
}
