// A key held while the run looked away (a watch's jump runs unseen) leaves no backlog: of the
// repeats that piled up in the window's queue only the last counts, and none once the key was let
// go behind them; presses always count. On SDL's dummy video driver, the events queued by hand.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "display/sdl/sdl_display.h"
#include "platform/keyboard.h"

namespace {

struct Queued {
    SDL_Keycode sym;
    bool down;
    bool repeat;
};

TEST(KeyRepeats, ThoseThatPiledUpBehindTheKeyCountAsOneAndNoneOnceItWasLetGo) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlDisplayOptions options;
    options.scale = 1;
    std::string error;
    std::unique_ptr<SdlDisplay> display = SdlDisplay::open(options, error);
    ASSERT_TRUE(display) << error;
    Screen screen;
    KeyQueue keys;
    constexpr Queued kLeft{SDLK_LEFT, true, false}, kLeftAgain{SDLK_LEFT, true, true};
    constexpr Queued kLeftUp{SDLK_LEFT, false, false}, kRightAgain{SDLK_RIGHT, true, true};
    const struct {
        const char* name;
        std::vector<Queued> queued;
        std::vector<Key> want;
    } cases[] = {
        {"a press and its repeats",
         {kLeft, kLeftAgain, kLeftAgain, kLeftAgain},
         {kKeyLeft, kKeyLeft}},
        {"let go behind them", {kLeft, kLeftAgain, kLeftAgain, kLeftUp}, {kKeyLeft}},
        {"repeats alone", {kLeftAgain, kLeftAgain, kLeftAgain}, {kKeyLeft}},
        {"presses", {kLeft, kLeftUp, kLeft, kLeftUp}, {kKeyLeft, kKeyLeft}},
        {"another key's repeat", {kLeftAgain, kRightAgain}, {kKeyLeft, kKeyRight}},
    };
    const uint32_t window = SDL_GetWindowID(SDL_GetWindowFromID(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Queued& q : c.queued) {
            SDL_Event e{};
            e.type = q.down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = window;
            e.key.state = q.down ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = q.repeat ? 1 : 0;
            e.key.keysym.sym = q.sym;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(q.sym);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        for (int i = 0; i < 3; ++i) display->wait_for_input(screen, keys);
        std::vector<Key> got;
        while (!keys.empty()) got.push_back(keys.pop());
        EXPECT_EQ(got, c.want);
    }
}

}  // namespace
