// The answers that a tick keeps instead of working them out again (the rankings, the clock
// hand's end points, the hand left out when drawing it again would change nothing, the panels
// that find nothing changed): a long seeded game with trades, cursor moves, answers, speed
// changes and forced ties, checked in every tick against the full counts, and played a second
// time with everything kept thrown away before every tick, which must draw and hold the same.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/run_game.h"
#include "market/rankings.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "run/session.h"
#include "screen/clock.h"
#include "screen/layout.h"
#include "support/rules_model.h"

namespace {

constexpr uint64_t kDays = 240;
constexpr uint16_t kSeed = 31;

// FNV-1a over bytes.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T, size_t N>
    void values(const std::array<T, N>& a) {
        bytes(a.data(), sizeof(T) * N);
    }
};

// What a tick leaves behind that the game shows or goes on from (its kept answers aside).
uint64_t state_hash(const GameState& g, const Screen& screen, bool whole_screen) {
    Hash h;
    h.values(g.company_price);
    h.values(g.company_momentum);
    h.values(g.holdings);
    h.values(g.chart_last_y);
    h.values(g.shown_price);
    h.values(g.shown_holdings);
    h.values(g.shown_row);
    h.values(g.investor_cash);
    h.values(g.investor_row);
    h.values(g.shown_investor_row);
    h.values(g.shown_wealth);
    h.values(g.industry_trend);
    for (const int32_t v :
         {g.portfolio_value, g.shown_cash, g.shown_portfolio, g.shown_total,
          int32_t{g.question_state}, int32_t{g.questions_owed}, int32_t{g.ticks_per_day}})
        h.bytes(&v, sizeof v);
    // The clock face, where the hand turns, every tick; all of the screen now and then.
    for (int y = g.clock_y; y <= g.clock_y + 2 * kClockRadius; ++y)
        h.bytes(screen.pixels() + y * Screen::kWidth + g.clock_x, 2 * kClockRadius + 1);
    if (whole_screen) h.bytes(screen.pixels(), Screen::kWidth * Screen::kHeight);
    return h.h;
}

// The keys of the game: past the title screens, down to 150 ticks a day, then now and then a
// trade, a cursor move, an answer or a change of speed.
std::vector<KeyEvent> game_keys() {
    std::vector<KeyEvent> events = {{0, Key{false, ' '}}, {0, Key{false, ' '}}};
    for (uint64_t pass = 0; pass < 33; ++pass) events.push_back({pass, Key{false, '-'}});
    const Key keys[] = {kKeyRight,       kKeyRight,      kKeyLeft,        kKeyUp,
                        kKeyDown,        kKeyDown,       Key{false, 'k'}, Key{false, 'e'},
                        Key{false, '+'}, Key{false, '-'}};
    std::mt19937 random(7);
    for (uint64_t pass = 40; pass < kDays * 150; pass += 1 + random() % 30)
        events.push_back({pass, keys[random() % std::size(keys)]});
    return events;
}

// Sees every pass of the game. Before the tick it forces a few ties now and then (the same in
// every run), then either checks the kept answers against full counts or throws them all away,
// and it records or compares what the previous tick left behind.
class Probe final : public Display {
  public:
    enum class Mode { check, afresh };
    Probe(GameState& g, Mode mode, std::vector<uint64_t>& trace)
        : g_(g), mode_(mode), trace_(trace) {}

    void on_pass(Screen& screen, KeyQueue&) override {
        const uint64_t pass = pass_++;
        quiet_ticks_ += pass > 0 && screen.changes() == changes_;
        const uint64_t seen = state_hash(g_, screen, pass % 256 == 0);
        if (mode_ == Mode::check)
            trace_.push_back(seen);
        else if (pass < trace_.size() && trace_[pass] != seen && mismatches_++ == 0)
            ADD_FAILURE() << "the run with nothing kept differs after pass " << pass;
        force_ties(pass);
        if (mode_ == Mode::check)
            check_kept_answers();
        else
            g_.kept = KeptAnswers{};
        changes_ = screen.changes();
    }
    void wait_for_input(Screen&, KeyQueue&) override {}
    bool has_live_keys() const override { return false; }
    bool closed() const override { return false; }

    uint64_t passes() const { return pass_; }
    int ties() const { return ties_; }
    // Ticks that changed no pixel at all.
    int quiet_ticks() const { return quiet_ticks_; }

