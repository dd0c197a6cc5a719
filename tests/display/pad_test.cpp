// A gamepad in the window, through SDL's game controller API: a virtual pad of SDL's own
// (SDL_JoystickAttachVirtual, which lives only in this process) on SDL's dummy video driver. Its
// buttons enter the game as the keys' own codes; Start pauses, and the button that ends the pause
// does nothing else; Back asks once over the picture, A then ends the game as Esc does, B goes on.
// The same display lays a first start's hint over the fullscreen picture until the first button.
// A held d-pad button (or the left stick past half its travel) repeats as a held key does, and a
// joystick SDL has no mapping for is told once. In F2's list the d-pad and the stick move the
// choice, X watches the game chosen.
#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "display/scaling.h"
#include "display/sdl/sdl_display.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kQuestionColour = 13;  // light magenta: in no corner of a bare screen
constexpr uint8_t kHintColour = 10;
constexpr uint8_t kPictureColour = 2;

// F2's list as the display sees it: rows that can all be watched, none gone on with; the row
// last shown chosen and the one watched kept.
class FiveGames final : public GameList {
  public:
    int open_list() override { return 5; }
    const Screen& sign(int row, bool) override {
        chosen = row;
        return sign_;
    }
    bool take(int) override { return false; }
    bool watch(int row) override {
        watched = row;
        return true;
    }
    bool remove(int) override { return false; }
    int rows() const override { return 5; }

    int chosen = -1, watched = -1;

  private:
    Screen sign_;
};

class Pad : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus that pad events otherwise wait for.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        question_.fill_rect(0, 200, Screen::kWidth - 1, 268, kQuestionColour);
        hint_.fill_rect(600, 0, Screen::kWidth - 1, 10, kHintColour);
        screen_.clear(kPictureColour);
        SdlDisplayOptions options;
        options.scale = 1;
        options.end_question = &question_;
        options.fullscreen_hint = &hint_;
        options.game_list = &list_;
        std::string error;
        display_ = SdlDisplay::open(options, error);
        ASSERT_TRUE(display_) << error;
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device));
        joystick_ = SDL_JoystickOpen(device);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        settle();  // the display opens the pad as it is plugged in
    }
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        display_.reset();  // SDL_Quit takes the virtual pad away
    }

    // A few rounds of the window's wait for input: the events reach the display.
    void settle() {
        for (int i = 0; i < 3; ++i) display_->wait_for_input(screen_, keys_);
    }
    // Down and up, both queued before the display looks: a press however busy the machine, never
    // long enough held to repeat.
    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        SDL_PumpEvents();
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
        SDL_PumpEvents();
        settle();
    }
    void tilt(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        SDL_PumpEvents();
        SDL_JoystickSetVirtualAxis(joystick_, axis, 0);
        SDL_PumpEvents();
        settle();
    }
    std::vector<Key> taken() {
        std::vector<Key> k;
        while (!keys_.empty()) k.push_back(keys_.pop());
        return k;
    }
    // The colour index the window shows at the screen's pixel (x, y), read from its surface; -1
    // if none matches.
    int shown_at(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
        if (!s || s->format->BytesPerPixel != 4) return -1;
        const PictureRect picture = fit_picture(s->w, s->h);
        x = picture.x + x * picture.w / Screen::kWidth;
        y = picture.y + y * picture.h / Screen::kHeight;
        const uint32_t got =
            static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
        for (int i = 0; i < 16; ++i) {
            const uint32_t c = kPalette[static_cast<size_t>(i)];
            if (got == SDL_MapRGB(s->format, static_cast<uint8_t>(c >> 16),
                                  static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)))
                return i;
        }
        return -1;
    }

    Screen screen_;
    KeyQueue keys_;
    Screen question_, hint_;
    FiveGames list_;
    std::unique_ptr<SdlDisplay> display_;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(Pad, ButtonsEnterTheGameAsTheKeysOwnCodes) {
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight},  // buy
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft},    // sell
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kKeyPlus},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kKeyMinus},
        {SDL_CONTROLLER_BUTTON_A, kKeyK},
        {SDL_CONTROLLER_BUTTON_B, kKeyE},
        {SDL_CONTROLLER_BUTTON_Y, kKeyQ},
        {SDL_CONTROLLER_BUTTON_X, kKeySpace},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kKeySpace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        press(c.button);
        EXPECT_EQ(taken(), std::vector<Key>{c.key});
    }
}

TEST_F(Pad, StartPausesAndTheButtonThatEndsThePauseDoesNothingElse) {
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(taken().empty());
    press(SDL_CONTROLLER_BUTTON_A);  // the pause is over
    EXPECT_EQ(taken(), std::vector<Key>{kKeyK});
}

// The pad's Guide keeps a pause: the guide opens over it and closes back into it.
TEST_F(Pad, GuideKeepsAPause) {
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_GUIDE);
    press(SDL_CONTROLLER_BUTTON_GUIDE);
    press(SDL_CONTROLLER_BUTTON_A);  // ends the pause, and nothing else
    EXPECT_TRUE(taken().empty());
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(taken(), std::vector<Key>{kKeyK});
}

TEST_F(Pad, BackAsksOnceOverThePictureAndAEndsTheGameAsEsc) {
    EXPECT_NE(shown_at(20, 230), kQuestionColour);
    press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(shown_at(20, 230), kQuestionColour);
    press(SDL_CONTROLLER_BUTTON_B);  // no: the game goes on, nothing typed
    EXPECT_TRUE(taken().empty());
    EXPECT_NE(shown_at(20, 230), kQuestionColour);
    press(SDL_CONTROLLER_BUTTON_BACK);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(taken(), std::vector<Key>{kKeyEsc});
    EXPECT_NE(shown_at(20, 230), kQuestionColour);
}

