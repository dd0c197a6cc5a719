// F2 lays the list of kept games over the picture: Enter goes on with the game chosen in the same
// window, paused where it stopped, the game being played saved as a close saves it (on the title
// screen: its record dropped); Esc closes the list and the game goes on. Delete removes the row's
// game after a yes, a no keeps it. A game that another window holds is refused and kept: the
// window plays on as it was. W watches the chosen game in the same window, the one being played
// saved first; Esc at the watch's end comes back to the list, over a new game's title screen.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/overlays.h"
#include "window_util.h"

namespace {

using List = KeptGame;

// Whether the list is shown: a column inside its box, left of its text, blue from top to foot
// (the picture under it is not: the title screens, play and the offer all have other colours
// there).
bool list_shown(const std::vector<uint32_t>& picture) {
    if (picture.size() != 640u * 480u) return false;
    for (int y = kListArea.top + 2; y <= kListArea.bottom - 2; ++y)
        if (picture[static_cast<size_t>(y * 640 + kListArea.left + 4)] != palette_colour(1))
            return false;
    return true;
}

// The window's picture once the list is shown (or no longer is), or after the limit as it is.
std::vector<uint32_t> picture_with_list(const Game& g, const std::string& file, bool shown) {
    return picture_once(g, file, [&](const std::vector<uint32_t>& picture) {
        return picture.size() == 640u * 480u && list_shown(picture) == shown;
    });
}

// The list shown: its blue band, which the picture had not (once a list closed before is gone).
void open_list(const Game& g, const std::string& window, const std::string& file) {
    const std::vector<uint32_t> before = picture_with_list(g, file, false);
    ASSERT_EQ(before.size(), 640u * 480u);
    ASSERT_FALSE(list_shown(before));
    type_keys(window, "F2");
    EXPECT_TRUE(list_shown(picture_with_list(g, file, true)));
}

TEST_F(List, EnterGoesOnWithTheChosenGameInTheSameWindowAndEscClosesTheList) {
    Game g = start_game(dir_, {});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    // The offer gives way to the list; Esc closes it, and F2 opens it again.
    open_list(g, window, dir_ + "/list.ppm");
    type_keys(window, "Escape");
    open_list(g, window, dir_ + "/again.ppm");
    // The new game's record is the newest, being played: Enter on it does nothing. Below it is
    // the kept game (Down stops at the last row).
    type_keys(window, "Up Return Down Down Return");
    title_comes_to(window, "porssipeli - tauko");
    EXPECT_EQ(title_of(window), "porssipeli - tauko");
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    // The new game's record went as at a close on the title screen; the kept game's has only the
    // close's Esc more.
    EXPECT_EQ(records(), std::vector<std::string>{record_.substr(record_.rfind('/') + 1)});
    const std::vector<std::string> keys = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record_), keys);
}

TEST_F(List, AGameAnotherWindowHoldsIsRefusedAndThePlayGoesOn) {
    Game other = start_game(dir_, {"--continue", record_});
    ASSERT_FALSE(find_window(other).empty()) << other.err();
    Game g = start_game(dir_, {});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    open_list(g, window, dir_ + "/list.ppm");
    // Every row tried: the held game is refused, the one being played too; the list stays. The
    // held game is not removed either, asked or not.
    type_keys(window, "Return Down Return Down Return Delete k Up Delete k");
    const std::vector<uint32_t> still = grab(g, dir_ + "/still.ppm");
    ASSERT_EQ(still.size(), 640u * 480u);
    EXPECT_TRUE(list_shown(still)) << "the list is still shown";
    // Esc closes it and the keys reach the game again, which ends as ever.
    type_keys(window, "Escape space space Down Escape");
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(g.err().find("another window"), std::string::npos) << g.err();
    ASSERT_EQ(x11_window(other, "close"), 0);
    wait_for_end(other);
    expect_clean_end(other);
    EXPECT_EQ(records().size(), 2u) << "both games kept";
    const std::vector<std::string> keys = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record_), keys);
}

