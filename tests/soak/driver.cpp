/*
 * Plays one game in-process on a display that takes the window's place. At each pass the display
 * has the invariants checked, samples memory when the day has changed, and then lets the plan push
 * its keys. Game, display and checker work on the same state and play record, so checks and keys
 * follow the live game. The report gets its memory samples during play and its totals after it.
 */
#include "driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "game/run_game.h"
#include "invariants.h"
#include "platform/graphics.h"
#include "platform/run_control.h"
#include "platform/screen.h"
#include "run/play_game.h"
#include "state/calendar.h"

namespace {

// The resident memory that the program itself made (heap, stack, the sanitizers' shadow), not
// the pages of its code that a new path through it brings in. Read without allocating, so that
// the look itself leaves nothing in the allocator's quarantine.
long resident_kb() {
    char text[4096];
    const int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0) return 0;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    // The label is eight characters long, so "RssAnon:  1234 kB" is read from just past the colon
    // and gives 1234; a missing label gives 0.
    const char* at = std::strstr(text, "RssAnon:");
    return at ? std::strtol(at + 8, nullptr, 10) : 0;
}

class DriverDisplay final : public Display {
  public:
    DriverDisplay(const GameState& g, const PlayState& play, KeyPlan& plan,
                  InvariantChecker& checker, GameReport& report)
        : g_(g), play_(play), plan_(plan), checker_(checker), report_(report) {}

    void on_pass(Screen& screen, KeyQueue& keys) override {
        checker_.on_pass(g_, play_, screen);
        if (play_.day != last_day_) {
            // Starting from -1, day 0 already counts as a change. A first sample of 0 means none
            // yet, so a failed read is tried again on the next day.
            last_day_ = play_.day;
            // A look every month: the memory of the first day, and of the last one seen.
            if (report_.rss_first_day_kb == 0) report_.rss_first_day_kb = resident_kb();
            if (play_.day % kDaysPerMonth == 0) report_.rss_last_day_kb = resident_kb();
        }
        plan_.on_pass(g_, play_, keys);
    }
    void wait_for_input(Screen&, KeyQueue& keys) override { keys.push(plan_.on_wait(g_, play_)); }
    bool has_live_keys() const override { return true; }
    bool closed() const override { return false; }

  private:
    const GameState& g_;
    const PlayState& play_;
    KeyPlan& plan_;
    InvariantChecker& checker_;
    GameReport& report_;
    int16_t last_day_ = -1;
};

}  // namespace

GameReport play_game(const GameSetup& setup, KeyPlan& plan) {
    static Screen screen;
    static GameState g;
    // The static state outlives the call, so without this a second game would begin with the first
    // one's values.
    g = GameState{};
    PlayState play;
    GameReport report;
    InvariantChecker checker;
    DriverDisplay display(g, play, plan, checker, report);
    SessionOptions options;
    options.display = &display;
    options.max_days = setup.max_days;

    const PlayedGame played =
        play_in_process(screen, options, setup.seed, g, play, [&](GameState&, PlayState&) {
            world_setup(g, play);
            // A quit during setup skips the forcing, the loop and the checker's start and finish,
            // but the report is still filled in.
            if (quit_requested()) return;
            if (setup.force) {
                // Seeded from the game's own seed, so a failing forced state can be made again.
                std::mt19937 random(setup.seed);
                setup.force(g, play, random);
            }
            // Started after the forcing, so the checker's starting point is the forced state.
            checker.start(g, play);
            game_loop(g, play);
            checker.finish(g, play, screen);
        });
    restorecrtmode();
    // Replaces the last monthly sample with one taken after play.
    report.rss_last_day_kb = resident_kb();
    report.passes = played.passes;
    report.days = played.days_run;
    report.winner = play.winner;
    report.end = played.end;
    report.failures = checker.failures();
    return report;
}

bool long_soak() {
    // An unset variable gives null, which must not reach strcmp; other values, such as "1", mean
    // the short runs.
    const char* soak = std::getenv("PORSSIPELI_SOAK");
    return soak && std::strcmp(soak, "long") == 0;
}
