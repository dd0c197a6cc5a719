// The game loop: years of 360 days, days of ticks_per_day passes, one key per pass.
#include "game/controls.h"
#include "game/questions.h"
#include "game/run_game.h"
#include "market/market_day.h"
#include "platform/platform.h"
#include "screen/chart.h"
#include "screen/clock.h"
#include "screen/full_screens.h"
#include "screen/panels.h"
#include "state/arith.h"
#include "state/calendar.h"

namespace {

int32_t portfolio_value(const GameState& g) {
    int32_t sum = 0;
    for (size_t k = 0; k < kCompanies; ++k)
        sum = wrap_add(sum, wrap_mul(g.holdings[k], g.company_price[k]));
    return sum;
}

// What the daily market step reaches of the rest of the game.
class DayHooks final : public MarketHooks {
  public:
    DayHooks(GameState& g, Language language) : g_(g), language_(language) {}
    void offer_question(int16_t k) override { ::offer_question(g_, k, language_); }
    void plot_chart_point(int16_t k, int16_t day, int16_t& chart_scale) override {
        ::plot_chart_point(g_, k, day, chart_scale, language_);
    }

  private:
    GameState& g_;
    Language language_;
};

}  // namespace

bool start_day(GameState& g, PlayState& play, Language language) {
    if (!begin_day()) return false;
    // The question cycle, before anything else of the day: the banner of a pending question, or
    // else the search for an owed one.
    if (question_pending(g.question_state))
        draw_question_banner(g, play.day);
    else if (g.questions_owed != 0)
        seek_owed_question(g, language);
    DayHooks hooks(g, language);
    const int16_t winner = market_day(g, play.day, play.chart_scale, hooks);
    if (winner >= 0) {
        play.winner = winner;
        winner_screen(g, winner, language);  // the game ends once it is closed
        return false;
    }
    draw_date(g, play.day, play.year);
    return true;
}

bool play_tick(GameState& g, PlayState& play, Language language) {
    begin_pass();
    g.portfolio_value = portfolio_value(g);
    draw_header(g, language);
    const int16_t key = read_key();
    if (key == key_number(kKeyEsc)) return false;

    if (key == key_number(kKeyPlus) || key == key_number(kKeyMinus)) {
        erase_clock_hand(g, play.tick - 2);
        if (change_speed(g, key)) {
            play.tick = 0;  // the day's ticks restart; this pass ends here
            return true;
        }
        draw_clock_hand(g, play.tick);
    } else {
        // The same erase and draw, left out when together they would change nothing.
        turn_clock_hand(g, play.tick);
    }

    if (key == key_number(kKeyUp)) move_cursor(g, play.cursor, key);
    answer_question(g, key);
    if (key == key_number(kKeyDown)) move_cursor(g, play.cursor, key);
    refresh_topten(g);
    if (key == key_number(kKeyRight)) buy_share(g, play.cursor);
    if (key == key_number(kKeyLeft)) sell_share(g, play.cursor);
    draw_company_table(g, play.cursor);
    return true;
}

void game_loop(GameState& g, PlayState& play, Language language) {
    for (;;) {
        draw_chart_frame(g, ChartFrame::clear, language);  // every year starts with an empty chart
        for (play.day = 0; play.day < kDaysPerYear; ++play.day) {
            if (!start_day(g, play, language)) return;
            for (play.tick = 0; play.tick < g.ticks_per_day; ++play.tick)
                if (!play_tick(g, play, language)) return;
        }
        play.year = static_cast<int16_t>(play.year + 1);
    }
}
