// Watching a record: the watch's policy alone (the speed's steps, the pause, the days the jumps
// go to), the record read to be watched, and whole watches of a small stand-in game on a display
// that plays the watcher: live keys never reach the game, Left then Right comes back to the same
// screen, and the end holds on the screen a headless replay ends with.
#include "run/watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/headless_display.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "run/watch_record.h"

namespace {

constexpr Key kA{false, 'a'};
constexpr Key kK{false, 'k'};

// Presses the keys in order, at day count days_run.
void press_all(Watch& watch, const std::vector<Key>& keys, uint64_t days_run = 1) {
    for (const Key& key : keys) watch.press(key, days_run);
}

// How many of n passes the watch shows.
int shown_of(Watch& watch, int n) {
    int shown = 0;
    for (int i = 0; i < n; ++i) shown += watch.shows_pass() ? 1 : 0;
    return shown;
}

TEST(Watch, MinusDoublesAndPlusHalvesTheSpeedFromOneToSixtyFour) {
    const struct {
        std::vector<Key> keys;
        unsigned speed;
    } cases[] = {
        {{}, 1},
        {{kKeyPlus}, 1},
        {{kKeyMinus}, 2},
        {{kKeyMinus, kKeyMinus, kKeyMinus}, 8},
        {std::vector<Key>(6, kKeyMinus), 64},
        {std::vector<Key>(9, kKeyMinus), 64},
        {{kKeyMinus, kKeyMinus, kKeyPlus}, 2},
        {{kKeyMinus, kKeyPlus, kKeyPlus, kKeyMinus}, 2},
    };
    for (const auto& c : cases) {
        Watch watch(1000);
        press_all(watch, c.keys);
        EXPECT_EQ(watch.speed(), c.speed) << c.keys.size() << " keys";
        // The display is handed every speed'th pass, so its pace plays speed times the game's.
        EXPECT_EQ(shown_of(watch, 128), static_cast<int>(128 / c.speed));
    }
}

TEST(Watch, SpacePausesAndGoesOnAndOtherKeysDoNothing) {
    Watch watch(1000);
    press_all(watch, {kKeySpace});
    EXPECT_TRUE(watch.paused());
    press_all(watch, {kA, kKeyUp, kKeyDown, kK, kKeyEnter, function_key(1)});
    EXPECT_TRUE(watch.paused());
    EXPECT_EQ(watch.speed(), 1u);
    EXPECT_FALSE(watch.unseen());
    EXPECT_FALSE(watch.ends_game());
    press_all(watch, {kKeySpace});
    EXPECT_FALSE(watch.paused());
}

TEST(Watch, RightRunsUnseenToTheNextDaysStartAndLeftReplaysToThePreviousOnes) {
    const struct {
        Key key;
        uint64_t days_run;
        std::optional<uint64_t> target;
        bool restart;
    } cases[] = {
        {kKeyRight, 0, 1, false},  // from the title screens to the first day
        {kKeyRight, 5, 6, false},
        {kKeyLeft, 5, 4, true},
        {kKeyLeft, 2, 1, true},
        {kKeyLeft, 1, 1, true},              // in the first day: back to its start
        {kKeyLeft, 0, std::nullopt, false},  // nothing before the first day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key.code) + " at day " + std::to_string(c.days_run));
        Watch watch(1000);
        watch.press(c.key, c.days_run);
        EXPECT_EQ(watch.target_day(), c.target);
        EXPECT_EQ(watch.restart_due(), c.restart);
        EXPECT_EQ(watch.ends_game(), c.restart);
        if (!c.target) continue;
        // Unseen until the day's start: no pass shown, then every pass again.
        EXPECT_EQ(shown_of(watch, 50), 0);
        if (*c.target > 1) {
            watch.day_began(*c.target - 1);
            EXPECT_TRUE(watch.unseen());
        }
        watch.day_began(*c.target);
        EXPECT_FALSE(watch.unseen());
        EXPECT_EQ(shown_of(watch, 5), 5);
    }
}

// F9 plays the game again from its start, unseen up to its pass, where the watch comes back paused
// and shows that very pass at any speed; at the end too, which it leaves for the replay.
TEST(Watch, F9ReplaysUnseenToItsPassAndComesBackPaused) {
    for (const bool at_end : {false, true}) {
        for (const unsigned faster : {0u, 3u}) {
            SCOPED_TRACE(testing::Message()
                         << "at end " << at_end << ", speed x" << (1u << faster));
            Watch watch(1000);
            for (unsigned i = 0; i < faster; ++i) watch.press(kKeyMinus, 1);
            if (at_end) watch.reach_end();
            watch.switch_language(at_end ? watch.end_pass() : 40);
            EXPECT_TRUE(watch.language_due());
            EXPECT_TRUE(watch.restart_due());
            EXPECT_TRUE(watch.ends_game());
            EXPECT_TRUE(watch.paused());
            EXPECT_FALSE(watch.at_end());
            watch.restarted();
            watch.language_switched();
            EXPECT_FALSE(watch.language_due());
            const uint64_t target = at_end ? 1000 : 40;
            // A day's start on the way ends nothing.
            watch.day_began(1);
            for (uint64_t pass = 0; pass < target; ++pass) {
                watch.pass_began(pass);
                EXPECT_TRUE(watch.unseen()) << pass;
                EXPECT_FALSE(watch.shows_pass()) << pass;
            }
            watch.pass_began(target);
            EXPECT_FALSE(watch.unseen());
            EXPECT_TRUE(watch.shows_pass());
            EXPECT_TRUE(watch.paused());
            EXPECT_EQ(watch.speed(), 1u << faster);
        }
    }
}

// Quick presses, before the jumps of the earlier ones have arrived, each count from where those
// arrive: none is lost, at the record's end as elsewhere.
TEST(Watch, EachQuickPressIsOneDayFromWhereTheJumpsBeforeItArrive) {
    const struct {
        const char* name;
        bool at_end;
        uint64_t days_run;
        std::vector<Key> keys;
        uint64_t target;
        bool restart;
    } cases[] = {
        {"three Lefts", false, 9, {kKeyLeft, kKeyLeft, kKeyLeft}, 6, true},
        {"two Rights", false, 5, {kKeyRight, kKeyRight}, 7, false},
        {"Right then Left", false, 5, {kKeyRight, kKeyLeft}, 5, true},
        {"Left then Right", false, 5, {kKeyLeft, kKeyRight}, 5, true},
        {"Lefts past the first day", false, 3, {kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft}, 1, true},
        {"two Lefts at the end", true, 9, {kKeyLeft, kKeyLeft}, 7, true},
        {"Left and Right at the end", true, 9, {kKeyLeft, kKeyLeft, kKeyRight}, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch watch(1000);
        if (c.at_end) watch.reach_end();
        press_all(watch, c.keys, c.days_run);
        EXPECT_EQ(watch.target_day(), c.target);
        EXPECT_EQ(watch.restart_due(), c.restart);
        EXPECT_FALSE(watch.at_end());
    }
}

TEST(Watch, AtTheEndOnlyEscAndLeftDoAnything) {
    Watch watch(1000);
    watch.press(kKeyMinus, 3);
    watch.press(kKeyRight, 3);
    watch.reach_end();
    EXPECT_TRUE(watch.at_end());
    EXPECT_FALSE(watch.unseen());  // a jump past the end arrives there
    press_all(watch, {kKeySpace, kKeyRight, kKeyMinus}, 3);
    EXPECT_FALSE(watch.paused());
    EXPECT_EQ(watch.speed(), 2u);
    EXPECT_FALSE(watch.unseen());
    EXPECT_TRUE(watch.at_end());
    watch.press(kKeyLeft, 3);
    EXPECT_FALSE(watch.at_end());
    EXPECT_EQ(watch.target_day(), uint64_t{2});
    watch.restarted();
    watch.reach_end();
    watch.press(kKeyEsc, 3);
    EXPECT_FALSE(watch.at_end());
    EXPECT_TRUE(watch.stopped());
    EXPECT_TRUE(watch.ends_game());
}

// The record's end is the greatest of its final Esc's pass, its last progress mark and its last
// key's pass; the watched game reads the keys without that Esc, the replay all of them.
TEST(Watch, TheRecordEndsAtTheGreatestOfItsEscItsLastMarkAndItsLastKey) {
    const struct {
        const char* text;
        uint64_t end_pass;
        size_t shown_keys;
    } cases[] = {
        {"seed 5\n0 space\n0 space\n40 down\n", 40, 3},
        {"seed 5\n0 space\n0 space\n40 down\n# at 90\n", 90, 3},
        {"seed 5\n0 space\n# at 90\n0 space\n40 down\n# at 60\n", 60, 3},
        {"seed 5\n0 space\n0 space\n40 down\n70 esc\n", 70, 3},
        {"seed 5\n0 space\n0 space\n40 down\n# at 75\n70 esc\n# at 80\n", 80, 3},
        {"seed 5\n0 space\n0 space\n40 esc\n# at 10\n", 40, 2},
        {"seed 5\n", 0, 0},
        {"seed 5\n0 space\n0 space\n40 down", 40, 3},  // read as --keys reads it, last line too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<WatchedRecord> record =
            watched_record_of(parse_key_script(c.text, "r.keys"), "r.keys", error);
        ASSERT_TRUE(record) << error;
        EXPECT_EQ(record->seed, 5);
        EXPECT_EQ(record->end_pass, c.end_pass);
        EXPECT_EQ(record->shown.events.size(), c.shown_keys);
        EXPECT_EQ(record->whole.events.size(),
                  std::string_view(c.text).find("esc") != std::string_view::npos ? c.shown_keys + 1
                                                                                 : c.shown_keys);
    }
}

TEST(Watch, ARecordThatDoesNotParseOrHasNoSeedIsToldAtItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"seed 5\n0 space\nbogus\n", "r.keys:3: expected 'PASS KEY' or 'seed N'"},
        {"seed 5\n9 space\n3 down\n", "r.keys:3: passes must not decrease"},
        {"0 space\n", "r.keys:1: no seed line: not the record of a game"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(watched_record_of(parse_key_script(c.text, "r.keys"), "r.keys", error));
        EXPECT_EQ(error, c.error);
    }
}

// --- whole watches of a stand-in game --------------------------------------------------------

constexpr int kPassesPerDay = 10;

// A small game on the platform as the real one stands on it: a title screen's blocking read,
// then days of kPassesPerDay passes, one key polled a pass, Esc or q ending it. Every key it reads
// and every pass leaves pixels, so the screen tells what it read and how far it got.
struct StandIn {
    std::vector<int> read;  // the keys it read, by key number
    uint64_t pass = 0;      // the pass under way (the one begun last)

