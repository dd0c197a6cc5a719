// The interface that a display implements: the window (sdl_display), the headless display and the
// browser's. A display shows the Screen and feeds the key queue; the game never sees it.
//
// Presenting: the Screen records what changed as a short list of rectangles (Screen::dirty(),
// at most DirtyRects::kCapacity of them); a display takes them with Screen::take_dirty() when it
// presents and shows just those, keeping a PresentSchedule (present_schedule.h) to present at
// most once per refresh, never while nothing changed, and the whole picture once after it lost
// it. scaling.h paints a rectangle, scaled, into a 32-bit picture.
#pragma once

class Screen;
class KeyQueue;
class WindowTitleSource;

// Who is told at once when the game comes to be held (a pause, the guide) or the window loses
// the player's attention (its focus): the run writes where the game stands, for the player may
// leave it there.
struct HeldHook {
    void* owner = nullptr;
    void (*held)(void* owner) = nullptr;
};

class Display {
  public:
    virtual ~Display() = default;
    // The start of every tick-loop pass: a window keeps its pace, takes its events into the
    // queue and presents the screen when it is due.
    virtual void on_pass(Screen& screen, KeyQueue& keys) = 0;
    // A blocking read found no key: present, then wait a while for events.
    virtual void wait_for_input(Screen& screen, KeyQueue& keys) = 0;
    // Whether keys can come from anywhere but the key script.
    virtual bool has_live_keys() const = 0;
    // Whether the player closed the window.
    virtual bool closed() const = 0;
    // The replay of a continued game is over and play goes on live: a window that stayed hidden
    // while the replay ran shows itself, with the screen as the replay left it, paused.
    virtual void begin_live(Screen&) {}
    // A sign of the run's laid over the picture (display/overlay.h), as the watch's end sign,
    // until another or none (null) is laid; a display without a picture shows nothing.
    virtual void show_sign(const Screen*) {}
    // The run went on unseen for a while (a watch's jump): a paced display takes up its pace
    // from now, rather than racing to make up the time.
    virtual void resume_pace() {}
    // A saved game was offered over the title screen and the player took it: the run ends as by
    // a close (closed() says so), and the display is handed on to the run of the saved game,
    // which calls go_on_with_offer first. A display that offers nothing never says so.
    virtual bool offer_taken() const { return false; }
    // The display opens again for the run that follows, its title now from `title`: nothing is
    // shown until begin_live, so that the replay of the saved game stays unseen in the window as
    // it stood.
    virtual void go_on_with_offer(const WindowTitleSource*) {}
    // The display goes on, in the same window, for a run that shows itself at once (a watch of a
    // game chosen in F2's list, and the new game after it): its title now from `title`, the run's
    // ending at a lost display `end_run`, F2's list offered or not (`list`) and then shown at the
    // first wait for a key (`list_at_start`). The holds start afresh; no sign of the run before
    // stays.
    struct Handing {
        const WindowTitleSource* title = nullptr;
        void (*end_run)() = nullptr;
        bool list = false;
        bool list_at_start = false;
    };
    virtual void go_on_shown(const Handing&) {}
    // Whether the player can ask for the game in the other language (F9), and whether they did
    // since the last call (the asking is taken with the answer).
    virtual bool switches_language() const { return false; }
    virtual bool take_language_switch() { return false; }
    // The window's own words anew (its signs were drawn again in their screens, its notices in
    // other words): a display shows them from now on.
    struct Words {
        const char* screenshot_saved;
        const char* screenshot_failed;
        const char* fill_rule;
        const char* whole_pixels;
    };
    virtual void retell(const Words&) {}
    // The hook told of holds from now on; none (no owner): nobody.
    void tell_when_held(HeldHook hook) { held_hook_ = hook; }
    const void* held_hook_owner() const { return held_hook_.owner; }

  protected:
    // The game is held now, or the player looks away.
    void held_now() const {
        if (held_hook_.held) held_hook_.held(held_hook_.owner);
    }

  private:
    HeldHook held_hook_;
};