// porssipeli --games --window: the list over a new game's title screen at once, no offer.
TEST_F(List, TheGamesWindowOpensOnTheList) {
    Game g = start_game(dir_, {"--games", "--window"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    EXPECT_TRUE(list_shown(picture_with_list(g, dir_ + "/list.ppm", true)));
    type_keys(window, "Down Return");
    title_comes_to(window, "porssipeli - tauko");
    EXPECT_EQ(title_of(window), "porssipeli - tauko");
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    EXPECT_EQ(records(), std::vector<std::string>{record_.substr(record_.rfind('/') + 1)});
}

// The list read in play, a record without a summary line among the games, leaves the game as it
// was: the screen shot in a pause after it is the headless replay's of the game's record.
TEST_F(List, TheListInPlayLeavesTheGameAsItsReplay) {
    write_file(dir_ + "/state/porssipeli/game-2020-01-01_00-00-00.keys",
               "seed 7\n0 space\n0 space\n40 down\n");
    Game g = start_game(dir_, {"--seed", "5"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    type_keys(window, "space space");
    open_list(g, window, dir_ + "/list.ppm");
    type_keys(window, "Escape Down p");
    title_comes_to(window, "porssipeli - tauko");
    ASSERT_EQ(title_of(window), "porssipeli - tauko");
    type_keys(window, "F12");
    const std::string shot = screenshot_path(dir_, 1);
    const std::vector<uint8_t> paused = f12_shot(shot);
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    std::string fresh;
    for (const std::string& name : records())
        if (name != record_.substr(record_.rfind('/') + 1) && name.rfind("game-2020", 0) != 0)
            fresh = dir_ + "/state/porssipeli/" + name;
    ASSERT_FALSE(fresh.empty());
    Game same = start_game(dir_, {"--headless", "--keys", fresh, "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end(same);
    EXPECT_EQ(paused, read_png_indexes(dir_ + "/same.png"));
}

// The record of the game being played in this test: the state folder's one that the fixture did
// not keep, once it holds the keys (its lines reach the file once a second); empty when it never
// does within the limit.
std::string played_record(const std::string& folder, const std::string& kept, size_t keys) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        for (const std::string& name : records_in_folder(folder))
            if (folder + "/" + name != kept && recorded_keys(folder + "/" + name).size() >= keys)
                return folder + "/" + name;
        if (Clock::now() > deadline) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The screen of the record played as --headless --keys plays it.
std::vector<uint8_t> headless_screen(const std::string& dir, const std::string& record) {
    Game same = start_game(dir, {"--headless", "--keys", record, "--screenshot", "same.png"});
    wait_for_end(same);
    expect_clean_end(same);
    return read_png_indexes(dir + "/same.png");
}

TEST_F(List, WWatchesTheGameBeingPlayedAndEscAtItsEndComesBackToTheList) {
    Game g = start_game(dir_, {"--seed", "5"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    type_keys(window, "space space Down");
    const std::string folder = dir_ + "/state/porssipeli";
    const std::string played = played_record(folder, record_, 3);
    ASSERT_FALSE(played.empty());
    // The newest row is the game being played: W saves it as a close does and watches it.
    open_list(g, window, dir_ + "/list.ppm");
    type_keys(window, "w");
    ASSERT_TRUE(title_comes_to(window, "katselu 1x")) << title_of(window);
    // Saved as a close saves it: its keys, then the close's Esc.
    const std::string saved = read_file(played);
    const std::vector<std::string> keys = {"space", "space", "down", "esc"};
    EXPECT_EQ(recorded_keys(played), keys);
    type_keys(window, "minus minus minus minus minus minus");
    ASSERT_TRUE(title_comes_to(window, "loppu")) << title_of(window);
    // The watch's last screen is the record's headless replay, as with --watch.
    type_keys(window, "F12");
    const std::vector<uint8_t> watched = f12_shot(screenshot_path(dir_, 1));
    // Esc at the end: the list again, over a new game's title screen. The new game is the newest
    // row, then the game watched: Enter goes on with it in the same window, paused.
    type_keys(window, "Escape");
    EXPECT_TRUE(list_shown(picture_with_list(g, dir_ + "/back.ppm", true)));
    EXPECT_EQ(title_of(window).find("katselu"), std::string::npos) << title_of(window);
    type_keys(window, "Down Return");
    ASSERT_TRUE(title_comes_to(window, "porssipeli - tauko")) << title_of(window);
    type_keys(window, "F12");
    const std::vector<uint8_t> paused = f12_shot(screenshot_path(dir_, 2));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);

    write_file(dir_ + "/saved.keys", saved);
    const std::vector<uint8_t> replay = headless_screen(dir_, "saved.keys");
    ASSERT_EQ(replay.size(), 640u * 480u);
    EXPECT_EQ(watched, replay);
    // Gone on with after the watch, its record intact: the same keys, the same screen.
    EXPECT_EQ(recorded_keys(played), keys);
    EXPECT_EQ(paused, headless_screen(dir_, played));
    // The new game shown behind the list went as at a close on its title screen.
    EXPECT_EQ(records().size(), 2u);
}

// A watch only reads the record: a game another window plays is watched as far as its record has
// come, that window playing on unharmed. The new game still at its title screen has nothing to
// watch (its record goes as it is saved): W on it leaves the list as it is.
TEST_F(List, AGameAnotherWindowHoldsCanBeWatchedAndOneAtItsTitleScreenCannot) {
    Game other = start_game(dir_, {"--continue", record_});
    const std::string other_window = find_window(other);
    ASSERT_FALSE(other_window.empty()) << other.err();
    // A seed of its own: the new game after the watch keeps it, so its title screen is known.
    Game g = start_game(dir_, {"--seed", "7"});
    const std::string window = find_window(g);
    ASSERT_FALSE(window.empty()) << g.err();
    open_list(g, window, dir_ + "/list.ppm");
    type_keys(window, "w");
    const std::vector<uint32_t> still = grab(g, dir_ + "/still.ppm");
    ASSERT_EQ(still.size(), 640u * 480u);
    EXPECT_TRUE(list_shown(still)) << "the list is still shown";
    EXPECT_EQ(title_of(window).find("katselu"), std::string::npos) << title_of(window);
    type_keys(window, "Down w");
    ASSERT_TRUE(title_comes_to(window, "katselu 1x")) << title_of(window);
    type_keys(window, "Escape");
    EXPECT_TRUE(list_shown(picture_with_list(g, dir_ + "/back.ppm", true)));
    // Esc there shows the new game's title screen, which the list lay over.
    type_keys(window, "Escape");
    EXPECT_FALSE(list_shown(picture_with_list(g, dir_ + "/title.ppm", false)));
    type_keys(window, "F12");
    const std::vector<uint8_t> title = f12_shot(screenshot_path(dir_, 1));
    ASSERT_EQ(x11_window(g, "close"), 0);
    wait_for_end(g);
    expect_clean_end(g);
    // The other window still plays the game, whose record ends as ever at its close.
    EXPECT_TRUE(title_comes_to(other_window, "porssipeli - tauko")) << title_of(other_window);
    ASSERT_EQ(x11_window(other, "close"), 0);
    wait_for_end(other);
    expect_clean_end(other);
    const std::vector<std::string> keys = {"space", "space", "down", "right", "down", "esc"};
    EXPECT_EQ(recorded_keys(record_), keys);
    EXPECT_EQ(records().size(), 1u) << "the new games went as at a close on their title screens";
    write_file(dir_ + "/title.keys", "seed 7\n");
    EXPECT_EQ(title, headless_screen(dir_, "title.keys")) << "the title screen, as any game's";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST_F(List, DeleteRemovesTheChosenGameAfterAYesAndKeepsItAfterANo) {
    const struct {
        const char* answer;
        bool removed;
    } answers[] = {{"Escape", false}, {"x", false}, {"k", true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        Game g = start_game(dir_, {});
        const std::string window = find_window(g);
        ASSERT_FALSE(window.empty()) << g.err();
        open_list(g, window, dir_ + "/list.ppm");
        // The kept game is the oldest: the last row.
        type_keys(window, std::string("Down Down Down Down Delete ") + a.answer);
        // Esc closes the list (after a no the list is still up); the game ends as ever.
        type_keys(window, "Escape space space Down Escape");
        wait_for_end(g);
        expect_clean_end(g);
        EXPECT_EQ(exists(record_), !a.removed) << g.err();
    }
}

}  // namespace
