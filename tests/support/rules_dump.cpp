// The model's end state in the form of the program's state dump, field by field.
#include "platform/console.h"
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

nlohmann::json Model::dump() const {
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
        {"question_line1", line1},
        {"question_line2", line2},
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
        {"passes", passes},
        {"days_run", days_run},
        {"seed", seed},
        {"end", end},
        {"winner", play.winner >= 0 ? nlohmann::json(play.winner) : nlohmann::json()},
    };
}

}  // namespace rules
