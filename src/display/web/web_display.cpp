#include "display/web/web_display.h"

#include <emscripten.h>

#include <iterator>

#include "display/present_schedule.h"
#include "display/scaling.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

// The page side, in web_display.js.
extern "C" {
int porssipeli_page_open(const uint32_t* palette, const char* const* key_names, int key_count,
                         const char* const* browser_keys, int browser_key_count);
void porssipeli_page_present(const uint8_t* pixels, int left, int top, int right, int bottom);
// The next key the page saw, or -1: its kind (1 a key of kPageKeys, 2 a typed character) times
// 2^24 plus its index in kPageKeys or its code point.
int porssipeli_page_take_key();
int porssipeli_page_held();
// Sleeps until a key comes or the game is no longer held (for_key: a blocking read waits, else
// the game is held): never woken by a clock.
void porssipeli_page_wait(int for_key);
void porssipeli_page_passes(double passes);
// Play goes on live after a continued game's replay: the page shows it held.
void porssipeli_page_live();
void porssipeli_page_close();
}

namespace {

constexpr uint64_t kMillisecond = 1'000'000;

// The keys that are not text, under the page's names for them (KeyboardEvent.key). The number
// pad's keys without Num Lock arrive under these names too.
struct PageKey {
    const char* name;
    Key key;
};
constexpr PageKey kPageKeys[] = {
    {"Escape", kKeyEsc},     {"Enter", kKeyEnter},      {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},        {"ArrowUp", kKeyUp},       {"ArrowDown", kKeyDown},
    {"ArrowLeft", kKeyLeft}, {"ArrowRight", kKeyRight}, {"Home", kKeyHome},
    {"End", kKeyEnd},        {"PageUp", kKeyPageUp},    {"PageDown", kKeyPageDown},
    {"Insert", kKeyInsert},  {"Delete", kKeyDelete},
};
constexpr int kPageKeyCount = static_cast<int>(std::size(kPageKeys));

// The keys that stay the browser's on every screen and never reach the game, which reads none
// of them: its help, reload, address bar and focus moves (Shift+Tab is Tab). Every Ctrl or Alt
// chord is the browser's too, but the page's own fullscreen keys (F11, Alt+Enter).
constexpr const char* kBrowserKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                        "F7", "F8", "F9", "F10", "F12", "Tab"};
constexpr int kBrowserKeyCount = static_cast<int>(std::size(kBrowserKeys));

// The picture's place in the page's stage, by the display's one rule: {mode (0 whole pixels, 1
// sharp fill), scale, x, y, w, h}. mode_asked: -1 by the rule, else that mode.
int picture_fit[6];

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const int* porssipeli_picture_fit(int space_w, int space_h,
                                                                  int mode_asked) {
    const PictureMode mode = mode_asked < 0    ? chosen_picture_mode(space_w, space_h)
                             : mode_asked == 0 ? PictureMode::whole_pixels
                                               : PictureMode::sharp_fill;
    const PictureFit fit = fit_picture_in(space_w, space_h, mode);
    picture_fit[0] = fit.mode == PictureMode::whole_pixels ? 0 : 1;
    picture_fit[1] = fit.scale;
    picture_fit[2] = fit.picture.x;
    picture_fit[3] = fit.picture.y;
    picture_fit[4] = fit.picture.w;
    picture_fit[5] = fit.picture.h;
    return picture_fit;
}

namespace {}  // namespace

void WebDisplay::PageClock::sleep_ns(uint64_t ns) {
    display_.yield(static_cast<uint32_t>(ns / kMillisecond));
}

WebDisplay::WebDisplay() : clock_(*this), pacer_(clock_) {
    // The browser gets a turn, and the screen a present, once a batch: a refresh's worth of
    // passes and two more (59, 17.1 ms at 3450 passes a second): at most once a frame.
    const uint64_t per_refresh =
        uint64_t{pacer_.ticks_per_second()} * schedule_.refresh_ns() / 1'000'000'000;
    pacer_.set_batch_passes(static_cast<uint32_t>(per_refresh + 2));
}

std::unique_ptr<WebDisplay> WebDisplay::open(std::string& error) {
    const char* names[kPageKeyCount];
    for (int i = 0; i < kPageKeyCount; ++i) names[i] = kPageKeys[i].name;
    if (!porssipeli_page_open(kPalette.data(), names, kPageKeyCount, kBrowserKeys,
                              kBrowserKeyCount)) {
        error = "no page with a canvas to draw on; run with --headless to play without one";
        return nullptr;
    }
    return std::unique_ptr<WebDisplay>(new WebDisplay());
}

WebDisplay::~WebDisplay() {
    present();
    porssipeli_page_close();
}

void WebDisplay::on_pass(Screen& screen, KeyQueue& keys) {
    screen_ = &screen;
    keys_ = &keys;
    ++passes_;
    if (!pacer_.pass()) return;
    // Behind its schedule the pacer does not sleep; the browser still needs its turn.
    if (!yielded_) yield(0);
    yielded_ = false;
    porssipeli_page_passes(static_cast<double>(passes_));
    if (porssipeli_page_held()) hold();
}

void WebDisplay::wait_for_input(Screen& screen, KeyQueue& keys) {
    screen_ = &screen;
    keys_ = &keys;
    // A screen that waits for a key sleeps until one comes.
    present();
    porssipeli_page_wait(1);
    yielded_ = true;
    take_keys();
    // Time spent waiting for a key is no debt of the tick loop.
    pacer_.reset();
}

void WebDisplay::begin_live(Screen& screen) {
    screen_ = &screen;
    schedule_.need_whole();
    present();
    porssipeli_page_live();
}

void WebDisplay::hold() {
    present();
    while (porssipeli_page_held()) porssipeli_page_wait(0);
    take_keys();
    // Back from a pause or a hidden tab the pace starts afresh instead of racing to catch up.
    pacer_.reset();
}

void WebDisplay::yield(uint32_t ms) {
    present();
    emscripten_sleep(ms);
    yielded_ = true;
    take_keys();
}

void WebDisplay::present() {
    if (!screen_ || !schedule_.pending(*screen_)) return;
    const DirtyRects changed = screen_->take_dirty();
    const uint8_t* pixels = screen_->pixels();
    if (schedule_.whole()) {
        porssipeli_page_present(pixels, 0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
    } else {
        for (const DirtyRect& r : changed)
            porssipeli_page_present(pixels, r.left, r.top, r.right, r.bottom);
    }
    schedule_.presented(clock_.now_ns());
}

void WebDisplay::take_keys() {
    if (!keys_) return;
    for (int k = porssipeli_page_take_key(); k >= 0; k = porssipeli_page_take_key()) {
        const uint32_t value = static_cast<uint32_t>(k) & 0xFFFFFF;
        if (k >> 24 == 1) {
            if (value < std::size(kPageKeys)) keys_->push(kPageKeys[value].key);
        } else if (const std::optional<Key> key = typed_key(value)) {
            keys_->push(*key);
        }
    }
}
