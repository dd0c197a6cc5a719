// The world setup by its rules: the start values in the order of their draws, the names made
// where the companies end, the layout, the title and help screens, then the trends.
#include "names/company_names.h"
#include "names/industry_names.h"
#include "names/investor_names.h"
#include "platform/graphics.h"
#include "screen/layout.h"
#include "support/rules_model.h"

namespace rules {

namespace {

// The part of the random start cash that counts for each investor.
constexpr int32_t kCashFactor[kInvestors] = {1, 0, 1, 1, 1, 2, 2, 2, 3, 3};

// Six numbers, of which three decide whether the other three count.
int32_t lucky_shares(Model& m) {
    int32_t r[6];
    const int32_t mod[6] = {8, 20, 4, 6, 3, 4};
    for (int i = 0; i < 6; ++i) r[i] = m.draw() % mod[i];
    return r[0] * (r[1] == 1) + r[2] * (r[3] == 1) + r[4] * (r[5] == 1);
}

void skip(Model& m, int n) {
    for (int i = 0; i < n; ++i) m.draw();
}

}  // namespace

Model Model::set_up(uint32_t seed, std::vector<KeyEvent> events, std::optional<uint64_t> max_days) {
    Model m;
    m.seed = seed;
    m.rng.state = seed;
    m.events = std::move(events);
    m.max_days = max_days;
    m.play.cursor = 0;
    m.play.chart_scale = 50;
    m.start_values();
    m.make_names();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    measure_layout(m.g);
    // The title and the help screen take a key each; no numbers are drawn meanwhile.
    for (int screen = 0; screen < 2; ++screen)
        if (!m.wait_key()) return m;
    for (int32_t& t : m.g.industry_trend) t = m.draw() % 300;
    m.play.year = 2000;
    return m;
}

void Model::start_values() {
    for (size_t q = 0; q < kInvestors; ++q) {
        g.investor_row[q] = -1;
        g.shown_investor_row[q] = -2;
        g.shown_wealth[q] = -1;
        g.investor_cash[q] = draw() % 12000 * kCashFactor[q] * 10;
        g.investor_cash[q] += draw() % 2000;
    }
    for (size_t k = 0; k < kCompanies; ++k) {
        g.company_price[k] = 3000 + draw() % 7000;
        g.company_industry[k] = draw() % 4;
        g.holdings[k] = lucky_shares(*this);
        g.share_supply[k] = static_cast<int16_t>(30 + draw() % 370);
        // The computer investors get their lucky shares' worth in cash, and one unused number.
        for (size_t q = 1; q < kInvestors; ++q) {
            g.investor_cash[q] =
                w32(g.investor_cash[q] + int64_t{lucky_shares(*this)} * g.company_price[k]);
            draw();
        }
        g.shown_holdings[k] = -1;
        g.shown_row[k] = -1;
    }
}

void Model::make_names() {
    names_state = rng.state;
    random_seed(names_state);
    make_industry_names(g);
    make_company_names(g);
    make_investor_names(g);
    // The names' draws: two per industry; per company the shape, one per word and the legal
    // form; per investor the shape and one per part.
    skip(*this, 2 * kIndustries);
    for (int k = 0; k < kCompanies; ++k) {
        const int32_t s = draw() % 100;
        skip(*this, (s < 10 ? 1 : s < 60 ? 2 : s < 70 ? 4 : 3) + 1);
    }
    for (int q = 0; q < kInvestors; ++q) {
        const int32_t s = draw() % 100;
        skip(*this, s < 30 ? 1 : s < 50 ? 3 : 2);
    }
}

}  // namespace rules
