// A plain start in the window with an unfinished game kept offers it over the title screen: the
// window's picture is the game's own title screen but inside the sign; Enter goes on with the
// saved game in the same window, paused on the same day and screen as the headless replay of its
// record, the new game's record dropped; any other key leaves the title screen as it was, and
// that key reaches no game and no record. The offered game is held by nobody while offered. A
// start with a seed or a named record offers nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/overlays.h"
#include "window_util.h"

namespace {

// How the picture differs from the screen, inside the offer's area and outside.
SignDifferences differences(const std::vector<uint32_t>& shown,
                            const std::vector<uint8_t>& screen) {
    return sign_differences(shown, screen, kOfferArea);
}

// A pixel inside the offer's box, blue while it is shown.
constexpr size_t kBand = static_cast<size_t>((kOfferArea.top + 4) * 640 + 4);

// The window's picture once the offer's blue band shows (or after the limit, as it is).
std::vector<uint32_t> picture_with_offer(const Game& g, const std::string& file) {
    return picture_when(g, file, kBand, palette_colour(1));
}

using Offer = KeptGame;

TEST_F(Offer, EnterGoesOnWithTheSavedGameInTheSameWindowPausedWhereItStopped) {
    Game g = start_game(dir_, {});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const std::vector<uint32_t> shown = picture_with_offer(g, dir_ + "/offer.ppm");
    ASSERT_EQ(shown.size(), 640u * 480u);
    EXPECT_EQ(shown[kBand], palette_colour(1)) << "the offer's blue band";
    // F12 saves the game's own screen: the title screen, the sign not in it.
    type_keys(window, "F12");
    const std::vector<uint8_t> title = f12_shot(screenshot_path(dir_, 1));
    ASSERT_EQ(title.size(), 640u * 480u);
    const SignDifferences d = differences(shown, title);
    EXPECT_EQ(d.outside, 0);
    EXPECT_GT(d.inside, 1000);
    type_keys(window, "Return");
    // Paused, as --continue comes back.
    title_comes_to(window, "porssipeli - tauko");
    EXPECT_EQ(title_of(window), "porssipeli - tauko");
    type_keys(window, "F12");
    const std::vector<uint8_t> resumed = f12_shot(screenshot_path(dir_, 2));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(g.err(), "porssipeli: screenshot saved to " + screenshot_path(dir_, 1) +
                           "\nporssipeli: screenshot saved to " + screenshot_path(dir_, 2) + "\n");
    // One farewell, after the saved game.
    EXPECT_EQ(g.out(), kFarewell);
    // The new game's record is gone; the saved game's has only the close's Esc more.
    EXPECT_EQ(records(), std::vector<std::string>{record_.substr(record_.rfind('/') + 1)});
    std::vector<std::string> keys = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record_), keys);
    // The same day and screen as the record replayed headless to its end.
    Game same = start_game(dir_, {"--headless", "--keys", record_, "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end(same);
    EXPECT_EQ(resumed, read_png_indexes(dir_ + "/same.png"));
}

TEST_F(Offer, AnyOtherKeyLeavesTheTitleScreenAndReachesNoGame) {
    Game g = start_game(dir_, {});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const std::vector<uint32_t> offered = picture_with_offer(g, dir_ + "/offer.ppm");
    ASSERT_EQ(offered.size(), 640u * 480u);
    EXPECT_EQ(offered[kBand], palette_colour(1)) << "the offer's blue band";
    // Offered, the game is held by nobody: another run may take it up meanwhile.
    Game other = start_game(dir_, {"--headless", "--continue", record_});
    wait_for_end(other);
    expect_clean_end(other);
    kept_ = read_file(record_);
    // A window key leaves the offer standing; x declines it.
    type_keys(window, "F12 x");
    const std::vector<uint8_t> title = f12_shot(screenshot_path(dir_, 1));
    ASSERT_EQ(title.size(), 640u * 480u);
    // The title screen as it was, nothing over it.
    const std::vector<uint32_t> shown =
        picture_without_sign(g, dir_ + "/after.ppm", title, kOfferArea);
    ASSERT_EQ(shown.size(), 640u * 480u);
    const SignDifferences d = differences(shown, title);
    EXPECT_EQ(d.inside + d.outside, 0);
    type_keys(window, "space space Down Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(g.err(), "porssipeli: screenshot saved to " + screenshot_path(dir_, 1) + "\n");
    // The saved game is as it was; the new game's record has no x.
    EXPECT_EQ(read_file(record_), kept_);
    const std::vector<std::string> names = records();
    ASSERT_EQ(names.size(), 2u);
    const std::string fresh =
        names[0] == record_.substr(record_.rfind('/') + 1) ? names[1] : names[0];
    const std::vector<std::string> keys = {"space", "space", "down", "esc"};
    EXPECT_EQ(recorded_keys(dir_ + "/state/porssipeli/" + fresh), keys);
}

TEST_F(Offer, AGameTakenUpInAnotherWindowSinceEndsTheRunWithTheLineWhy) {
    Game g = start_game(dir_, {});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    ASSERT_EQ(picture_with_offer(g, dir_ + "/offer.ppm").size(), 640u * 480u);
    Game other = start_game(dir_, {"--continue", record_});
    ASSERT_FALSE(find_window(other).empty()) << other.err();
    type_keys(window, "Return");
    wait_for_end(g);
    EXPECT_EQ(g.status, 1) << g.ending();
    EXPECT_NE(g.err().find("this game is being played in another window\n"), std::string::npos)
        << g.err();
    EXPECT_EQ(g.out(), "");  // no farewell: no game was played
    ASSERT_EQ(x11_window(other, "close"), 0);
    wait_for_end(other);
    expect_clean_end(other);
    // The new game's record went as at any close on the title screen.
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(Offer, AStartWithASeedOrANamedRecordOffersNothing) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed", "3"},
          std::vector<std::string>{"--record", "new.keys"}}) {
        SCOPED_TRACE(args[0]);
        const std::vector<std::string> before = records();
        Game g = start_game(dir_, args);
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        // Every key reaches the game: an offer would have taken the first.
        type_keys(window, "space space Escape");
        wait_for_end(g);
        expect_clean_end(g);
        EXPECT_EQ(read_file(record_), kept_);
        std::string fresh = dir_ + "/new.keys";
        for (const std::string& name : records()) {
            if (std::find(before.begin(), before.end(), name) == before.end())
                fresh = dir_ + "/state/porssipeli/" + name;
        }
        const std::vector<std::string> keys = {"space", "space", "esc"};
        EXPECT_EQ(recorded_keys(fresh), keys);
    }
}

}  // namespace