    GameSteps steps() {
        return [this](GameState& g, PlayState& play) {
            read.clear();
            pass = 0;
            if (getch() == 27) return;
            play.year = 2000;
            uint64_t begun = 0;
            for (play.day = 0;; ++play.day) {
                if (!begin_day()) return;
                for (play.tick = 0; play.tick < kPassesPerDay; ++play.tick) {
                    pass = begun++;
                    begin_pass();
                    putpixel(static_cast<int>(pass % 640), static_cast<int>(pass / 640), 1);
                    if (!kbhit()) continue;
                    int code = getch();
                    if (code == 0) code = key_number(Key{true, static_cast<uint8_t>(getch())});
                    if (code == 27) return;
                    read.push_back(code);
                    if (code == 'q') return;  // as the winner's box closes: the game is over
                    g.company_price[0] += code;
                    putpixel(static_cast<int>(pass % 640), 400, 2 + static_cast<int>(read.size()));
                }
            }
        };
    }
};

// The window as the watcher plays it: at every pass it is handed, and every wait, the test's
// hand sees the screen and may type keys.
class Watcher final : public Display {
  public:
    using Hand = std::function<void(Watcher&, const Screen&, KeyQueue&)>;
    explicit Watcher(Hand hand) : hand_(std::move(hand)) {}

