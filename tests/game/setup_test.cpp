// The world setup: for fixed seeds, every start value as the order of the draws gives it, worked
// out by the rules model (support/rules_model.h) from its own copy of the generator; the bounds of
// the start values over a thousand seeds; and the screen it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "names/company_names.h"
#include "names/industry_names.h"
#include "names/investor_names.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/run_control.h"
#include "platform/screen.h"
#include "run/session.h"
#include "screen/layout.h"
#include "screen/text.h"
#include "support/rules_model.h"

namespace {

// The world of `seed` by the rules, its title and help screens taking `screen_keys` keys.
rules::Model predict(uint32_t seed, int screen_keys = 2) {
    return rules::Model::set_up(
        seed, std::vector<KeyEvent>(static_cast<size_t>(screen_keys), KeyEvent{0, Key{false, ' '}}),
        std::nullopt);
}

class WorldSetup : public ::testing::Test {
  protected:
    WorldSetup() { initgraph(*screen); }

    SessionOptions options() {
        SessionOptions o;
        o.display = &display;
        return o;
    }

    // The world of `seed`, with `screen_keys` keys for the title and help screens (two go
    // through both; fewer end the run there).
    void set_up_world(uint32_t seed, int screen_keys = 2) {
        script.events.assign(static_cast<size_t>(screen_keys), KeyEvent{0, Key{false, ' '}});
        SessionOptions o = options();
        o.script = &script;
        session.emplace(*screen, o);
        initgraph(*screen);
        random_seed(seed);
        g = GameState{};
        play = PlayState{};
        world_setup(g, play);
    }

    HeadlessDisplay display;
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    KeyScript script;
    std::optional<Session> session;
    GameState g;
    PlayState play;
};

TEST_F(WorldSetup, EveryStartValueFollowsTheOrderOfTheDraws) {
    for (uint32_t seed : {1u, 4711u, 65535u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const rules::Model p = predict(seed);
        set_up_world(seed);
        EXPECT_EQ(g.investor_cash, p.g.investor_cash);
        EXPECT_EQ(g.company_price, p.g.company_price);
        EXPECT_EQ(g.company_industry, p.g.company_industry);
        EXPECT_EQ(g.holdings, p.g.holdings);
        EXPECT_EQ(g.share_supply, p.g.share_supply);
        EXPECT_EQ(g.industry_trend, p.g.industry_trend);
        EXPECT_EQ(random_draw_count(), p.draws);
        // Every other field too: the caches' start values, the layout, the play state.
        EXPECT_EQ(rules::differing_fields(rules::record_json(g, play), p.record()), "");

        // The names are made from where the companies end: industries, companies, investors.
        random_seed(p.names_state);
        GameState names;
        make_industry_names(names);
        make_company_names(names);
        make_investor_names(names);
        EXPECT_EQ(g.industry_name, names.industry_name);
        EXPECT_EQ(g.company_name, names.company_name);
        EXPECT_EQ(g.investor_name, names.investor_name);
    }
}

TEST_F(WorldSetup, TheFirstInvestorAndCompanyByHand) {
    // Seed 1: the generator's first 29 numbers, 20 for the investors and 9 for company 0.
    const int32_t numbers[29] = {346,   130,   10982, 1090,  11656, 7117,  17595, 6415,
                                 22948, 31126, 9004,  14558, 3571,  22879, 18492, 1360,
                                 5412,  26721, 22463, 25047, 27119, 31441, 7190,  13985,
                                 31214, 27509, 30252, 26571, 14779};
    Lcg lcg{1};
    for (int32_t n : numbers) ASSERT_EQ(lcg.next(), n);
    set_up_world(1);
    EXPECT_EQ(g.investor_cash[0], 346 * 10 + 130);  // base 346 % 12000, factor 1, 130 % 2000
    EXPECT_EQ(g.company_price[0], 3000 + 6119);     // 27119 % 7000
    EXPECT_EQ(g.company_industry[0], 1);            // 31441 % 4
    // Lucky draws 7190 % 8, 13985 % 20 = 5, 31214 % 4, 27509 % 6 = 5, 30252 % 3,
    // 26571 % 4 = 3: no condition holds.
    EXPECT_EQ(g.holdings[0], 0);
    EXPECT_EQ(g.share_supply[0], 30 + 349);  // 14779 % 370
}

TEST_F(WorldSetup, StartValuesStayWithinTheirBounds) {
    int companies = 0, without_lucky_shares = 0;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        set_up_world(seed * 21 + 5);
        int32_t most_lucky_worth = 0;
        for (int k = 0; k < kCompanies; ++k) {
            EXPECT_GE(g.company_price[k], 3000);
            EXPECT_LE(g.company_price[k], 9999);
            EXPECT_EQ(g.company_momentum[k], 0);
            EXPECT_GE(g.company_industry[k], 0);
            EXPECT_LE(g.company_industry[k], 3);
            EXPECT_GE(g.share_supply[k], 30);
            EXPECT_LE(g.share_supply[k], 399);
            EXPECT_GE(g.holdings[k], 0);
            EXPECT_LE(g.holdings[k], 12);
            EXPECT_EQ(g.shown_holdings[k], -1);
            EXPECT_EQ(g.shown_row[k], -1);
            EXPECT_EQ(g.shown_price[k], 0);
            EXPECT_EQ(g.chart_last_y[k], 0);
            most_lucky_worth += 12 * g.company_price[k];
            ++companies;
            if (g.holdings[k] == 0) ++without_lucky_shares;
        }
        EXPECT_GE(g.investor_cash[0], 0);
        EXPECT_LE(g.investor_cash[0], 121989);
        const int32_t most_before_lucky[kInvestors] = {121989, 1999,   121989, 121989, 121989,
                                                       241979, 241979, 241979, 361969, 361969};
        for (int q = 1; q < kInvestors; ++q) {
            EXPECT_GE(g.investor_cash[q], 0);
            EXPECT_LE(g.investor_cash[q], most_before_lucky[q] + most_lucky_worth);
        }
        for (int q = 0; q < kInvestors; ++q) {
            EXPECT_EQ(g.investor_row[q], -1);
            EXPECT_EQ(g.shown_investor_row[q], -2);
            EXPECT_EQ(g.shown_wealth[q], -1);
        }
        for (int32_t t : g.industry_trend) {
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 299);
        }
        // What the setup leaves for play to begin with.
        EXPECT_EQ(g.portfolio_value, 0);
        EXPECT_EQ(g.ticks_per_day, 3450);
        EXPECT_EQ(g.shown_cash, -1);
        EXPECT_EQ(g.shown_portfolio, -1);
        EXPECT_EQ(g.shown_total, -1);
        EXPECT_EQ(g.question_state, kQuestionNone);
        EXPECT_EQ(g.questions_owed, 0);
        EXPECT_EQ(play.cursor, 0);
        EXPECT_EQ(play.chart_scale, 50);
        EXPECT_EQ(play.year, 2000);
    }
    // The player gets no lucky shares of about 70 % of the companies (69.7 % by the odds).
    const double share = static_cast<double>(without_lucky_shares) / companies;
    EXPECT_GT(share, 0.67);
    EXPECT_LT(share, 0.73);
}

