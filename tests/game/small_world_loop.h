// A small fixed world for running the game loop headless: ten companies at 3000, 3700, ...,
// investors with 20000 and up, 50 ticks a day, a run() that plays a number of days with a script
// of keys, and the rules model's run of the same from the same world.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "run/session.h"
#include "screen/layout.h"
#include "support/rules_model.h"

class SmallWorldLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        initgraph(screen);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        measure_layout(g);
        for (size_t k = 0; k < kCompanies; ++k) {
            std::strcpy(g.company_name[k].data(), "Oy");
            g.company_industry[k] = static_cast<int32_t>(k % 4);
            g.company_price[k] = static_cast<int32_t>(3000 + 700 * k);
            g.share_supply[k] = 100;
        }
        for (size_t q = 0; q < kInvestors; ++q)
            g.investor_cash[q] = static_cast<int32_t>(20000 + 1000 * q);
        g.industry_trend = {10, 100, 200, 299};
        g.shown_holdings.fill(-1);
        g.shown_row.fill(-1);
        g.investor_row.fill(-1);
        g.shown_investor_row.fill(-2);
        g.shown_wealth.fill(-1);
        g.ticks_per_day = 50;
        play.year = 2000;
        play.chart_scale = 50;
        random_seed(1);
    }

    // Runs the loop for at most `days` market steps with these script events.
    void run(uint64_t days, std::vector<KeyEvent> events = {}) {
        script.events = std::move(events);
        SessionOptions o;
        o.display = &display;
        o.script = &script;
        o.max_days = days;
        session.emplace(screen, o);
        game_loop(g, play);
    }

    // The rules model's run of `days` days with these events from the world as it is now, the
    // generator seeded with `seed`.
    rules::Model predict(uint64_t days, std::vector<KeyEvent> events = {},
                         uint32_t seed = 1) const {
        rules::Model m = rules::Model::at(g, play, seed);
        m.events = std::move(events);
        m.max_days = days;
        m.play_game();
        return m;
    }

    // Every field of the record and the play state is the model's.
    void expect_record(const rules::Model& m, const std::string& what = "") const {
        EXPECT_EQ(rules::differing_fields(rules::record_json(g, play), m.record()), "")
            << what << ": the game (first) against the rules model (second)";
    }

    Screen screen;
    HeadlessDisplay display;
    KeyScript script;
    std::optional<Session> session;
    GameState g;
    PlayState play;
};
