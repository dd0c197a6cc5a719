#include "display/web/web_display.h"

#include <algorithm>
#include <iterator>

#include "platform/keyboard.h"
#include "platform/screen.h"

// The page side, in web_display.js.
extern "C" {
// colours: the 16 colours as the canvas's words (0xAABBGGRR).
int porssipeli_page_open(const uint32_t* colours, const char* const* key_names, int key_count,
                         const char* const* browser_keys, int browser_key_count,
                         const char* const* hold_inputs, int hold_input_count);
// The canvas's size in device pixels and the picture mode the player asked for (-1 the rule, 0
// whole pixels, 1 sharp fill), in out[0..2]; returns a number that changes whenever they do.
int porssipeli_page_space(int* out);
// The picture: its pixels (w x h, 0xAABBGGRR words) and where the screen is in them.
void porssipeli_page_picture(const uint32_t* pixels, int w, int h, int mode, int scale, int x,
                             int y, int picture_w, int picture_h);
// The picture's area x, y, w x h changed, painted from the screen (whose pixels the page reads
// for a PNG): shown at the next display refresh.
void porssipeli_page_present(const uint8_t* screen, int x, int y, int w, int h);
// The next key or hold input the page saw, or -1: its kind (1 a key of kPageKeys, 2 a typed
// character, 3 an input of the holds, 4 the language button, 5 the page's reading aloud, on (1)
// or off (0)) times 2^24 plus its index in kPageKeys, its code point or its HoldInput.
int porssipeli_page_take_key();
// Sleeps until a key or an input comes or the canvas changed size (for_key: a blocking read
// waits, else the game is held): never woken by a clock.
void porssipeli_page_wait(int for_key);
// What the holds are now, for the page to show: paused (the pause sign), held (by anything).
void porssipeli_page_holds(int paused, int held);
// The pacer's sleep of ms milliseconds, ended at the display refresh where that comes first.
void porssipeli_page_sleep(int ms);
void porssipeli_page_passes(double passes);
// Play goes on live after a continued game's replay: the page shows it held.
void porssipeli_page_live();
void porssipeli_page_close();
// A board question waits (1) or no longer does (0).
void porssipeli_page_question(int waiting);
// The game's facts, its texts UTF-8 (display/game_facts.h).
void porssipeli_page_facts(int in_play, int cursor, const char* company, int price, int holding,
                           const char* industry, int cash, int wealth, int place,
                           const char* question_line1, const char* question_line2, int winner,
                           const char* winner_name);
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
    {"Escape", kKeyEsc},       {"Enter", kKeyEnter},       {"Backspace", kKeyBackspace},
    {"ArrowUp", kKeyUp},       {"ArrowDown", kKeyDown},    {"ArrowLeft", kKeyLeft},
    {"ArrowRight", kKeyRight}, {"Home", kKeyHome},         {"End", kKeyEnd},
    {"PageUp", kKeyPageUp},    {"PageDown", kKeyPageDown}, {"Insert", kKeyInsert},
    {"Delete", kKeyDelete},
};
constexpr int kPageKeyCount = static_cast<int>(std::size(kPageKeys));

// The keys that stay the browser's on every screen and never reach the game, which reads none
// of them: its help, reload, address bar and focus moves (Shift+Tab is Tab). Every Ctrl or Alt
// chord is the browser's too, but the page's own fullscreen keys (F11, Alt+Enter).
constexpr const char* kBrowserKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                        "F7", "F8", "F9", "F10", "F12", "Tab"};
constexpr int kBrowserKeyCount = static_cast<int>(std::size(kBrowserKeys));

// The palette as the canvas's ImageData holds it: bytes R, G, B, A, a little-endian 0xAABBGGRR.
OutputColours canvas_colours() {
    OutputColours colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint32_t c = kPalette[i];
        colours[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    return colours;
}

}  // namespace

void WebDisplay::PageClock::sleep_ns(uint64_t ns) {
    display_.yield(static_cast<uint32_t>(ns / kMillisecond));
}

WebDisplay::WebDisplay(const GameFactsSource* facts)
    : clock_(*this), pacer_(clock_), colours_(canvas_colours()), facts_source_(facts) {
    // The browser gets a turn, and the canvas what changed, once a batch: two refreshes' worth of
    // passes and two more (117, 33.9 ms at 3450 passes a second), about 30 canvas updates a
    // second. Each turn of the browser costs the page's main thread more than the passes do:
    // once a refresh would double that cost for a clock hand that moves a pixel at a time.
    const uint64_t per_refresh =
        uint64_t{pacer_.ticks_per_second()} * schedule_.refresh_ns() / 1'000'000'000;
    pacer_.set_batch_passes(static_cast<uint32_t>(2 * per_refresh + 2));
}

std::unique_ptr<WebDisplay> WebDisplay::open(const GameFactsSource* facts, std::string& error) {
    const char* names[kPageKeyCount];
    for (int i = 0; i < kPageKeyCount; ++i) names[i] = kPageKeys[i].name;
    const OutputColours colours = canvas_colours();
    if (!porssipeli_page_open(colours.data(), names, kPageKeyCount, kBrowserKeys, kBrowserKeyCount,
                              kHoldInputNames, static_cast<int>(HoldInput::count_))) {
        error = "no page with a canvas to draw on; run with --headless to play without one";
        return nullptr;
    }
    return std::unique_ptr<WebDisplay>(new WebDisplay(facts));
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
    tell_facts();
    if (holds_.held()) hold();
}

