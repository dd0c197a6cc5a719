// The window display (SDL2): the 640x480 screen in a resizable window or on the whole desktop,
// filling it by the fill rule (whole pixels where they fill most of it, else sharp fill:
// sharp_fill_window.h), or in whole pixels alone with black bars; keys from the keyboard into the
// key queue; the tick loop's pace. Its own keys, which the game never sees: F11 and Alt+Enter
// toggle fullscreen, F10 switches between the fill rule and whole pixels alone and tells which for
// a few seconds as the screenshot's notice is told, F9 asks the run for the game in the other
// language, F12 saves a screenshot in the pictures folder
// and names it for a few seconds (screenshots.h, display/notice.h), Pause and P hold the game until
// the next key, with a sign over the dimmed picture; F1 shows and hides the guide over the picture
// and holds the game while it is shown. A gamepad (SDL's game controller API) plays with the keys'
// own codes: the d-pad is the arrows, the shoulders "+" and "-", A and B "k" and "e", Y "q", the
// other buttons Space; Start pauses, Back asks and ends the game as Esc does, the pad's own Guide
// button is F1; in F2's list the d-pad and the left stick choose, A goes on, X watches. The title
// bar shows the speed and the date, or the pause, refreshed at most once a second; the mouse
// pointer hides while keys are used and in fullscreen. Only this header names SDL types, and only
// as declarations.
//
// Presenting: at most once per display refresh and only when the screen changed, the changed
// rectangles alone, scaled, are painted into the window's surface and handed to the system.
// Where no such surface can be had (or it is not in the window's pixels, as on a HiDPI display
// of some systems), or PORSSIPELI_PRESENT=renderer asks for it, SDL's renderer shows the whole
// picture through a streaming texture instead. With PORSSIPELI_STATS set, the window prints
// one line of figures when it closes (docs/automation.md). Its lines for the player go through
// the writer handed in (display/tell_line.h). The holds (pause, guide, the pad's question) are
// display/holds.h's; the keys and buttons are mapped in sdl_input.h, and the picture is presented
// by sdl_present.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "display/game_list.h"
#include "display/held_repeat.h"
#include "display/holds.h"
#include "display/notice.h"
#include "display/pacing.h"
#include "display/present_schedule.h"
#include "display/scaling.h"
#include "display/sdl/screenshots.h"
#include "display/sdl/sharp_fill_window.h"
#include "display/tell_line.h"
#include "display/title_source.h"
#include "display/window_way.h"

#include "platform/screen.h"

struct SDL_Window;
struct _SDL_GameController;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;
using SDL_Keycode = int32_t;

struct SdlDisplayOptions {
    // Window scale, the picture in whole pixels alone; unset: the largest that fits the desktop,
    // the picture by the fill rule.
    std::optional<int> scale;
    // The fill rule with the window as large as the desktop holds (scale is then unset).
    bool sharp_fill = false;
    // Whole pixels without a scale: the way kept from an earlier run (F10). Without it, or a scale,
    // the picture fills the window by the rule.
    bool whole_pixels = false;
    bool fullscreen = false;
    // The size the player left the window at (kept by `keeper`), taken when no scale is asked
    // for, held to the usable desktop; 0: none.
    int window_w = 0, window_h = 0;
    // Told the window's way when F10 or F11 changes it and when the window closes; none: nobody.
    const WindowWayKeeper* keeper = nullptr;
    const WindowTitleSource* title = nullptr;  // what the title shows; none: just the name
    // Opened hidden, shown by begin_live: a continued game replays unseen.
    bool hidden = false;
    // The window's icon: the top-left icon_size x icon_size pixels of this screen, colour 0
    // see-through; none without it.
    const Screen* icon = nullptr;
    int icon_size = 0;
    // Laid over the picture (display/overlay.h): the sign while Pause or P holds the game, and
    // the guide that F1 shows and hides, holding the game while it is shown. None: not shown (and
    // without a guide F1 does nothing).
    const Screen* pause_sign = nullptr;
    const Screen* guide = nullptr;
    // A saved game offered over the title screen, until its first key (Enter takes it, see
    // display/holds.h); none: no offer.
    const Screen* offer_sign = nullptr;
    // Or a sign that tells something over the title screen (no saved game: a new game begins),
    // until its first key, which takes it away and goes nowhere; none: no such sign.
    const Screen* told_sign = nullptr;
    // The pad's question before its Back ends the game (A yes, B no); none: Back ends it at once.
    const Screen* end_question = nullptr;
    // The kept games that F2 lists over the picture; none: F2 is a key like any other.
    GameList* game_list = nullptr;
    // The list shown at the first wait for a key, over the title screen.
    bool list_at_start = false;
    // A hint laid over the undimmed picture in fullscreen, where there is no title bar, until the
    // first key; none: never.
    const Screen* fullscreen_hint = nullptr;
    // The words that tell, for a few seconds in the title bar (in fullscreen over the picture,
    // display/notice.h), a screenshot saved (before its path) or not (before why), and F10's way
    // of showing the picture.
    Display::Words words{.screenshot_saved = "screenshot saved: ",
                         .screenshot_failed = "screenshot not saved: ",
                         .fill_rule = "picture: filling the window",
                         .whole_pixels = "picture: whole pixels only"};
    // The writer of the window's lines for the player; none: stderr.
    TellLine tell = nullptr;
    // The run's ending when the display is lost where the run cannot come back to end itself
    // (display/sdl/x11_connection.h): it writes what the run leaves and never returns.
    void (*end_run)() = nullptr;
};

