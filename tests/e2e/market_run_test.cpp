// Whole seeded runs of the program, headless, with a key script of trades, against a model of
// the game written from its rules: the world comes from the setup run in this process with the
// same seed; from there the model plays the days, ticks and keys itself (the market step, the
// question draw, the chart's scale and stored points, the panels' caches, trading and the cursor)
// and predicts the dump's market fields.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "game/run_game.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/headless_display.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "support/market_rules.h"

namespace {

using rules::w32;

struct Event {
    uint64_t pass;
    std::string key;
};

// The world after the setup of `seed`, and how many numbers the setup drew.
struct SetUpWorld {
    GameState g;
    PlayState play;
    uint64_t draws = 0;
};

SetUpWorld set_up_world(uint16_t seed) {
    static Screen screen;
    SetUpWorld w;
    HeadlessDisplay display;
    KeyScript screen_keys;
    screen_keys.events = {{0, Key{false, ' '}}, {0, Key{false, ' '}}};
    SessionOptions o;
    o.display = &display;
    o.script = &screen_keys;
    o.max_days = 0;
    Session session(screen, o);
    initgraph(screen);
    random_seed(seed);
    world_setup(w.g, w.play);
    w.draws = random_draw_count();
    return w;
}

// The game from its rules, without pixels.
struct Model {
    GameState g;
    PlayState play;
    Lcg rng;
    std::vector<Event> events;
    size_t next_event = 0;
    uint64_t passes = 0, days_run = 0;
    std::string end;
    bool majority_reached = false;

    int32_t draw() { return rng.next(); }

    void offer(int k) {
        const int32_t r = draw() % 100;
        const bool majority = 2 * int64_t{g.holdings[k]} >= g.share_supply[k];
        if (r == 1 && majority) majority_reached = true;  // questions are not modelled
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
        g.shown_cash = g.investor_cash[0];
        g.shown_portfolio = portfolio;
        g.shown_total = w32(int64_t{portfolio} + g.investor_cash[0]);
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

template <typename T, size_t N>
nlohmann::json as_json(const std::array<T, N>& values) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& v : values) a.push_back(static_cast<int64_t>(v));
    return a;
}

// Every field of the dump that the market, the panels' caches, the chart and the clock decide.
void expect_dump(const nlohmann::json& dump, const Model& m, const std::string& what) {
    const GameState& g = m.g;
    const std::pair<const char*, nlohmann::json> fields[] = {
        {"company_price", as_json(g.company_price)},
        {"company_momentum", as_json(g.company_momentum)},
        {"industry_trend", as_json(g.industry_trend)},
        {"investor_cash", as_json(g.investor_cash)},
        {"holdings", as_json(g.holdings)},
        {"chart_last_y", as_json(g.chart_last_y)},
        {"shown_price", as_json(g.shown_price)},
        {"shown_holdings", as_json(g.shown_holdings)},
        {"shown_row", as_json(g.shown_row)},
        {"investor_row", as_json(g.investor_row)},
        {"shown_investor_row", as_json(g.shown_investor_row)},
        {"shown_wealth", as_json(g.shown_wealth)},
        {"portfolio_value", g.portfolio_value},
        {"shown_cash", g.shown_cash},
        {"shown_portfolio", g.shown_portfolio},
        {"shown_total", g.shown_total},
        {"question_state", 0},
        {"questions_owed", 0},
        {"ticks_per_day", g.ticks_per_day},
        {"year", m.play.year},
        {"day", m.play.day},
        {"tick", m.play.tick},
        {"cursor", m.play.cursor},
        {"chart_scale", m.play.chart_scale},
        {"passes", m.passes},
        {"days_run", m.days_run},
        {"end", m.end},
        {"winner", m.play.winner >= 0 ? nlohmann::json(m.play.winner) : nlohmann::json()},
    };
    for (const auto& [name, value] : fields) EXPECT_EQ(dump[name], value) << what << ": " << name;
}

std::string script_text(const std::vector<Event>& events) {
    std::string s = "0 space\n0 space\n";  // the title and help screens
    for (const Event& e : events) s += std::to_string(e.pass) + " " + e.key + "\n";
    return s;
}

nlohmann::json run_binary(uint16_t seed, const std::vector<Event>& events, uint64_t max_days) {
    const std::string dir = temp_dir("market");
    write_file(dir + "/keys.txt", script_text(events));
    const RunResult r = run_porssipeli({"--headless", "--seed", std::to_string(seed), "--keys",
                                        dir + "/keys.txt", "--max-days", std::to_string(max_days),
                                        "--dump-state", dir + "/dump.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    return read_json(dir + "/dump.json");
}

Model predict(uint16_t seed, const std::vector<Event>& events, uint64_t max_days) {
    const SetUpWorld w = set_up_world(seed);
    Model m;
    m.g = w.g;
    m.play = w.play;
    m.rng.state = seed;
    for (uint64_t i = 0; i < w.draws; ++i) m.rng.next();
    m.events = events;  // the title and help screens take their two keys before play
    m.run(max_days);
    return m;
}

// Down to 50 passes a day early on, then trades spread over the years: buying and selling under
// a cursor that moves through the table, never half of any supply.
std::vector<Event> trading_script() {
    std::vector<Event> e;
    for (uint64_t i = 0; i < 34; ++i) e.push_back({2 + i, "minus"});
    uint64_t pass = 40;
    const char* pattern[] = {"right", "right", "down",  "right", "down",  "down", "right",
                             "left",  "up",    "right", "down",  "right", "left", "down"};
    for (int round = 0; round < 60; ++round)
        for (const char* key : pattern) {
            e.push_back({pass, key});
            pass += 37 + static_cast<uint64_t>(round % 7) * 11;
        }
    return e;
}

TEST(MarketRun, TheDumpMatchesTheRulesDayByDay) {
    const uint16_t seed = 2718;
    const std::vector<Event> events = trading_script();
    for (uint64_t days : {0, 1, 2, 3, 10}) {
        const Model m = predict(seed, events, days);
        ASSERT_FALSE(m.majority_reached);
        expect_dump(run_binary(seed, events, days), m, std::to_string(days) + " days");
    }
}

TEST(MarketRun, SeveralYearsOfTradingMatchTheRules) {
    for (uint16_t seed : {1, 31337}) {
        const std::vector<Event> events = trading_script();
        const uint64_t days = 3 * 360 + 45;
        const Model m = predict(seed, events, days);
        ASSERT_FALSE(m.majority_reached) << seed;
        // The script must have traded: some shares were bought along the way.
        EXPECT_GT(m.next_event, events.size() / 2) << seed;
        expect_dump(run_binary(seed, events, days), m, "seed " + std::to_string(seed));
    }
}

TEST(MarketRun, AWinnerEndsTheRunAsTheRulesSay) {
    // Seed 26 at 50 passes a day: a computer investor passes the mark in 2010.
    std::vector<Event> events;
    for (uint64_t i = 0; i < 34; ++i) events.push_back({2 + i, "minus"});
    const uint64_t days = 30 * 360;
    const Model m = predict(26, events, days);
    ASSERT_EQ(m.end, "winner");
    ASSERT_FALSE(m.majority_reached);
    events.push_back({1000000000, "q"});  // closes the winner box; no pass reaches it
    expect_dump(run_binary(26, events, days), m, "winner");
}

}  // namespace
