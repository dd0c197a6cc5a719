/*
 * Plays one seeded game in two ways so that a test can compare them. run_binary() writes the
 * events as a key file, starts the program and reads back its dump. predict() takes the world from
 * set_up_world(), which runs the setup in this process, and lets Model play the same events for
 * the same number of days. expect_dump() then holds the program's dump against the model's final
 * state. Both sides must get the same seed, events and day limit.
 */
#include "market_model.h"

#include <gtest/gtest.h>

#include "e2e_util.h"
#include "platform/graphics.h"
#include "platform/headless_display.h"
#include "platform/screen.h"
#include "platform/session.h"

namespace model {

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
    // The seed is set right before the setup and the count read right after it, because predict()
    // moves its own generator on by that count.
    random_seed(seed);
    world_setup(w.g, w.play);
    w.draws = random_draw_count();
    return w;
}

namespace {

template <typename T, size_t N>
nlohmann::json as_json(const std::array<T, N>& values) {
    // Starting from array() makes an empty input give [] and not null.
    nlohmann::json a = nlohmann::json::array();
    for (const T& v : values) a.push_back(static_cast<int64_t>(v));
    return a;
}

std::string script_text(const std::vector<Event>& events) {
    // Both keys stand at pass 0 ahead of the events, so an event {2, "minus"} becomes the third
    // line, "2 minus".
    std::string s = "0 space\n0 space\n";  // the title and help screens
    for (const Event& e : events) s += std::to_string(e.pass) + " " + e.key + "\n";
    return s;
}

}  // namespace

// Every field of the dump that the market, the panels' caches, the chart and the clock decide.
void expect_dump(const nlohmann::json& dump, const Model& m, const std::string& what) {
    const GameState& g = m.g;
    // The question's lines, the end and the counts of passes and days come from the model itself,
    // the rest from its game and play state. A negative winner is expected as null.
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
        {"question_state", g.question_state},
        {"questions_owed", g.questions_owed},
        {"question_company", g.question_company},
        {"question_line1", m.line1},
        {"question_line2", m.line2},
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

nlohmann::json run_binary(uint16_t seed, const std::vector<Event>& events, uint64_t max_days,
                          const std::string& screenshot) {
    const std::string dir = temp_dir("market");
    write_file(dir + "/keys.txt", script_text(events));
    std::vector<std::string> args = {
        "--headless",      "--seed",     std::to_string(seed),     "--keys",
        dir + "/keys.txt", "--max-days", std::to_string(max_days), "--dump-state",
        dir + "/dump.json"};
    if (!screenshot.empty()) {
        args.push_back("--screenshot");
        args.push_back(screenshot);
    }
    const RunResult r = run_porssipeli(args);
    // EXPECT and not ASSERT, since ASSERT_EQ cannot be used in a function that returns a value;
    // the dump is read even after a failed run.
    EXPECT_EQ(r.status, 0) << r.err;
    return read_json(dir + "/dump.json");
}

Model predict(uint16_t seed, const std::vector<Event>& events, uint64_t max_days) {
    const SetUpWorld w = set_up_world(seed);
    Model m;
    m.g = w.g;
    m.play = w.play;
    m.rng.state = seed;
    // Throws away the numbers that the setup used: after 300 draws there, the model's first draw
    // is the 301st of the seed's sequence. Without this, prices and questions would follow other
    // numbers than the program's.
    for (uint64_t i = 0; i < w.draws; ++i) m.rng.next();
    m.events = events;  // the title and help screens take their two keys before play
    m.run(max_days);
    return m;
}

}  // namespace model