  private:
    void force_ties(uint64_t pass) {
        if (pass == 0) {
            // A majority of two companies, so that board questions come, and cash to trade.
            for (const size_t k : {size_t{2}, size_t{7}}) g_.holdings[k] = g_.share_supply[k];
            g_.investor_cash[0] = 2'000'000;
        }
        std::mt19937 random(static_cast<uint32_t>(pass));
        const size_t a = random() % kCompanies, b = random() % kCompanies;
        if (pass % 211 == 0 && a != b) {
            g_.company_price[a] = g_.company_price[b];
            ++ties_;
        }
        if (pass % 307 == 0 && a != b && a > 0 && b > 0) {
            g_.investor_cash[a] = g_.investor_cash[b];
            ++ties_;
        }
        if (pass % 1009 == 0) g_.company_price[a] = 0;  // a bankruptcy among bankruptcies
    }

    void check_kept_answers() {
        if (testing::Test::HasFailure()) return;  // the first difference tells it
        const KeptAnswers& kept = g_.kept;
        // Every answer as it is kept is the full count of the values it was counted from.
        if (kept.ranks_counted) {
            GameState from = g_;
            from.company_price = kept.ranked_price;
            for (int k = 0; k < kCompanies; ++k)
                ASSERT_EQ(kept.company_rank[static_cast<size_t>(k)], rules::company_rank(from, k));
        }
        if (kept.rows_counted) {
            ASSERT_EQ(kept.investor_row, rules::investor_rows(kept.ranked_wealth));
            ASSERT_EQ(g_.investor_row, kept.investor_row);
        }
        // Every answer as it would be given now is the full count of the values now.
        GameState asked = g_;
        const CompanyRanks& ranks = company_ranks(asked);
        for (int k = 0; k < kCompanies; ++k)
            ASSERT_EQ(ranks[static_cast<size_t>(k)], rules::company_rank(g_, k)) << k;
        const WealthFigures wealth = rank_investors(asked);
        ASSERT_EQ(wealth, wealth_figures(g_));
        ASSERT_EQ(asked.investor_row, rules::investor_rows(wealth));
        // The hand's end points, as the cosines give them (for three ticks of the day: which tick
        // this is, the display does not know).
        const auto tick = static_cast<int32_t>(pass_ % static_cast<uint64_t>(g_.ticks_per_day));
        for (int32_t t = tick - 2; t <= tick; ++t) {
            const HandOffset kept_hand = kept_clock_hand(t, g_.ticks_per_day);
            const HandOffset worked_out = clock_hand(t, g_.ticks_per_day);
            ASSERT_EQ(kept_hand.dx, worked_out.dx) << t;
            ASSERT_EQ(kept_hand.dy, worked_out.dy) << t;
        }
    }

    GameState& g_;
    Mode mode_;
    std::vector<uint64_t>& trace_;
    uint64_t pass_ = 0;
    int mismatches_ = 0;
    int ties_ = 0;
    uint64_t changes_ = 0;
    int quiet_ticks_ = 0;
};

struct Outcome {
    uint64_t passes = 0;
    int ties = 0;
    int quiet_ticks = 0;
    uint64_t final_hash = 0;
    EndReason end = EndReason::none;
};

Outcome play(Probe::Mode mode, std::vector<uint64_t>& trace) {
    static Screen screen;
    static GameState g;
    g = GameState{};
    PlayState play_state;
    Probe probe(g, mode, trace);
    KeyScript script;
    script.events = game_keys();
    SessionOptions options;
    options.display = &probe;
    options.script = &script;
    options.max_days = kDays;
    Session session(screen, options);
    initgraph(screen);
    random_seed(kSeed);
    run_game(g, play_state);
    restorecrtmode();
    Outcome r;
    r.passes = probe.passes();
    r.ties = probe.ties();
    r.quiet_ticks = probe.quiet_ticks();
    r.final_hash = state_hash(g, screen, true);
    r.end = session.end_reason();
    return r;
}

TEST(KeptAnswers, EqualTheFullCountsInEveryTickAndDrawTheSameAsCountingAfresh) {
    std::vector<uint64_t> trace;
    const Outcome kept = play(Probe::Mode::check, trace);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(kept.end, EndReason::max_days);
    EXPECT_GT(kept.passes, kDays * 100);
    EXPECT_GT(kept.ties, 100);
    // At these speeds the hand often stays where it was: those ticks draw nothing at all.
    EXPECT_GT(kept.quiet_ticks, 1000);

    const Outcome afresh = play(Probe::Mode::afresh, trace);
    EXPECT_EQ(afresh.passes, kept.passes);
    EXPECT_EQ(afresh.final_hash, kept.final_hash);
    EXPECT_EQ(afresh.end, kept.end);
    // Counted afresh, the hand is drawn again every tick (only an erase alone, at a change of
    // speed, can change nothing).
    EXPECT_GT(kept.quiet_ticks, afresh.quiet_ticks + 1000);
}

}  // namespace