// F2 opens the list; there the d-pad and the left stick move the choice, a held button going on
// as a held key does, and X watches the game chosen: the run ends for it. Nothing reaches the
// game.
TEST_F(Pad, InTheListTheDpadAndTheStickMoveTheChoiceAndXWatches) {
    SDL_Event f2{};
    f2.type = SDL_KEYDOWN;
    f2.key.keysym.sym = SDLK_F2;
    f2.key.keysym.scancode = SDL_SCANCODE_F2;
    ASSERT_EQ(SDL_PushEvent(&f2), 1) << SDL_GetError();
    settle();
    ASSERT_EQ(list_.chosen, 0) << "the list is shown, its first row chosen";
    const struct {
        const char* what;
        SDL_GameControllerButton button;  // or the stick, up or down
        int16_t stick;
        int chosen;
    } steps[] = {
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 1},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 2},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 1},
        {"stick down", SDL_CONTROLLER_BUTTON_INVALID, 30000, 2},
        {"stick up", SDL_CONTROLLER_BUTTON_INVALID, -30000, 1},
        {"stick barely", SDL_CONTROLLER_BUTTON_INVALID, 12000, 1},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0},
        {"up at the top", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.button == SDL_CONTROLLER_BUTTON_INVALID)
            tilt(SDL_CONTROLLER_AXIS_LEFTY, step.stick);
        else
            press(step.button);
        EXPECT_EQ(list_.chosen, step.chosen);
    }
    // Held down, the choice goes on to the last row.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    while (list_.chosen < 4 && Clock::now() < limit) display_->wait_for_input(screen_, keys_);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    settle();
    EXPECT_EQ(list_.chosen, 4);
    EXPECT_FALSE(display_->closed());
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(list_.watched, 4);
    EXPECT_TRUE(display_->offer_taken()) << "the run ends for the game watched";
    EXPECT_TRUE(taken().empty());
}

// Held, the d-pad's button gives its key at once and again as a held key repeats: not before
// 500 ms, then 25 a second; let go, it gives no more.
TEST_F(Pad, AHeldDpadButtonRepeatsAsAHeldKeyAndStopsWhenLetGo) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point pressed = Clock::now();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    std::vector<Key> got;
    const Clock::time_point limit = pressed + std::chrono::seconds(20);
    while (got.size() < 4 && Clock::now() < limit) {
        display_->wait_for_input(screen_, keys_);
        for (const Key& k : taken()) got.push_back(k);
    }
    const auto held = Clock::now() - pressed;
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    settle();
    for (const Key& k : taken()) got.push_back(k);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got, std::vector<Key>(got.size(), kKeyRight));
    // The press and three repeats take at least the delay and two intervals (the display counts
    // in whole milliseconds, the press's own less than one early).
    EXPECT_GE(held, std::chrono::milliseconds(500 + 2 * 40 - 1));
    for (int i = 0; i < 3; ++i) settle();
    EXPECT_TRUE(taken().empty());
}

TEST_F(Pad, TheLeftStickPastHalfItsTravelIsTheDpad) {
    const struct {
        SDL_GameControllerAxis axis;
        int16_t value;
        std::vector<Key> keys;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 30000, {kKeyRight}},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, {kKeyLeft}},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {kKeyDown}},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {kKeyUp}},
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},  // under half its travel
        {SDL_CONTROLLER_AXIS_LEFTY, -12000, {}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},  // the right stick plays nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.value));
        tilt(c.axis, c.value);
        EXPECT_EQ(taken(), c.keys);
    }
}

// A joystick without a mapping is told in one line naming it and the way to map it, once however
// often it is plugged in; it plays nothing.
TEST(UnknownPad, IsToldOnceInOneLine) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    static std::vector<std::string> lines;
    lines.clear();
    SdlDisplayOptions options;
    options.scale = 1;
    options.tell = [](const std::string& line) { lines.push_back(line); };
    std::string error;
    std::unique_ptr<SdlDisplay> display = SdlDisplay::open(options, error);
    ASSERT_TRUE(display) << error;
    Screen screen;
    KeyQueue keys;
    for (int plugged = 0; plugged < 2; ++plugged) {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_FALSE(SDL_IsGameController(device));
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        for (int i = 0; i < 3; ++i) display->wait_for_input(screen, keys);
        SDL_JoystickSetVirtualButton(joystick, 0, 1);
        for (int i = 0; i < 3; ++i) display->wait_for_input(screen, keys);
        EXPECT_TRUE(keys.empty());
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        for (int i = 0; i < 3; ++i) display->wait_for_input(screen, keys);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SDL_GAMECONTROLLERCONFIG"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"Virtual"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
}

// A first start's hint lies over the undimmed picture in fullscreen only, where no title bar
// tells it, until the first button (or key).
TEST_F(Pad, AFirstStartsHintLiesOverTheFullscreenPictureUntilTheFirstButton) {
    EXPECT_EQ(shown_at(620, 5), kPictureColour);  // in a window the title bar tells it
    SDL_SetWindowFullscreen(SDL_GetWindowFromID(1), SDL_WINDOW_FULLSCREEN_DESKTOP);
    settle();
    EXPECT_EQ(shown_at(620, 5), kHintColour);
    EXPECT_EQ(shown_at(100, 100), kPictureColour);  // not dimmed
    EXPECT_EQ(shown_at(101, 100), kPictureColour);
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(taken(), std::vector<Key>{kKeySpace});  // the button is the game's too
    EXPECT_EQ(shown_at(620, 5), kPictureColour);
}

}  // namespace
