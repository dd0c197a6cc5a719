/*
 * Turns one key, polled without waiting, into changes of the shared game state: the day length,
 * the cursor's row, or the player's cash and shares. Nothing is drawn here; a cursor move only
 * marks two rows as stale for the table drawing that follows.
 */
#include "game/controls.h"

#include "market/rankings.h"
#include "platform/platform.h"
#include "state/arith.h"

int16_t read_key() {
    if (!kbhit()) return 0;
    const int code = getch();
    if (code != 0) return static_cast<int16_t>(code);
    // The second code must be taken in the same call, or the next call would return it as an
    // ordinary key.
    return key_number(extended_key(static_cast<uint8_t>(getch())));
}

bool change_speed(GameState& g, int16_t key) {
    // Tested before the step: 31900 becomes 32000 and then stays there.
    if (key == key_number(kKeyPlus) && g.ticks_per_day < 32000) {
        g.ticks_per_day = static_cast<int16_t>(g.ticks_per_day + 100);
        return true;
    }
    if (key == key_number(kKeyMinus) && g.ticks_per_day > 100) {
        g.ticks_per_day = static_cast<int16_t>(g.ticks_per_day - 100);
        return true;
    }
    return false;
}

void move_cursor(GameState& g, int16_t& cursor, int16_t key) {
    const CompanyRanks& ranks = company_ranks(g);
    const int16_t rank = ranks[static_cast<size_t>(cursor)];
    int16_t wanted = 0;
    if (key == key_number(kKeyUp) && rank != 1) wanted = static_cast<int16_t>(rank - 1);
    if (key == key_number(kKeyDown) && rank != 10) wanted = static_cast<int16_t>(rank + 1);
    if (wanted == 0) return;
    for (int16_t s = 0; s < kCompanies; ++s) {
        if (ranks[static_cast<size_t>(s)] != wanted) continue;
        // Both rows are redrawn whole: the one left on black, the one reached on blue.
        g.shown_row[static_cast<size_t>(cursor)] = -1;
        g.shown_row[static_cast<size_t>(s)] = -1;
        cursor = s;
        return;
    }
}

void buy_share(GameState& g, int16_t cursor) {
    const auto k = static_cast<size_t>(cursor);
    // Investor 0 is the player. A price equal to the cash still buys, and holdings stop at the
    // supply.
    if (g.company_price[k] <= g.investor_cash[0] && g.holdings[k] < g.share_supply[k]) {
        g.investor_cash[0] = wrap_sub(g.investor_cash[0], g.company_price[k]);
        g.holdings[k] += 1;
    }
}

void sell_share(GameState& g, int16_t cursor) {
    const auto k = static_cast<size_t>(cursor);
    if (g.holdings[k] != 0) {
        g.investor_cash[0] = wrap_add(g.investor_cash[0], g.company_price[k]);
        g.holdings[k] -= 1;
    }
}
