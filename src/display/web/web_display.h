// The page's display (web build), run in the page's worker: the 640x480 screen on the page's
// canvas through the 16-colour palette, keys from the page's key events into the key queue, and
// the tick loop's pace, kept by sleeping in the worker's event loop (the blocking game loop runs
// under Asyncify). Its own keys never reach the game: F11 and Alt+Enter toggle fullscreen, Pause
// holds the game until the next key; a hidden tab holds it too, without using up a key, and so
// does the page's question whether to end. The holds are display/holds.h's, as the window's: the
// page hands on its keys and what happens to it, and shows the pause they tell. A screen
// that waits for a key, a pause and a hidden tab sleep until something happens. The picture is
// painted here, in the canvas's device pixels, by the rule of scaling.h (whole pixels, or sharp
// fill); web_display.js hands the canvas what changed at most once per display refresh, and
// page_display.js, on the page, owns the keys, the stage's size, fullscreen and the question.
// The page is told when a board question waits, and while it reads the game aloud (its switch
// comes as an input of its own) the game's facts where they changed, once a batch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/game_facts.h"
#include "display/holds.h"
#include "display/pacing.h"
#include "display/present_schedule.h"
#include "display/scaling.h"
#include "display/shown_screen.h"

class WebDisplay final : public Display {
  public:
    // Opens on the page's canvas; null with the reason in error where there is no page (node).
    // facts (may be null) tells the game's facts to the page.
    static std::unique_ptr<WebDisplay> open(const GameFactsSource* facts, std::string& error);
    // Shows the last screen, which the canvas keeps, and leaves the page's keys to the page.
    ~WebDisplay() override;
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

    void on_pass(Screen& screen, KeyQueue& keys) override;
    void wait_for_input(Screen& screen, KeyQueue& keys) override;
    bool has_live_keys() const override { return true; }
    // A page is never closed under the game: closing the tab ends everything at once.
    bool closed() const override { return false; }
    // A continued game's replay is over: the whole screen is shown, and the page holds the game
    // until the player's next key.
    void begin_live(Screen& screen) override;
    // The page's language button: the game goes on in the other language by the window's rule.
    bool switches_language() const override { return true; }
    bool take_language_switch() override {
        const bool asked = language_asked_;
        language_asked_ = false;
        return asked;
    }

  private:
    // The pacer's clock. Its sleeps are the browser's turns: the screen is presented first.
    class PageClock final : public Clock {
      public:
        explicit PageClock(WebDisplay& display) : display_(display) {}
        uint64_t now_ns() override { return system_.now_ns(); }
        void sleep_ns(uint64_t ns) override;

      private:
        WebDisplay& display_;
        SystemClock system_;
    };

    explicit WebDisplay(const GameFactsSource* facts);
    // Presents, lets the browser run for about ms milliseconds and takes the keys that came.
    void yield(uint32_t ms);
    // Paints what changed into the picture (what the drawing marked and really differs from what
    // the picture shows) and hands it to the page. It runs only at a yield,
    // which comes at most once a refresh, so the schedule keeps only what there is to show.
    void present();
    // Takes up the canvas's size and the mode asked for when they changed: a new picture.
    void fit_to_space();
    // Takes the page's keys through the holds into the key queue, and its hold inputs.
    void take_keys();
    // Tells the page the holds when they changed.
    void tell_holds();
    // Tells the page whether a board question waits, and the facts where they changed while the
    // page reads them.
    void tell_facts();
    // Sleeps while the game is held (paused, the tab hidden, the page asking).
    void hold();

    PageClock clock_;
    Pacer pacer_;
    Screen* screen_ = nullptr;  // the run's screen and key queue, as last handed in
    KeyQueue* keys_ = nullptr;
    Holds holds_;
    bool told_paused_ = false, told_held_ = false;  // as the page was last told
    PresentSchedule schedule_;     // the canvas holds nothing of the screen until its first present
    ShownScreen shown_;            // the screen as the picture shows it
    bool yielded_ = false;         // the browser had a turn in this batch
    bool language_asked_ = false;  // the page's language button, not yet taken by the run
    uint64_t passes_ = 0;
    const OutputColours colours_;
    int space_generation_ = -1;  // of the canvas's size the picture was made for
    PictureFit fit_;
    SharpFillTaps taps_;
    std::vector<uint32_t> picture_;  // the canvas's pixels, picture_w_ a row
    int picture_w_ = 0;
    const GameFactsSource* facts_source_;
    bool reading_ = false;        // the page reads the game aloud
    bool told_question_ = false;  // as the page was last told
    bool facts_told_ = false;     // told_facts_ holds what the page was told
    GameFacts facts_, told_facts_;
};
