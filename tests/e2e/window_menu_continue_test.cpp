// The menus' Continue, --continue --window: with no game kept to continue, a new game begins as a
// plain start's does, a sign over its title screen saying so; the window's picture is the game's
// own title screen but inside the sign, a key takes the sign away and reaches no game and no
// record. With a saved game it goes on with it as --continue does; a game held by another window
// or a damaged record is refused as --continue refuses it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/overlays.h"
#include "window_util.h"

namespace {

// How the picture differs from the screen, inside the sign's area and outside.
SignDifferences differences(const std::vector<uint32_t>& shown,
                            const std::vector<uint8_t>& screen) {
    return sign_differences(shown, screen, kNoSavedGameArea);
}

// A pixel inside the sign's box, blue while it is shown.
constexpr size_t kBand = static_cast<size_t>((kNoSavedGameArea.top + 4) * 640 + 4);

const std::vector<std::string> kContinueFromMenu = {"--continue", "--window"};

class MenuContinue : public Window {
  protected:
    void SetUp() override {
        Window::SetUp();
        dir_ = temp_dir("menu-continue");
        home_.emplace(dir_ + "/state");
    }
    std::vector<std::string> records() const {
        return records_in_folder(dir_ + "/state/porssipeli");
    }

    std::string dir_;
    std::optional<StateHome> home_;
};

TEST_F(MenuContinue, WithNoSavedGameANewGameBeginsTheSignOverItsTitleScreen) {
    // Plain --continue refuses, in one line.
    Game plain = start_game(dir_, {"--continue"});
    wait_for_end(plain);
    EXPECT_EQ(plain.status, 2) << plain.ending();
    EXPECT_NE(plain.err().find("no unfinished game to continue"), std::string::npos) << plain.err();

    Game g = start_game(dir_, kContinueFromMenu);
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    const std::vector<uint32_t> shown =
        picture_when(g, dir_ + "/sign.ppm", kBand, palette_colour(1));
    ASSERT_EQ(shown.size(), 640u * 480u);
    EXPECT_EQ(shown[kBand], palette_colour(1)) << "the sign's blue band";
    // A first start: the title tells where help is, as a plain start's does.
    EXPECT_TRUE(title_comes_to(window, "F1")) << title_of(window);
    // F12, a window key, leaves the sign standing and saves the game's own screen: the title
    // screen, the sign not in it.
    type_keys(window, "F12");
    const std::vector<uint8_t> title = f12_shot(screenshot_path(dir_, 1));
    ASSERT_EQ(title.size(), 640u * 480u);
    const SignDifferences d = differences(shown, title);
    EXPECT_EQ(d.outside, 0);
    EXPECT_GT(d.inside, 1000);
    // A modifier leaves it too; x takes it away, and the title screen stays as it was.
    type_keys(window, "shift x");
    const std::vector<uint32_t> after =
        picture_without_sign(g, dir_ + "/after.ppm", title, kNoSavedGameArea);
    ASSERT_EQ(after.size(), 640u * 480u);
    const SignDifferences gone = differences(after, title);
    EXPECT_EQ(gone.inside + gone.outside, 0);
    // The new game plays on from its title screen.
    type_keys(window, "space space Down Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(g.err(), "porssipeli: screenshot saved to " + screenshot_path(dir_, 1) + "\n");
    EXPECT_EQ(g.out(), kFarewell);
    // Its record is kept in the state folder as a plain start's is: its seed, then the keys
    // that reached the game, with neither the x nor the modifier.
    const std::vector<std::string> names = records();
    ASSERT_EQ(names.size(), 1u);
    const std::string record = dir_ + "/state/porssipeli/" + names[0];
    EXPECT_EQ(read_file(record).rfind("seed ", 0), 0u) << read_file(record);
    const std::vector<std::string> keys = {"space", "space", "down", "esc"};
    EXPECT_EQ(recorded_keys(record), keys);
    // Now there is a game to continue: plain --continue takes it.
    Game again = start_game(dir_, {"--continue"});
    const std::string resumed = find_window(again);
    ASSERT_FALSE(resumed.empty()) << again.err();
    ASSERT_EQ(x11_window(again, "close"), 0);
    wait_for_end(again);
    expect_clean_end(again);
}

using MenuContinueSaved = KeptGame;

TEST_F(MenuContinueSaved, WithASavedGameItGoesOnAsContinueDoes) {
    Game g = start_game(dir_, kContinueFromMenu);
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    // Paused, as --continue comes back, with no sign of its own and no offer.
    ASSERT_TRUE(title_comes_to(window, "porssipeli - tauko")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> resumed = f12_shot(screenshot_path(dir_, 1));
    ASSERT_EQ(resumed.size(), 640u * 480u);
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(g.out(), kFarewell);
    // The saved game's record and no other, with only the close's Esc more.
    EXPECT_EQ(records(), std::vector<std::string>{record_.substr(record_.rfind('/') + 1)});
    const std::vector<std::string> keys = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record_), keys);
    // The same day and screen as the record replayed headless to its end.
    Game same = start_game(dir_, {"--headless", "--keys", record_, "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end(same);
    EXPECT_EQ(resumed, read_png_indexes(dir_ + "/same.png"));
}

// What is not "no saved game" is told as plain --continue tells it: one line, exit 2, no window,
// no new game.
TEST_F(MenuContinueSaved, AGameHeldElsewhereOrADamagedRecordIsRefusedAsByContinue) {
    Game other = start_game(dir_, {"--continue", record_});
    ASSERT_FALSE(find_window(other).empty()) << other.err();
    Game held = start_game(dir_, kContinueFromMenu);
    wait_for_end(held);
    EXPECT_EQ(held.status, 2) << held.ending();
    EXPECT_NE(held.err().find("another window"), std::string::npos) << held.err();
    EXPECT_EQ(held.out(), "");
    ASSERT_EQ(x11_window(other, "close"), 0);
    wait_for_end(other);
    expect_clean_end(other);

    // A newer record that does not parse.
    const std::string damaged = dir_ + "/state/porssipeli/game-2099-01-01_00-00-00.keys";
    const std::string text = "seed 4242\n0 space\n0 space\n40 down\n41 jump\n";
    write_file(damaged, text);
    chmod(damaged.c_str(), 0600);
    const std::vector<std::string> before = records();
    Game refused = start_game(dir_, kContinueFromMenu);
    wait_for_end(refused);
    EXPECT_EQ(refused.status, 2) << refused.ending();
    EXPECT_NE(refused.err().find(":5: "), std::string::npos) << refused.err();
    EXPECT_EQ(refused.out(), "");
    EXPECT_EQ(records(), before);
    EXPECT_EQ(read_file(damaged), text);
}

}  // namespace
