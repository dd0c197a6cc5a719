// Board questions in whole runs of the program: the player buys half of a company's supply on
// the first day and then answers with "k" and "e" (and a "K" that does nothing) for years; the
// dump follows the rules' model, the banner lines included, and the screen's header row shows
// the banner exactly while a question is on show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"
#include "model_runs.h"

namespace {

using rules::Model;

struct Plan {
    uint16_t seed = 0;
    int company = -1;
    int rank = 0;     // its rank through the first day
    int32_t buy = 0;  // shares to buy to hold half
};

// The first seed whose player can buy half of some company's supply on the first day.
Plan find_plan() {
    for (uint16_t seed = 1; seed < 200; ++seed) {
        // Prices as the first day's ticks see them.
        const Model day0 = run_model(script_text(seed, {}), 1);
        const GameState& g = day0.g;
        for (int k = 0; k < 10; ++k) {
            const int32_t need = (g.share_supply[k] + 1) / 2 - g.holdings[k];
            if (g.company_price[k] > 0 && int64_t{need} * g.company_price[k] <= g.investor_cash[0])
                return {seed, k, rules::company_rank(g, k), need};
        }
    }
    return {};
}

// Cursor to the top, down to the company, buy half; 50 passes a day; then answers spread over
// the years: "k", "e", "K" in turn.
std::vector<Event> script_for(const Plan& p) {
    std::vector<Event> e;
    uint64_t pass = 2;
    for (int i = 0; i < 9; ++i) e.push_back({pass++, "up"});
    for (int i = 1; i < p.rank; ++i) e.push_back({pass++, "down"});
    for (int32_t i = 0; i < p.buy; ++i) e.push_back({pass++, "right"});
    for (int i = 0; i < 34; ++i) e.push_back({pass++, "minus"});
    const char* answers[] = {"k", "e", "75", "k"};
    for (int i = 0; pass < 60000; ++i, pass += 173) e.push_back({pass, answers[i % 4]});
    return e;
}

TEST(Questions, AMajorityHolderIsAskedAndAnswersAsTheRulesSay) {
    const Plan plan = find_plan();
    ASSERT_GE(plan.company, 0) << "no seed lets the player buy half of a supply";
    const std::string script = script_text(plan.seed, script_for(plan));
    // Also an ending while the banner is up.
    uint64_t banner_day = 41;
    while (banner_day < 400 && !run_model(script, banner_day).banner_on) ++banner_day;
    for (uint64_t days : {uint64_t{1}, uint64_t{40}, banner_day, uint64_t{400}, uint64_t{1000}}) {
        const Model m = run_model(script, days);
        const std::string what = std::to_string(days) + " days";
        EXPECT_GE(2 * int64_t{m.g.holdings[static_cast<size_t>(plan.company)]},
                  m.g.share_supply[static_cast<size_t>(plan.company)])
            << what;
        const std::string dir = temp_dir("questions");
        const nlohmann::json dump = run_binary(script, days, dir + "/screen.png");
        expect_dump(dump, m, what);
        // The bottom row of the header: red under the banner, else the header's blue.
        const std::vector<uint8_t> screen = read_png_indexes(dir + "/screen.png");
        ASSERT_EQ(screen.size(), 640u * 480u) << what;
        EXPECT_EQ(screen[static_cast<size_t>(m.g.row_height) * 640 + 639], m.banner_on ? 4 : 1)
            << what;
        if (days == banner_day) {
            EXPECT_TRUE(m.banner_on) << "no day start with the banner up before day 400";
        }
        if (days == 1000) {
            // The run went through the whole cycle, both answers included.
            EXPECT_GE(m.posed, 3);
            EXPECT_GE(m.answered_yes, 1);
            EXPECT_GE(m.answered_no, 1);
        }
    }
}

}  // namespace
