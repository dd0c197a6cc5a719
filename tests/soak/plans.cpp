#include "plans.h"

#include <array>

namespace {

// The keys the game knows, and some it does not but that arrive from the keyboard.
constexpr std::array<Key, 16> kKnown = {{
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kKeyPlus,
    kKeyMinus,
    kKeyK,
    kKeyE,
    {false, 'K'},
    {false, 'E'},
    kKeyQ,
    kKeySpace,
    kKeyEnter,
    kKeyBackspace,
    kKeyHome,
    kKeyF1,
}};

}  // namespace

Key KeyStorm::random_key() {
    switch (random_() % 4) {
        case 0:
        case 1: return kKnown[random_() % kKnown.size()];
        case 2: {
            uint8_t code = kKeyEsc.code;
            while (code == kKeyEsc.code) code = static_cast<uint8_t>(1 + random_() % 255);
            return Key{false, code};
        }
        default: return Key{true, static_cast<uint8_t>(random_() % 256)};
    }
}

void KeyStorm::on_pass(const GameState&, const PlayState&, KeyQueue& keys) {
    const uint64_t pass = pass_++;
    if (pass == esc_at_) {
        keys.push(kKeyEsc);
        return;
    }
    if (run_left_ > 0) {
        --run_left_;
        keys.push(run_key_);
        return;
    }
    if (quiet_left_ > 0) {
        --quiet_left_;
        return;
    }
    const uint32_t r = random_() % 1000;
    if (r < 4) {
        // A long run of one key: the speed to a bound, a supply bought up or sold off, answers.
        static constexpr std::array<Key, 8> kRuns = {
            {kKeyPlus, kKeyMinus, kKeyRight, kKeyLeft, kKeyK, kKeyE, kKeyUp, kKeyDown}};
        run_key_ = kRuns[random_() % kRuns.size()];
        run_left_ = 50 + random_() % 800;
    } else if (r < 10) {
        run_key_ = random_key();
        run_left_ = 1 + random_() % 200;
    } else if (r < 30) {
        quiet_left_ = random_() % 5000;
    } else if (r < 400) {
        keys.push(random_key());
        // Now and then a burst that overflows the queue.
        if (r < 40)
            for (int i = 0; i < 100; ++i) keys.push(random_key());
    }
}

Key KeyStorm::on_wait(const GameState&, const PlayState& play) {
    // On the winner box only "q" leaves; anything else is tried too.
    if (play.won() && random_() % 4 == 0) return kKeyQ;
    if (random_() % 8 == 0) return kKeyEsc;  // Esc on the title and help screens only moves on
    return random_key();
}

void TradingPlan::on_pass(const GameState& g, const PlayState& play, KeyQueue& keys) {
    if (g.ticks_per_day > 50) {
        if (keys.empty()) keys.push(kKeyMinus);
        return;
    }
    if (play.tick != 1 || play.day == planned_day_) return;
    planned_day_ = play.day;
    const int moves = static_cast<int>(random_() % 7) - 3;
    for (int i = 0; i < (moves < 0 ? -moves : moves); ++i) keys.push(moves < 0 ? kKeyUp : kKeyDown);
    const auto k = static_cast<size_t>(play.cursor);
    const bool buy =
        g.company_price[k] > 0 && g.company_price[k] <= g.investor_cash[0] && random_() % 3 != 0;
    const int count = 1 + static_cast<int>(random_() % (buy ? 20 : 40));
    for (int i = 0; i < count; ++i) keys.push(buy ? kKeyRight : kKeyLeft);
    if (question_pending(g.question_state)) keys.push(random_() % 10 < 7 ? kKeyK : kKeyE);
}

Key TradingPlan::on_wait(const GameState&, const PlayState& play) {
    return play.won() ? kKeyQ : kKeySpace;
}