    void on_pass(Screen& screen, KeyQueue& keys) override {
        ++passes;
        hand_(*this, screen, keys);
    }
    void wait_for_input(Screen& screen, KeyQueue& keys) override {
        ++waits;
        if (++waits_in_row > 1000) closed_ = true;  // a hand that never ends the wait
        hand_(*this, screen, keys);
    }
    bool has_live_keys() const override { return true; }
    bool closed() const override { return closed_; }
    void show_sign(const Screen* s) override {
        sign = s;
        waits_in_row = 0;
    }
    void resume_pace() override { ++resumed; }

    int passes = 0;
    int resumed = 0;  // paces taken up anew after a jump
    int waits = 0;
    int waits_in_row = 0;
    const Screen* sign = nullptr;
    bool closed_ = false;

  private:
    Hand hand_;
};

std::vector<uint8_t> pixels_of(const Screen& screen) {
    return {screen.pixels(), screen.pixels() + Screen::kWidth * Screen::kHeight};
}

// The record: the title's key, three keys in the first days, the Esc at pass 45.
WatchedRecord stand_in_record(bool with_esc = true) {
    std::string error;
    const std::string text =
        std::string("seed 9\n0 space\n3 97\n15 k\n27 up\n") + (with_esc ? "45 esc\n" : "# at 38\n");
    return *watched_record_of(parse_key_script(text, "r"), "r", error);
}

struct Headless {
    Screen screen;
    std::vector<int> read;
};

// The record played as --headless --keys plays it.
Headless headless_replay(const WatchedRecord& record) {
    Headless out;
    StandIn game;
    HeadlessDisplay display;
    SessionOptions options;
    options.display = &display;
    options.script = &record.whole;
    GameState g;
    PlayState play;
    play_in_process(out.screen, options, record.seed, g, play, game.steps());
    restorecrtmode();
    out.read = game.read;
    return out;
}

TEST(WatchRecord, LiveKeysNeverReachTheGameAndTheEndHoldsOnTheHeadlessReplaysScreen) {
    const WatchedRecord record = stand_in_record();
    StandIn game;
    Screen screen, end_sign;
    std::vector<uint8_t> at_end;
    std::vector<int> read_at_end;
    Watcher display([&](Watcher& d, const Screen& shown, KeyQueue& keys) {
        if (d.sign) {
            at_end = pixels_of(shown);
            read_at_end = game.read;
            keys.push(kKeyEsc);
            return;
        }
        // Every key of the game at every pass, and the watch's own slower and faster.
        for (const Key key : {kKeyDown, kK, kKeyEnter, kKeyQ, kKeyPlus, kKeyMinus}) keys.push(key);
    });
    Watch watch(record.end_pass);
    GameState g;
    PlayState play;
    watch_record(screen, display, record, &end_sign, watch, g, play, game.steps());
    restorecrtmode();
    EXPECT_TRUE(watch.stopped());
    EXPECT_EQ(display.sign, nullptr);  // taken away when the watch went on
    const Headless replay = headless_replay(record);
    EXPECT_EQ(read_at_end, (std::vector<int>{'a', 'k', key_number(kKeyUp)}));
    EXPECT_EQ(read_at_end, replay.read);
    ASSERT_FALSE(at_end.empty());
    EXPECT_EQ(at_end, pixels_of(replay.screen));
}

// A game that ends by itself before its record does (a winner's box closed by the record's q)
// holds its last screen under the sign too, and Left there plays it again.
TEST(WatchRecord, AGameEndedByItselfHoldsItsLastScreenUnderTheSign) {
    std::string error;
    const WatchedRecord record = *watched_record_of(
        parse_key_script("seed 9\n0 space\n3 97\n12 q\n40 k\n", "r"), "r", error);
    StandIn game;
    Screen screen, end_sign;
    std::vector<std::vector<uint8_t>> at_end;
    Watcher display([&](Watcher& d, const Screen& shown, KeyQueue& keys) {
        if (d.sign != &end_sign) return;
        at_end.push_back(pixels_of(shown));
        keys.push(at_end.size() == 1 ? kKeyLeft : kKeyEsc);
    });
    Watch watch(record.end_pass);
    GameState g;
    PlayState play;
    watch_record(screen, display, record, &end_sign, watch, g, play, game.steps());
    restorecrtmode();
    EXPECT_TRUE(watch.stopped());
    EXPECT_EQ(game.read, (std::vector<int>{'a', 'q'}));
    EXPECT_EQ(game.pass, 12u);
    const Headless replay = headless_replay(record);
    ASSERT_EQ(at_end.size(), 2u);
    EXPECT_EQ(at_end[0], pixels_of(replay.screen));
    EXPECT_EQ(at_end[1], at_end[0]);
}

TEST(WatchRecord, SpeedShowsEveryNthPassAndAPauseHoldsThePicture) {
    const WatchedRecord record = stand_in_record();
    StandIn game;
    Screen screen, end_sign;
    std::vector<uint64_t> shown_passes;
    int waits_paused = 0;
    Watcher display([&](Watcher& d, const Screen&, KeyQueue& keys) {
        if (d.sign) {
            keys.push(kKeyEsc);
            return;
        }
        if (d.waits > 0 && d.sign == nullptr && waits_paused < 5) {
            // Paused: the waits run, no pass does, until Space.
            if (++waits_paused == 5) keys.push(kKeySpace);
            return;
        }
        shown_passes.push_back(game.pass);
        if (game.pass == 1) {
            keys.push(kKeyMinus);
            keys.push(kKeyMinus);
        }
        if (game.pass == 9) keys.push(kKeySpace);
    });
    Watch watch(record.end_pass);
    GameState g;
    PlayState play;
    watch_record(screen, display, record, &end_sign, watch, g, play, game.steps());
    restorecrtmode();
    EXPECT_EQ(waits_paused, 5);
    EXPECT_EQ(shown_passes,
              (std::vector<uint64_t>{0, 1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45}));
}

TEST(WatchRecord, LeftThenRightComesBackToTheSameScreen) {
    for (const bool with_esc : {true, false}) {
        SCOPED_TRACE(with_esc);
        const WatchedRecord record = stand_in_record(with_esc);
        StandIn game;
        Screen screen, end_sign;
        int step = 0;
        std::vector<uint8_t> before, after;
        std::vector<int> read_before, read_after;
        std::vector<uint64_t> arrivals;
        Watcher display([&](Watcher& d, const Screen& shown, KeyQueue& keys) {
            if (d.sign) {
                keys.push(kKeyEsc);
                return;
            }
            if (step == 0 && game.pass == 4) {
                keys.push(kKeyRight);  // from day 1 to day 2's start
                ++step;
            } else if (step == 1) {
                arrivals.push_back(game.pass);
                keys.push(kKeyRight);  // on to day 3's start
                ++step;
            } else if (step == 2) {
                arrivals.push_back(game.pass);
                before = pixels_of(shown);
                read_before = game.read;
                keys.push(kKeyLeft);  // the game again, to day 2's start
                ++step;
            } else if (step == 3) {
                arrivals.push_back(game.pass);
                keys.push(kKeyRight);
                ++step;
            } else if (step == 4) {
                arrivals.push_back(game.pass);
                after = pixels_of(shown);
                read_after = game.read;
                ++step;
            }
        });
        Watch watch(record.end_pass);
        GameState g;
        PlayState play;
        watch_record(screen, display, record, &end_sign, watch, g, play, game.steps());
        restorecrtmode();
        // Each jump arrives at the first pass of its day, its pace taken up anew there.
        EXPECT_EQ(display.resumed, 4);
        EXPECT_EQ(arrivals, (std::vector<uint64_t>{kPassesPerDay, 2 * kPassesPerDay, kPassesPerDay,
                                                   2 * kPassesPerDay}));
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before, after);
        EXPECT_EQ(read_before, read_after);
        EXPECT_EQ(read_before, (std::vector<int>{'a', 'k'}));
    }
}

