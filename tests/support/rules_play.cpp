// Play by its rules: the days and their ticks, the keys of the script as the game reads them, the
// speed, the cursor, trading, the panels' caches and the winner's box.
#include "game/controls.h"
#include "game/questions.h"
#include "host/console.h"
#include "support/rules_model.h"

namespace rules {

// Runs a game from a script or from a given state. play_game loops over years, days and ticks, and
// each tick reads at most one key, acts on it and refreshes the stored figures that the panels
// show. Those figures feed back into play, since market_day looks for a winner in the wealth the
// last tick stored. Each path that ends the game sets end before it returns, and the callers stop
// on that.
Model Model::at(const GameState& g, const PlayState& play, uint32_t seed) {
    Model m;
    m.g = g;
    m.play = play;
    m.seed = seed;
    m.rng.state = seed;
    // The record holds its lines in code page 437, while the model keeps and dumps UTF-8.
    m.line1 = cp437_to_utf8(g.question_line1.data());
    m.line2 = cp437_to_utf8(g.question_line2.data());
    return m;
}

Model run_script(const KeyScript& script, std::optional<uint64_t> max_days) {
    Model m = Model::set_up(script.seed.value_or(0), script.events, max_days);
    // set_up leaves end set when the script ran out on the title or help screen, and then no day
    // is played.
    if (m.end == EndReason::none) m.play_game();
    return m;
}

void Model::play_game() {
    for (;; play.year = w16(play.year + 1)) {
        for (play.day = 0; play.day < 360; ++play.day) {
            // Tested before the day is counted, so a limit of 0 ends the game with no day run.
            if (max_days && days_run >= *max_days) {
                end = EndReason::max_days;
                return;
            }
            ++days_run;
            question_cycle();
            const int16_t won = market_step();
            if (won >= 0) {
                play.winner = won;
                winner_box();
                return;
            }
            // The limit is read anew on each round because a speed key may change it within the
            // day.
            for (play.tick = 0; play.tick < g.ticks_per_day; ++play.tick)
                if (!tick()) return;
        }
    }
}

// The event's pass number is ignored here, unlike in poll_key.
std::optional<Key> Model::wait_key() {
    if (next_event == events.size()) {
        end = EndReason::keys_exhausted;
        return std::nullopt;
    }
    return events[next_event++].key;
}

void Model::winner_box() {
    // Only "q" closes it; an extended key is read whole.
    while (const std::optional<Key> key = wait_key())
        if (!key->extended && key->code == 'q') {
            end = EndReason::winner;
            return;
        }
}

std::optional<int16_t> Model::poll_key(uint64_t pass) {
    if (next_event == events.size()) {
        // With a day limit the game waits for it; without one no key will ever come.
        if (max_days) return int16_t{0};
        end = EndReason::keys_exhausted;
        return std::nullopt;
    }
    const KeyEvent& next = events[next_event];
    // A key that is not yet due stays in the queue. One that is overdue is still read, one per
    // pass: of two events at pass 5, the second is read at pass 6.
    if (next.pass > pass) return int16_t{0};
    ++next_event;
    return static_cast<int16_t>(next.key.extended ? 256 + next.key.code : next.key.code);
}

// Steps to the neighbour in price order, not in index order; -1 goes towards rank 1, the dearest
// company. At either end the cursor stays.
void Model::move_cursor(int step) {
    const int rank = company_rank(g, play.cursor);
    if ((step < 0 && rank == 1) || (step > 0 && rank == 10)) return;
    for (int s = 0; s < 10; ++s) {
        if (company_rank(g, s) != rank + step) continue;
        g.shown_row[static_cast<size_t>(play.cursor)] = -1;
        g.shown_row[static_cast<size_t>(s)] = -1;
        play.cursor = static_cast<int16_t>(s);
        return;
    }
}

bool Model::tick() {
    const uint64_t pass = passes++;
    int64_t portfolio = 0;
    for (size_t k = 0; k < kCompanies; ++k)
        portfolio = w32(portfolio + int64_t{g.holdings[k]} * g.company_price[k]);
    g.portfolio_value = static_cast<int32_t>(portfolio);
    // These figures are taken before the key is read, so a trade made in this pass reaches the
    // header in a later one.
    if (!question_pending(g.question_state)) {  // the header, unless the banner holds the row
        g.shown_cash = g.investor_cash[0];
        g.shown_portfolio = g.portfolio_value;
        g.shown_total = w32(portfolio + g.investor_cash[0]);
        g.question_state = kQuestionNone;
        banner_on = false;
    }
    const std::optional<int16_t> read = poll_key(pass);
    if (!read) return false;
    const int16_t key = *read;
    if (key == key_number(kKeyEsc)) {
        end = EndReason::esc;
        return false;
    }
    const bool slower = key == key_number(kKeyPlus) && g.ticks_per_day < 32000;
    // At 100 a minus changes nothing, and the pass runs on to its end like any other.
    const bool faster = key == key_number(kKeyMinus) && g.ticks_per_day > 100;
    if (slower || faster) {
        g.ticks_per_day = static_cast<int16_t>(g.ticks_per_day + (slower ? 100 : -100));
        // The loop in play_game still adds one, so the next pass is tick 1. Returning here leaves
        // the wealth and the panel rows as the previous pass stored them.
        play.tick = 0;  // the day's ticks restart, and this pass ends
        return true;
    }
    if (key == key_number(kKeyUp)) move_cursor(-1);
    if (key == kAnswerYes || key == kAnswerNo) answer(key == kAnswerYes);
    if (key == key_number(kKeyDown)) move_cursor(+1);
    std::array<int32_t, 10> figure = g.investor_cash;
    // Uses the portfolio summed at the top of the pass, so an answer that has just moved a price
    // counts in the wealth from the next pass.
    figure[0] = w32(int64_t{g.investor_cash[0]} + g.portfolio_value);
    g.investor_row = investor_rows(figure);
    g.shown_investor_row = g.investor_row;
    g.shown_wealth = figure;
    const size_t c = static_cast<size_t>(play.cursor);
    // One share per key, bought only if the cash covers the price and the supply is not used up.
    if (key == key_number(kKeyRight) && g.company_price[c] <= g.investor_cash[0] &&
        g.holdings[c] < g.share_supply[c]) {
        g.investor_cash[0] = w32(int64_t{g.investor_cash[0]} - g.company_price[c]);
        ++g.holdings[c];
    }
    if (key == key_number(kKeyLeft) && g.holdings[c] != 0) {
        g.investor_cash[0] = w32(int64_t{g.investor_cash[0]} + g.company_price[c]);
        --g.holdings[c];
    }
    // Done after the trade, so holdings and prices stored here already include this pass's key.
    for (size_t k = 0; k < kCompanies; ++k) {
        g.shown_holdings[k] = w16(g.holdings[k]);
        g.shown_price[k] = g.company_price[k];
        g.shown_row[k] = company_rank(g, static_cast<int>(k));
    }
    return true;
}

}  // namespace rules