TEST_F(WorldSetup, LayoutIsMeasuredFromTheGameFont) {
    set_up_world(1);
    EXPECT_EQ(g.row_height, textheight("Ay") + 5);
    EXPECT_LE(g.row_height, 16);  // the tenth top-ten row must end on the screen
    EXPECT_EQ(g.char_width, textwidth("-"));
    EXPECT_EQ(g.chart_top, g.row_height * kChartTopRows + kTableTop);
    EXPECT_EQ(g.clock_y, g.chart_top);
    EXPECT_EQ(g.clock_x, kClockX);
    EXPECT_EQ(g.topten_x, kClockX);
    EXPECT_EQ(g.topten_y, g.clock_y + g.row_height + kToptenBelowClock);
    // The last top-ten row ends on the screen.
    EXPECT_LE(g.topten_y + 11 * g.row_height - 1, Screen::kHeight - 1);
}

TEST_F(WorldSetup, LeavesOnlyTheLabelsAndTheClockFaceOnScreen) {
    set_up_world(1);
    auto expected = std::make_unique<Screen>();
    initgraph(*expected);
    setcolor(WHITE);
    const auto at = [](int x) { return static_cast<int16_t>(x); };
    draw_text(at(kNameColumn.text_x), kTableTop, "Osakkeen nimi");
    draw_text(at(kIndustryColumn.text_x), kTableTop, "Toimiala");
    draw_text(at(kPriceColumn.text_x), kTableTop, "Kurssi");
    draw_text(at(kHoldingsColumn.text_x), kTableTop, "Omistus");
    draw_text(g.topten_x, g.topten_y, "TOPTEN SIJOITTAJAT");
    const int cx = g.clock_x + kClockRadius, cy = g.clock_y + kClockRadius;
    setcolor(LIGHTRED);
    setfillstyle(SOLID_FILL, RED);
    fillellipse(cx, cy, kClockRadius, kClockRadius);
    EXPECT_TRUE(std::equal(screen->pixels(), screen->pixels() + Screen::kWidth * Screen::kHeight,
                           expected->pixels()));
    // The clock face: a red disc with a light-red rim.
    EXPECT_EQ(screen->get(cx, cy), RED);
    EXPECT_EQ(screen->get(cx, g.clock_y), LIGHTRED);
}

}  // namespace

TEST_F(WorldSetup, ARunEndingOnTheTitleOrHelpScreenStopsThere) {
    const rules::Model p = predict(4711);
    for (int keys : {0, 1}) {
        SCOPED_TRACE(keys);
        const rules::Model ended = predict(4711, keys);
        set_up_world(4711, keys);
        EXPECT_TRUE(quit_requested());
        EXPECT_EQ(session->end_reason(), EndReason::keys_exhausted);
        EXPECT_EQ(ended.end, EndReason::keys_exhausted);
        EXPECT_EQ(rules::differing_fields(rules::record_json(g, play), ended.record()), "");
        // The names were made (the title greets the player); the trends were never drawn.
        EXPECT_EQ(random_draw_count(), p.draws - kIndustries);
        EXPECT_EQ(ended.draws, p.draws - kIndustries);
        EXPECT_EQ(g.industry_trend, (std::array<int32_t, kIndustries>{}));
        EXPECT_EQ(play.year, 0);
        EXPECT_EQ(play.chart_scale, 50);
        // The box of the screen it ended on, and nothing of the main screen outside it.
        EXPECT_EQ(screen->get(20, 80), 4);
        for (int y = 0; y < Screen::kHeight; ++y)
            for (int x = 0; x < Screen::kWidth; ++x) {
                if (x >= 20 && x <= 540 && y >= 80 && y <= 400) continue;
                ASSERT_EQ(screen->get(x, y), 0) << x << "," << y;
            }
    }
}