TEST(WatchRecord, TheEndHoldsUntilEscOrACloseAndLeftFromThereGoesBack) {
    const WatchedRecord record = stand_in_record();
    StandIn game;
    Screen screen, end_sign;
    int ends = 0;
    std::vector<uint64_t> end_passes;
    Watcher display([&](Watcher& d, const Screen&, KeyQueue& keys) {
        if (!d.sign) return;
        if (d.waits_in_row++ < 3) return;  // the end stands while nothing is typed
        end_passes.push_back(game.pass);
        keys.push(++ends == 1 ? kKeyLeft : kKeyEsc);
    });
    Watch watch(record.end_pass);
    GameState g;
    PlayState play;
    watch_record(screen, display, record, &end_sign, watch, g, play, game.steps());
    restorecrtmode();
    EXPECT_EQ(end_passes, (std::vector<uint64_t>{45, 45}));
    EXPECT_TRUE(watch.stopped());

    // A close ends the hold.
    Watcher closing([&](Watcher& d, const Screen&, KeyQueue&) {
        if (d.sign) d.closed_ = true;
    });
    Watch again(record.end_pass);
    watch_record(screen, closing, record, &end_sign, again, g, play, game.steps());
    restorecrtmode();
    EXPECT_TRUE(closing.closed());
    EXPECT_EQ(game.pass, 45u);
}

}  // namespace