class SdlDisplay final : public Display {
  public:
    // Opens the window; null with the reason in error when there is no display to open it on.
    static std::unique_ptr<SdlDisplay> open(const SdlDisplayOptions& options, std::string& error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    void on_pass(Screen& screen, KeyQueue& keys) override;
    void wait_for_input(Screen& screen, KeyQueue& keys) override;
    bool has_live_keys() const override { return true; }
    bool closed() const override {
        if (hidden_ || replaying_unseen_) look_at_connection();
        return closed_ || offer_taken_ || connection_lost_ || window_gone_;
    }
    void begin_live(Screen& screen) override;
    void show_sign(const Screen* sign) override { run_sign_ = sign; }
    void resume_pace() override { pacer_.reset(); }
    bool offer_taken() const override { return offer_taken_; }
    void go_on_with_offer(const WindowTitleSource* title) override;
    void go_on_shown(const Handing& next) override;
    bool switches_language() const override { return true; }
    bool take_language_switch() override { return std::exchange(language_asked_, false); }
    void retell(const Words& words) override;

  private:
    SdlDisplay() : pacer_(clock_) {}
    // The parts of opening: the options taken, the window's size, the window and its way.
    void take_options(const SdlDisplayOptions& options);
    void choose_window_size(const SdlDisplayOptions& options);
    bool create_window(const SdlDisplayOptions& options);

    // Hidden while a continued game replays, the window sees no events: its connection is asked
    // about now and then (about every 100 ms), so that a lost display ends the replay too.
    void look_at_connection() const;
    void pump(Screen& screen, KeyQueue& keys);
    // Sleeps until an event comes (or a while, for signals) and takes it with the rest.
    void wait_for_events(Screen& screen, KeyQueue& keys);
    void handle(const SDL_Event& event, Screen& screen, KeyQueue& keys);
    void window_event(const SDL_WindowEvent& event);
    void key_down(const SDL_KeyboardEvent& event, Screen& screen, KeyQueue& keys);
    void hold_while_paused(Screen& screen, KeyQueue& keys);
    // A pad plugged in or out, and its buttons.
    void pad_added(int device);
    void pad_removed(int32_t instance);
    void pad_button(uint8_t button, KeyQueue& keys);
    // What a key or button did to F2's list: opened it (was: the hold before), moved the choice or
    // took the game chosen.
    void list_step(Hold was, HoldEffect effect);
    void show_list_row(int row);
    void pad_button_down(uint8_t button, KeyQueue& keys);
    // The left stick past half its travel is the d-pad's button of its way.
    void pad_stick(uint8_t axis, int16_t value, KeyQueue& keys);
    // A joystick plugged in that SDL has no mapping for is told once.
    void joystick_added(int device);
    // The held d-pad button's repeat, when one is due.
    void repeat_pad(KeyQueue& keys);
    // The window's own keys, which the game never sees and no hold stops; true when the key was
    // one.
    bool window_key(SDL_Keycode sym, uint16_t mod, bool repeat, uint32_t at, Screen& screen);
    // What is laid over the picture now: the pause sign, the guide, or nothing.
    const Screen* wanted_overlay() const;
    // The screen to show: the game's, or the overlay laid over it; changed is what changed of it.
    const Screen& shown_screen(Screen& screen, DirtyRects& changed, bool whole);
    // Presents when the schedule says so and the window is visible.
    void present_if_due(Screen& screen);
    void present(Screen& screen);
    // The window surface's way: false when the surface cannot be had or is not fit for it.
    bool present_to_surface(const Screen& screen, const DirtyRects& changed, bool whole);
    void present_by_renderer(const Screen& screen, const DirtyRects& changed);
    // Whether the window surface covers the window pixel for pixel.
    bool surface_fits() const;
    bool open_renderer();
    // The surface's way is over (no surface, or not in pixels): the renderer takes over, if it
    // can be had; false when it cannot.
    bool leave_surface();
    void toggle_fullscreen();
    // The way as it is now, handed to the keeper.
    void keep_way();
    void set_icon(const Screen& icon, int size);
    // The title set anew when its text changed, at most once a second; a screenshot's notice at
    // once, in its place for a few seconds.
    void refresh_title();
    // The notice shown at once (title bar, or a line in fullscreen) for a few seconds.
    void show_notice(const char* words, const char* detail);
    void show_pointer(bool shown);
    void read_refresh_period();
    // Minimised or hidden, nothing is drawn.
    bool visible() const;
    bool fullscreen() const;
    void print_stats();

    SystemClock clock_;
    Pacer pacer_;
    PresentSchedule schedule_;
    SDL_Window* window_ = nullptr;
    // The window surface's way, and the surface last painted: its size, format and colours.
    bool use_surface_ = false;
    int surface_w_ = 0, surface_h_ = 0;
    uint32_t surface_format_ = 0;
    OutputColours surface_colours_{};
    // The renderer's way.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    const WindowTitleSource* title_source_ = nullptr;
    char title_[kWindowTitleSize] = "porssipeli";
    uint64_t title_changed_ns_ = 0;
    bool utf8_title_ = false;
    bool pointer_shown_ = true;
    std::vector<uint32_t> rgb_;    // the screen through the palette, as last uploaded
    bool sharp_fill_ = false;      // the fill rule rather than whole pixels alone (F10)
    bool language_asked_ = false;  // F9 pressed, not yet taken by the run
    SharpFillWindow sharp_;
    bool full_upload_ = true;  // the texture holds nothing yet (or lost its contents)

    bool closed_ = false;
    bool connection_lost_ = false;  // the X server went away: the run ends as when closed
    bool window_gone_ = false;      // another program destroyed the window
    bool hidden_ = false;           // opened hidden, until begin_live shows it
    mutable uint32_t looks_ = 0;    // closed() asked while hidden
    mutable uint64_t looked_ms_ = 0;
    Holds holds_;
    const Screen* end_question_ = nullptr;
    // The offer of a saved game: laid at the first wait for a key unless a key reached the game
    // before it, taken by Enter; while the saved game replays, nothing is presented. The told
    // sign is laid as the offer is (pending for either), and only taken away.
    const Screen* offer_sign_ = nullptr;
    const Screen* told_sign_ = nullptr;
    bool offer_pending_ = false;
    bool offer_taken_ = false;
    bool replaying_unseen_ = false;
    // F2's list: its rows, the row chosen and its sign as last drawn.
    GameList* list_ = nullptr;
    int list_rows_ = 0, list_chosen_ = 0;
    bool list_pending_ = false;  // to be shown at the first wait for a key
    const Screen* list_sign_ = nullptr;
    std::array<_SDL_GameController*, 4> pads_{};
    HeldRepeat pad_repeat_;          // the held d-pad button (or stick way)
    int stick_x_ = 0, stick_y_ = 0;  // the left stick's ways: -1, 0 or 1
    // The joysticks without a mapping told already (their GUIDs), not to tell them twice.
    std::array<std::array<uint8_t, 16>, 8> told_unknown_{};
    size_t told_unknowns_ = 0;
    const Screen* pause_sign_ = nullptr;
    const Screen* guide_ = nullptr;
    const Screen* hint_ = nullptr;                 // until the first key
    const Screen* run_sign_ = nullptr;             // the run's own, as the watch's end sign
    const Screen* overlay_ = nullptr;              // laid over the picture as last shown
    Screen composed_;                              // the picture with the overlay over it
    static constexpr uint32_t kTapWithinMs = 150;  // below the shortest key repeat delay in use
    uint32_t f12_counted_at_ = 0;                  // the last F12 press that made a screenshot
    int windowed_w_ = 0, windowed_h_ = 0;          // the window's size before fullscreen
    int windowed_x_ = 0, windowed_y_ = 0;
    const WindowWayKeeper* keeper_ = nullptr;
    // F12's screenshots, written off the tick loop; the last one is waited for at the close.
    ScreenshotWriter screenshots_;
    // How the last one went, told for a few seconds.
    ScreenshotNews news_;
    Notice notice_;
    bool notice_up_ = false;  // shown, as refresh_title last saw
    Words words_{};
    TellLine tell_ = nullptr;
    // PORSSIPELI_STATS: figures of the run.
    bool stats_ = false;
    uint64_t opened_ns_ = 0;
    uint64_t first_present_ns_ = 0;
    uint64_t first_pass_ns_ = 0;
    uint64_t passes_ = 0;
};
