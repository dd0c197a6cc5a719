// A gamepad in the window, through SDL's game controller API: a virtual pad of SDL's own
// (SDL_JoystickAttachVirtual, which lives only in this process) on SDL's dummy video driver. Its
// buttons enter the game as the keys' own codes; Start pauses, and the button that ends the pause
// does nothing else; Back asks once over the picture, A then ends the game as Esc does, B goes on.
// The same display lays a first start's hint over the fullscreen picture until the first button.
#include <SDL.h>

#include <gtest/gtest.h>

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
    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        settle();
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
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
