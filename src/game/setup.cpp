// The world setup: everything between the start of the game and its first day, in the order of
// its random draws.
#include "game/run_game.h"
#include "names/company_names.h"
#include "names/industry_names.h"
#include "names/investor_names.h"
#include "platform/platform.h"
#include "screen/clock.h"
#include "screen/full_screens.h"
#include "screen/layout.h"
#include "screen/panels.h"
#include "state/arith.h"

namespace {

// A handful of lucky shares: six numbers, of which three decide whether the other three count.
// 0..12, and 0 in about 70 % of the draws.
int32_t lucky_share_count() {
    const int32_t r1 = random_mod(8);
    const int32_t r2 = random_mod(20);
    const int32_t r3 = random_mod(4);
    const int32_t r4 = random_mod(6);
    const int32_t r5 = random_mod(3);
    const int32_t r6 = random_mod(4);
    return (r2 == 1 ? r1 : 0) + (r4 == 1 ? r3 : 0) + (r6 == 1 ? r5 : 0);
}

// Investor 1's random part always counts 0; 8 and 9 may start with the most.
int32_t cash_factor(int q) { return q == 0 ? 1 : (q + 1) / 3; }

void give_investors_cash(GameState& g) {
    for (int q = 0; q < kInvestors; ++q) {
        g.investor_row[q] = -1;
        g.shown_investor_row[q] = -2;
        g.shown_wealth[q] = -1;
        const int32_t base = random_mod(12000);
        g.investor_cash[q] = base * cash_factor(q) * 10;
        g.investor_cash[q] += random_mod(2000);
    }
}

// The computer investors get what their lucky shares of company k are worth in cash, never the
// shares. Each draws one more number that nothing uses.
void give_computer_investors_lucky_cash(GameState& g, int k) {
    for (int q = 1; q < kInvestors; ++q) {
        const int32_t count = lucky_share_count();
        g.investor_cash[q] = wrap_add(g.investor_cash[q], wrap_mul(count, g.company_price[k]));
        random_mod(370);
    }
}

void set_up_companies(GameState& g) {
    for (int k = 0; k < kCompanies; ++k) {
        g.company_price[k] = 3000 + random_mod(7000);
        g.company_momentum[k] = 0;
        g.company_industry[k] = random_mod(4);
        g.holdings[k] = lucky_share_count();
        g.share_supply[k] = static_cast<int16_t>(30 + random_mod(370));
        give_computer_investors_lucky_cash(g, k);
        g.shown_holdings[k] = -1;
        g.shown_row[k] = -1;
    }
}

void make_names(GameState& g, Language language) {
    make_industry_names(g, language);
    make_company_names(g);
    make_investor_names(g);  // investor 0's name is the player's
}

void set_industry_trends(GameState& g) {
    for (auto& trend : g.industry_trend) trend = random_mod(300);
}

}  // namespace

void world_setup(GameState& g, PlayState& play, Language language) {
    play.cursor = 0;
    play.chart_scale = 50;

    give_investors_cash(g);
    set_up_companies(g);
    make_names(g, language);

    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    measure_layout(g);

    // The title and help screens draw no random numbers. A run that ends on them stops here:
    // no trends, no main screen, and the year stays 0.
    title_screens(g, language);
    if (quit_requested()) return;

    set_industry_trends(g);
    draw_fixed_labels(g, language);
    draw_clock_face(g);
    play.year = 2000;
}
