// A model of the game written from its rules, for whole seeded runs of the program: the world
// comes from the setup run in this process with the same seed; from there the model plays the
// days, ticks and keys itself (the market step, the board questions, the chart's scale and stored
// points, the panels' caches, trading and the cursor) and predicts the dump's fields.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "support/market_rules.h"
#include "support/question_rules.h"

namespace model {

using rules::w32;

struct Event {
    uint64_t pass;
    std::string key;
};

// The world after a setup, and how many numbers the setup drew.
struct SetUpWorld {
    GameState g;
    PlayState play;
    uint64_t draws = 0;
};

// The game from its rules, without pixels.
struct Model {
    GameState g;
    PlayState play;
    Lcg rng;
    std::vector<Event> events;
    size_t next_event = 0;
    uint64_t passes = 0, days_run = 0;
    std::string end;
    bool majority_reached = false;  // a trigger hit a company of which the player holds half
    // The pending question as the dump shows it, and what the run went through.
    std::string line1, line2;
    int posed = 0, answered_yes = 0, answered_no = 0;
    bool banner_on = false;  // the header row shows the banner

    int32_t draw() { return rng.next(); }

    void offer(int k) {
        const int32_t r = draw() % 100;
        if (r != 1 || !rules::majority(g, k)) return;
        majority_reached = true;
        const int16_t owed_before = g.questions_owed;
        g.questions_owed = rules::w16(owed_before + 1);
        if (owed_before == 0) pose(k);
    }

    void pose(int k) {
        const rules::Posed p =
            rules::compose(cp437_to_utf8(g.company_name[static_cast<size_t>(k)].data()),
                           [this] { return draw(); });
        g.question_company = static_cast<int16_t>(k);
        g.question_state = p.kind;
        line1 = p.line1;
        line2 = p.line2;
        ++posed;
    }

    void question_cycle() {
        if (g.question_state > 0) {
            banner_on = true;
        } else if (g.questions_owed != 0) {
            for (int i = 0; i < 5; ++i) {
                const int k = draw() % 10;
                if (rules::majority(g, k)) pose(k);
            }
        }
    }

    void answer(bool yes) {
        if (g.questions_owed == 0 || g.question_state <= 0) return;
        g.questions_owed = rules::w16(g.questions_owed - 1);
        rules::answer_effect(g, yes, g.question_state, g.question_company,
                             [this] { return draw(); });
        g.question_state = -1;
        ++(yes ? answered_yes : answered_no);
    }

    void plot(int k) {
        const int32_t height = 479 - g.chart_top;
        const int32_t price = g.company_price[k];
        const bool above = price / play.chart_scale > height;
        const bool can_double = 2 * play.chart_scale <= 32767;
        if (above && can_double) {
            for (int32_t& y : g.chart_last_y) y = (y - 479) / 2 + 479;
            play.chart_scale = static_cast<int16_t>(play.chart_scale * 2);
        }
        int32_t y = 479 - price / play.chart_scale;
        if (above && !can_double) y = g.chart_top;  // the largest scale keeps to the top edge
        g.chart_last_y[k] = y;
    }

    std::string next_key(uint64_t pass) {
        if (next_event < events.size() && events[next_event].pass <= pass)
            return events[next_event++].key;
        return "";
    }

    void move_cursor(int step) {
        const int rank = rules::company_rank(g, play.cursor);
        if ((step < 0 && rank == 1) || (step > 0 && rank == 10)) return;
        for (int s = 0; s < 10; ++s) {
            if (rules::company_rank(g, s) != rank + step) continue;
            g.shown_row[play.cursor] = -1;
            g.shown_row[s] = -1;
            play.cursor = static_cast<int16_t>(s);
            return;
        }
    }

    // Returns false when the game ends in this pass.
    bool tick() {
        const uint64_t pass = passes++;
        int32_t portfolio = 0;
        for (int k = 0; k < 10; ++k)
            portfolio = w32(portfolio + int64_t{g.holdings[k]} * g.company_price[k]);
        g.portfolio_value = portfolio;
        if (g.question_state < 1) {  // the header, unless the banner holds the row
            g.shown_cash = g.investor_cash[0];
            g.shown_portfolio = portfolio;
            g.shown_total = w32(int64_t{portfolio} + g.investor_cash[0]);
            g.question_state = 0;
            banner_on = false;
        }
        const std::string key = next_key(pass);
        if (key == "esc") {
            end = "esc";
            return false;
        }
        const bool slower = key == "plus" && g.ticks_per_day < 32000;
        const bool faster = key == "minus" && g.ticks_per_day > 100;
        if (slower || faster) {
            g.ticks_per_day = static_cast<int16_t>(g.ticks_per_day + (slower ? 100 : -100));
            play.tick = 0;
            return true;
        }
        if (key == "up") move_cursor(-1);
        if (key == "k" || key == "e") answer(key == "k");
        if (key == "down") move_cursor(+1);
        std::array<int32_t, 10> figure = g.investor_cash;
        figure[0] = w32(int64_t{g.investor_cash[0]} + g.portfolio_value);
        g.investor_row = rules::investor_rows(figure);
        g.shown_investor_row = g.investor_row;
        g.shown_wealth = figure;
        const size_t c = static_cast<size_t>(play.cursor);
        if (key == "right" && g.company_price[c] <= g.investor_cash[0] &&
            g.holdings[c] < g.share_supply[c]) {
            g.investor_cash[0] = w32(int64_t{g.investor_cash[0]} - g.company_price[c]);
            ++g.holdings[c];
        }
        if (key == "left" && g.holdings[c] != 0) {
            g.investor_cash[0] = w32(int64_t{g.investor_cash[0]} + g.company_price[c]);
            --g.holdings[c];
        }
        for (int k = 0; k < 10; ++k) {
            g.shown_holdings[k] = rules::w16(g.holdings[k]);
            g.shown_price[k] = g.company_price[k];
            g.shown_row[k] = rules::company_rank(g, k);
        }
        return true;
    }

    void run(uint64_t max_days) {
        for (;; ++play.year) {
            for (play.day = 0; play.day < 360; ++play.day) {
                if (days_run >= max_days) {
                    end = "max-days";
                    return;
                }
                ++days_run;
                question_cycle();
                const int16_t won = rules::market_day(
                    g, [this] { return draw(); }, [this](int k) { offer(k); },
                    [this](int k) { plot(k); });
                if (won >= 0) {
                    play.winner = won;
                    end = "winner";
                    return;
                }
                for (play.tick = 0; play.tick < g.ticks_per_day; ++play.tick)
                    if (!tick()) return;
            }
        }
    }
};

// The world after the setup of `seed`, with the numbers it drew.
SetUpWorld set_up_world(uint16_t seed);
// Every field of the dump that the market, the questions, the panels' caches, the chart and the
// clock decide.
void expect_dump(const nlohmann::json& dump, const Model& m, const std::string& what);
// The program's dump after a headless run of `seed` with these keys for at most max_days days;
// a screenshot too when one is named.
nlohmann::json run_binary(uint16_t seed, const std::vector<Event>& events, uint64_t max_days,
                          const std::string& screenshot = "");
// The model's run of the same.
Model predict(uint16_t seed, const std::vector<Event>& events, uint64_t max_days);

}  // namespace model
