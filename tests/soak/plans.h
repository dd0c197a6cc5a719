// Key plans for whole games: random storms of every key the game knows (and keys it does not),
// and a trading plan that plays at the fastest speed and keeps the player buying, selling and
// answering.
#pragma once

#include <cstdint>
#include <random>

#include "driver.h"

// Random keys: single keys and long runs of one key (the speed to both of its bounds, buying up
// to the supply, answers while nothing is asked), plain codes 1..255 but Esc, extended codes
// 0..255, empty stretches; Esc itself only at the pass given, if any.
class KeyStorm final : public KeyPlan {
  public:
    KeyStorm(uint32_t seed, uint64_t esc_at_pass) : random_(seed), esc_at_(esc_at_pass) {}
    void on_pass(const GameState& g, const PlayState& play, KeyQueue& keys) override;
    Key on_wait(const GameState& g, const PlayState& play) override;

  private:
    Key random_key();

    std::mt19937 random_;
    uint64_t esc_at_;
    uint64_t pass_ = 0;
    Key run_key_;
    uint32_t run_left_ = 0;
    uint32_t quiet_left_ = 0;
};

// At 50 ticks a day: once a day the cursor moves a few rows, the player buys what the cash
// allows or sells, and answers a pending question; the winner box is closed with "q".
class TradingPlan final : public KeyPlan {
  public:
    explicit TradingPlan(uint32_t seed) : random_(seed) {}
    void on_pass(const GameState& g, const PlayState& play, KeyQueue& keys) override;
    Key on_wait(const GameState& g, const PlayState& play) override;

  private:
    std::mt19937 random_;
    int16_t planned_day_ = -1;
};
