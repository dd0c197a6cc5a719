// The game loop with the market, the panels and the chart joined in: a small world run headless
// for a few days against the rules model, its ending at a winner, a trade reaching the panels, and
// the year start.
#include <gtest/gtest.h>

#include "market/rankings.h"
#include "platform/crt.h"
#include "screen/chart.h"
#include "screen/layout.h"
#include "small_world_loop.h"

namespace {

using GameLoopTest = SmallWorldLoop;

TEST_F(GameLoopTest, EachDayStepsTheMarketOnceAndThePanelsShowIt) {
    // Nobody holds half: the market's steps draw the same as the market alone.
    const rules::Model m = predict(3);
    ASSERT_FALSE(m.majority_reached);
    run(3);
    EXPECT_EQ(session->days_run(), 3u);
    EXPECT_EQ(session->end_reason(), EndReason::max_days);
    EXPECT_EQ(play.day, 3);
    EXPECT_EQ(play.tick, 50);

    EXPECT_EQ(g.company_price, m.g.company_price);
    EXPECT_EQ(g.investor_cash, m.g.investor_cash);
    EXPECT_EQ(g.industry_trend, m.g.industry_trend);
    EXPECT_EQ(session->passes(), m.passes);
    expect_record(m);

    // The last ticks drew what the market left.
    EXPECT_EQ(g.shown_price, g.company_price);
    for (int16_t k = 0; k < 10; ++k)
        EXPECT_EQ(g.shown_row[static_cast<size_t>(k)], company_rank(g, k));
    EXPECT_EQ(g.shown_wealth, wealth_figures(g));
    EXPECT_EQ(g.shown_investor_row, g.investor_row);
    EXPECT_EQ(g.shown_cash, g.investor_cash[0]);
}

TEST_F(GameLoopTest, AWinnerEndsTheGameAtTheNextDayStart) {
    g.investor_cash[3] = 200000000;
    // The "q" lies beyond every pass the game runs: only the winner box's blocking read takes it.
    const rules::Model m = predict(10, {{1000000, Key{false, 'q'}}});
    EXPECT_EQ(m.end, EndReason::winner);
    run(10, {{1000000, Key{false, 'q'}}});
    expect_record(m);
    EXPECT_EQ(play.winner, 3);
    EXPECT_EQ(session->end_reason(), EndReason::none);  // the game itself ended
    EXPECT_EQ(session->days_run(), 2u);  // day 0 recorded the wealth, day 1's step found it
    EXPECT_EQ(play.day, 1);
    EXPECT_EQ(play.tick, 50);
    EXPECT_EQ(session->passes(), 50u);
    // The winner box over the main screen: the table and the chart stay visible beside it.
    EXPECT_EQ(screen.get(20, 80), 4);
    EXPECT_EQ(screen.get(338, 398), 12);
    EXPECT_EQ(screen.get(kChartRight, 450), LIGHTBLUE);  // the chart box's right edge
}

TEST_F(GameLoopTest, KeysRunningOutOnTheWinnerBoxStillNameTheWinner) {
    g.investor_cash[3] = 200000000;
    run(10);
    EXPECT_EQ(play.winner, 3);
    EXPECT_EQ(session->end_reason(), EndReason::keys_exhausted);
    EXPECT_EQ(session->days_run(), 2u);
    EXPECT_EQ(session->passes(), 50u);
}

TEST_F(GameLoopTest, ATradeReachesTheTableAtOnceAndTheHeaderNextTick) {
    // Pass 10 buys a share of company 0 (the cursor's); Esc at pass 11 ends the game right
    // after that pass's header refresh.
    g.investor_cash[0] = 100000;
    const rules::Model m = predict(5, {{10, kKeyRight}, {11, kKeyEsc}});
    run(5, {{10, kKeyRight}, {11, kKeyEsc}});
    expect_record(m);
    EXPECT_EQ(g.holdings[0], 1);
    EXPECT_EQ(g.shown_holdings[0], 1);
    EXPECT_EQ(g.investor_cash[0], 100000 - g.company_price[0]);
    EXPECT_EQ(g.shown_cash, g.investor_cash[0]);
    EXPECT_EQ(g.shown_portfolio, g.company_price[0]);
    EXPECT_EQ(play.day, 0);
}

TEST_F(GameLoopTest, EveryYearStartsWithAnEmptyChart) {
    run(361);  // the whole of 2000 and the first day of 2001
    EXPECT_EQ(play.year, 2001);
    EXPECT_EQ(play.day, 1);
    // Day 0 of the new year plots no segment: the box holds its frame only.
    for (int y = g.chart_top + 1; y < kChartBottom; ++y)
        for (int x = kChartLeft + 1; x < kChartRight; ++x) {
            const int expected = (x - kChartLeft) % kMonthStep == 0 ? BLUE : BLACK;
            ASSERT_EQ(screen.get(x, y), expected) << x << "," << y;
        }
}

}  // namespace
