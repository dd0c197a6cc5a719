/*
 * Renders the game's state as one JSON object whose keys keep the order in which they are
 * assigned, as ordered_json does. state_dump builds the object, with numbers and texts turning the
 * fixed arrays into JSON arrays, and state_dump_json adds the run's outcome and makes it text.
 */
#include "shell/dump.h"

#include <nlohmann/json.hpp>

#include "host/console.h"

namespace {

using Json = nlohmann::ordered_json;

// The cast gives one integer form whatever T is; a bool, for one, would otherwise come out as true
// or false.
template <typename T, size_t N>
Json numbers(const std::array<T, N>& values) {
    Json a = Json::array();
    for (const T& v : values) a.push_back(static_cast<int64_t>(v));
    return a;
}

// Each text must end in a zero within its array. The conversion is needed because dump() throws on
// bytes that are not UTF-8, such as a lone 0x84.
template <size_t Size, size_t N>
Json texts(const std::array<std::array<char, Size>, N>& values) {
    Json a = Json::array();
    for (const auto& v : values) a.push_back(cp437_to_utf8(v.data()));
    return a;
}

}  // namespace

Json state_dump(const GameState& g, const PlayState& play, const RunOutcome* outcome) {
    Json j;
    j["company_name"] = texts(g.company_name);
    j["company_industry"] = numbers(g.company_industry);
    j["company_price"] = numbers(g.company_price);
    j["company_momentum"] = numbers(g.company_momentum);
    j["share_supply"] = numbers(g.share_supply);
    j["holdings"] = numbers(g.holdings);
    j["chart_last_y"] = numbers(g.chart_last_y);
    // The caches are written beside the values they mirror, so a dump tells what the panels last
    // drew as well as what now holds.
    j["shown_price"] = numbers(g.shown_price);
    j["shown_holdings"] = numbers(g.shown_holdings);
    j["shown_row"] = numbers(g.shown_row);
    j["investor_name"] = texts(g.investor_name);
    j["investor_cash"] = numbers(g.investor_cash);
    j["investor_row"] = numbers(g.investor_row);
    j["shown_investor_row"] = numbers(g.shown_investor_row);
    j["shown_wealth"] = numbers(g.shown_wealth);
    j["industry_name"] = texts(g.industry_name);
    j["industry_trend"] = numbers(g.industry_trend);
    j["portfolio_value"] = g.portfolio_value;
    j["question_state"] = g.question_state;
    j["questions_owed"] = g.questions_owed;
    j["question_company"] = g.question_company;
    j["question_line1"] = cp437_to_utf8(g.question_line1.data());
    j["question_line2"] = cp437_to_utf8(g.question_line2.data());
    j["ticks_per_day"] = g.ticks_per_day;
    j["shown_cash"] = g.shown_cash;
    j["shown_portfolio"] = g.shown_portfolio;
    j["shown_total"] = g.shown_total;
    j["row_height"] = g.row_height;
    j["char_width"] = g.char_width;
    j["chart_top"] = g.chart_top;
    j["clock_x"] = g.clock_x;
    j["clock_y"] = g.clock_y;
    j["topten_x"] = g.topten_x;
    j["topten_y"] = g.topten_y;
    j["year"] = play.year;
    j["day"] = play.day;
    j["tick"] = play.tick;
    j["cursor"] = play.cursor;
    j["chart_scale"] = play.chart_scale;
    // A null outcome leaves these four keys out altogether.
    if (outcome) {
        j["passes"] = outcome->passes;
        j["days_run"] = outcome->days_run;
        j["seed"] = outcome->seed;
        j["end"] = end_reason_name(outcome->end);
    }
    // This key is always there, null until the game is won. Both branches are wrapped in Json
    // because the conditional needs a common type.
    j["winner"] = play.won() ? Json(play.winner) : Json(nullptr);
    return j;
}

std::string state_dump_json(const GameState& g, const PlayState& play, const RunOutcome& outcome) {
    // Indented by two spaces; dump() ends without a newline, so one is added.
    return state_dump(g, play, &outcome).dump(2) + "\n";
}
