// The game record and the model's end state in the form of the program's state dump, field by
// field, and the fields in which two such differ.
#include "host/console.h"
#include "support/rules_model.h"

namespace rules {

namespace {

template <typename T, size_t N>
nlohmann::json numbers(const std::array<T, N>& values) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& v : values) a.push_back(static_cast<int64_t>(v));
    return a;
}

template <size_t Size, size_t N>
nlohmann::json texts(const std::array<std::array<char, Size>, N>& values) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& v : values) a.push_back(cp437_to_utf8(v.data()));
    return a;
}

}  // namespace

nlohmann::json record_json(const GameState& g, const PlayState& play) {
    return {
        {"company_name", texts(g.company_name)},
        {"company_industry", numbers(g.company_industry)},
        {"company_price", numbers(g.company_price)},
        {"company_momentum", numbers(g.company_momentum)},
        {"share_supply", numbers(g.share_supply)},
        {"holdings", numbers(g.holdings)},
        {"chart_last_y", numbers(g.chart_last_y)},
        {"shown_price", numbers(g.shown_price)},
        {"shown_holdings", numbers(g.shown_holdings)},
        {"shown_row", numbers(g.shown_row)},
        {"investor_name", texts(g.investor_name)},
        {"investor_cash", numbers(g.investor_cash)},
        {"investor_row", numbers(g.investor_row)},
        {"shown_investor_row", numbers(g.shown_investor_row)},
        {"shown_wealth", numbers(g.shown_wealth)},
        {"industry_name", texts(g.industry_name)},
        {"industry_trend", numbers(g.industry_trend)},
        {"portfolio_value", g.portfolio_value},
        {"question_state", g.question_state},
        {"questions_owed", g.questions_owed},
        {"question_company", g.question_company},
        {"question_line1", cp437_to_utf8(g.question_line1.data())},
        {"question_line2", cp437_to_utf8(g.question_line2.data())},
        {"ticks_per_day", g.ticks_per_day},
        {"shown_cash", g.shown_cash},
        {"shown_portfolio", g.shown_portfolio},
        {"shown_total", g.shown_total},
        {"row_height", g.row_height},
        {"char_width", g.char_width},
        {"chart_top", g.chart_top},
        {"clock_x", g.clock_x},
        {"clock_y", g.clock_y},
        {"topten_x", g.topten_x},
        {"topten_y", g.topten_y},
        {"year", play.year},
        {"day", play.day},
        {"tick", play.tick},
        {"cursor", play.cursor},
        {"chart_scale", play.chart_scale},
        {"winner", play.winner >= 0 ? nlohmann::json(play.winner) : nlohmann::json()},
    };
}

nlohmann::json Model::record() const {
    nlohmann::json r = record_json(g, play);
    r["question_line1"] = line1;
    r["question_line2"] = line2;
    return r;
}

nlohmann::json Model::dump() const {
    nlohmann::json d = record();
    d["passes"] = passes;
    d["days_run"] = days_run;
    d["seed"] = seed;
    d["end"] = end;
    return d;
}

namespace {

// A value as a message shows it, cut short when long.
std::string shown(const nlohmann::json& v) {
    const std::string text = v.dump();
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

}  // namespace

std::string differing_fields(const nlohmann::json& a, const nlohmann::json& b) {
    std::string out;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (!b.contains(it.key()))
            out += "\n  " + it.key() + ": only in the first";
        else if (b[it.key()] != it.value())
            out += "\n  " + it.key() + ": " + shown(it.value()) + " against " + shown(b[it.key()]);
    }
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) out += "\n  " + it.key() + ": only in the second";
    return out;
}

}  // namespace rules
