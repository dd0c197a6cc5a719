// The daily market step: the computer investors' cash, the industry trends, every company's
// momentum and price, and bankruptcies, in a fixed order of random draws. The market draws
// nothing on the screen and knows no question: the game loop hands it the two calls it makes
// into the rest of the game.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// What the daily step calls out to, at fixed points of its order.
class MarketHooks {
  public:
    // First thing of company k's update, every day, whatever state the company is in.
    virtual void offer_question(int16_t k) = 0;
    // After company k's price step, when the new price is above 0; may double chart_scale.
    virtual void plot_chart_point(int16_t k, int16_t day, int16_t& chart_scale) = 0;

  protected:
    ~MarketHooks() = default;
};

// Runs one day of the market on day `day` (0..359) of the year. Returns the index of the
// investor who has won (the first whose recorded wealth is above the threshold; nothing after
// that investor's test is done that day), or -1.
int16_t market_day(GameState& g, int16_t day, int16_t& chart_scale, MarketHooks& hooks);