void WebDisplay::wait_for_input(Screen& screen, KeyQueue& keys) {
    screen_ = &screen;
    keys_ = &keys;
    // A screen that waits for a key sleeps until one comes (or the canvas changes size).
    tell_facts();
    present();
    porssipeli_page_wait(1);
    yielded_ = true;
    take_keys();
    present();
    // Time spent waiting for a key is no debt of the tick loop.
    pacer_.reset();
}

void WebDisplay::begin_live(Screen& screen) {
    screen_ = &screen;
    // Keys pressed while the replay ran go nowhere; the holds' inputs still count.
    for (int k = porssipeli_page_take_key(); k >= 0; k = porssipeli_page_take_key()) {
        const uint32_t value = static_cast<uint32_t>(k) & 0xFFFFFF;
        if (k >> 24 == 3 && value < static_cast<uint32_t>(HoldInput::count_))
            holds_.take(static_cast<HoldInput>(value));
    }
    schedule_.need_whole();
    present();
    holds_.take(HoldInput::live);
    tell_holds();
    porssipeli_page_live();
}

void WebDisplay::hold() {
    // The language button ends the hold too: held again where the other language arrives.
    while (holds_.held() && !language_asked_) {
        present();
        porssipeli_page_wait(0);
        take_keys();
    }
    // Back from a pause or a hidden tab the pace starts afresh instead of racing to catch up.
    pacer_.reset();
}

void WebDisplay::yield(uint32_t ms) {
    present();
    porssipeli_page_sleep(static_cast<int>(ms));
    yielded_ = true;
    take_keys();
}

void WebDisplay::fit_to_space() {
    int space[3] = {0, 0, -1};
    const int generation = porssipeli_page_space(space);
    if (generation == space_generation_) return;
    space_generation_ = generation;
    const int w = std::max(space[0], 0), h = std::max(space[1], 0);
    const PictureMode mode = space[2] < 0    ? chosen_picture_mode(w, h)
                             : space[2] == 0 ? PictureMode::whole_pixels
                                             : PictureMode::sharp_fill;
    fit_ = fit_picture_in(w, h, mode);
    taps_ = fit_.mode == PictureMode::sharp_fill ? sharp_fill_taps(fit_) : SharpFillTaps{};
    // A new size is a new picture: black around the screen, which is painted whole.
    picture_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), colours_[0]);
    picture_w_ = w;
    porssipeli_page_picture(picture_.data(), w, h, fit_.mode == PictureMode::whole_pixels ? 0 : 1,
                            fit_.scale, fit_.picture.x, fit_.picture.y, fit_.picture.w,
                            fit_.picture.h);
    schedule_.need_whole();
}

void WebDisplay::present() {
    if (!screen_) return;
    fit_to_space();
    if (!schedule_.pending(*screen_)) return;
    const bool whole = schedule_.whole();
    const DirtyRects changed = screen_->take_dirty();
    const auto paint = [&](const DirtyRect& r) {
        const int pitch = picture_w_ * static_cast<int>(sizeof(uint32_t));
        const PictureRect area =
            fit_.mode == PictureMode::whole_pixels
                ? paint_scaled(*screen_, r, fit_.picture, colours_, picture_.data(), pitch)
                : paint_sharp_fill(*screen_, r, fit_, taps_, colours_, picture_.data(), pitch);
        porssipeli_page_present(screen_->pixels(), area.x, area.y, area.w, area.h);
    };
    if (whole) {
        shown_.show_all(*screen_);
        paint(DirtyRect{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
    } else {
        for (const DirtyRect& r : changed) shown_.show_changes(*screen_, r, paint);
    }
    schedule_.presented(clock_.now_ns());
}

void WebDisplay::take_keys() {
    if (!keys_) return;
    for (int k = porssipeli_page_take_key(); k >= 0; k = porssipeli_page_take_key()) {
        const uint32_t value = static_cast<uint32_t>(k) & 0xFFFFFF;
        if (k >> 24 == 5) {
            reading_ = value != 0;
            facts_told_ = false;  // switched on, the page is told everything afresh
            continue;
        }
        if (k >> 24 == 3) {
            if (value < static_cast<uint32_t>(HoldInput::count_))
                holds_.take(static_cast<HoldInput>(value));
            continue;
        }
        if (k >> 24 == 4) {
            language_asked_ = true;
            continue;
        }
        // The key that ends a pause goes nowhere.
        if (holds_.take(HoldInput::key_other) != HoldEffect::to_game) continue;
        if (k >> 24 == 1) {
            if (value < std::size(kPageKeys)) keys_->push(kPageKeys[value].key);
        } else if (const std::optional<Key> key = typed_key(value)) {
            keys_->push(*key);
        }
    }
    tell_holds();
}

void WebDisplay::tell_holds() {
    const bool paused = holds_.paused(), held = holds_.held();
    if (paused == told_paused_ && held == told_held_) return;
    told_paused_ = paused;
    told_held_ = held;
    porssipeli_page_holds(paused ? 1 : 0, held ? 1 : 0);
}

void WebDisplay::tell_facts() {
    if (!facts_source_) return;
    const bool question = facts_source_->question_waiting();
    if (question != told_question_) {
        told_question_ = question;
        porssipeli_page_question(question ? 1 : 0);
    }
    // Nothing more is worked out while the page does not read the game aloud.
    if (!reading_) return;
    facts_source_->write_facts(facts_);
    if (facts_told_ && facts_ == told_facts_) return;
    told_facts_ = facts_;
    facts_told_ = true;
    const GameFacts& f = facts_;
    porssipeli_page_facts(f.in_play ? 1 : 0, f.cursor, f.company.data(), f.price, f.holding,
                          f.industry.data(), f.cash, f.wealth, f.place, f.question_line1.data(),
                          f.question_line2.data(), f.winner, f.winner_name.data());
}
