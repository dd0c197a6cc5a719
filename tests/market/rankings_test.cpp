// Rankings of companies and investors, their tie rules, and the winner test with its threshold.
#include "market/rankings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "platform/crt.h"

namespace {

// Each rank is stored at the company's own index, so the result reads by company and not by place.
// company_rank answers for one company per call, unlike rank_investors, which fills the whole
// investor_row at once.
std::array<int16_t, 10> company_ranks(const std::array<int32_t, 10>& prices) {
    GameState g;
    g.company_price = prices;
    std::array<int16_t, 10> ranks{};
    for (int16_t k = 0; k < 10; ++k) ranks[static_cast<size_t>(k)] = company_rank(g, k);
    return ranks;
}

// Investor rows for these figures: investor 0 gets them as cash with no portfolio.
std::array<int16_t, 10> investor_rows(const std::array<int32_t, 10>& cash) {
    GameState g;
    g.investor_cash = cash;
    rank_investors(g);
    return g.investor_row;
}

// Ten sorted values equal first to first + 9 only when none is missing or repeated, so a rank
// shared by two tied entries fails here. Company ranks start at 1, investor rows at 0.
bool is_permutation_from(const std::array<int16_t, 10>& values, int first) {
    std::array<int16_t, 10> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 10; ++i)
        if (sorted[static_cast<size_t>(i)] != first + i) return false;
    return true;
}

struct CompanyCase {
    const char* what;
    std::array<int32_t, 10> prices;
    std::array<int16_t, 10> ranks;
};

TEST(CompanyRank, FollowsPriceWithHigherIndexFirstOnTies) {
    // In the example, 90, 80, 70 and 60 take ranks 1 to 4. The two companies at 50 then share out
    // 5 and 6: index 2 gets 5 and index 0 gets 6. The last case spans the whole 32-bit range,
    // where comparing by subtraction would overflow.
    const CompanyCase cases[] = {
        {"example", {50, 80, 50, 30, 0, 0, 90, 40, 60, 70}, {6, 2, 5, 8, 10, 9, 1, 7, 4, 3}},
        {"all at zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"descending", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"negative below zero",
         {-5, 0, INT32_MIN, INT32_MAX, 1, -1, 3, 3, 2, 0},
         {9, 7, 10, 1, 5, 8, 3, 2, 4, 6}},
    };
    for (const CompanyCase& c : cases) EXPECT_EQ(company_ranks(c.prices), c.ranks) << c.what;
}

// rows[q] is the list position of investor q, with 0 for the richest.
struct InvestorCase {
    const char* what;
    std::array<int32_t, 10> figures;
    std::array<int16_t, 10> rows;
};

TEST(RankInvestors, RowsFollowWealthWithHigherIndexFirstOnTies) {
    const InvestorCase cases[] = {
        {"all equal", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"three at zero below the rest",
         {50, 0, 40, 0, 30, 20, 0, 10, 60, 70},
         {2, 9, 3, 8, 4, 5, 7, 6, 1, 0}},
        {"negative below zero",
         {0, -1, 5, INT32_MIN, 0, 100, -1000, 5, 1, 2},
         {6, 7, 2, 9, 5, 0, 8, 1, 4, 3}},
    };
    for (const InvestorCase& c : cases) EXPECT_EQ(investor_rows(c.figures), c.rows) << c.what;
}

TEST(RankInvestors, PlayerRanksByCashPlusPortfolioAndKeepsCash) {
    GameState g;
    g.investor_cash = {100, 150, 250, 0, 0, 0, 0, 0, 0, 0};
    // On cash alone investor 0 would be at row 2, below the 150 of investor 1, so row 1 shows that
    // the portfolio counts.
    g.portfolio_value = 120;  // 220 in all: between investors 1 and 2
    const WealthFigures wealth = rank_investors(g);
    EXPECT_EQ(wealth[0], 220);
    EXPECT_EQ(wealth[2], 250);
    // The sum appears only in the returned figures; adding it to the cash would count the
    // portfolio again at the next ranking.
    EXPECT_EQ(g.investor_cash[0], 100);
    EXPECT_EQ(g.investor_row[0], 1);
    EXPECT_EQ(g.investor_row[2], 0);
    EXPECT_EQ(g.investor_row[1], 2);

    // The sum wraps: a figure past the top of 32 bits is negative and ranks last.
    g.investor_cash[0] = INT32_MAX;
    g.portfolio_value = 1;
    EXPECT_EQ(rank_investors(g)[0], INT32_MIN);
    // INT32_MIN is below even the investors at 0, so no tie decides this row.
    EXPECT_EQ(g.investor_row[0], 9);
}

TEST(Rankings, AreAlwaysPermutations) {
    // A local generator with a fixed state gives the same 500 rounds on every run.
    Lcg lcg;
    lcg.state = 77;
    for (int round = 0; round < 500; ++round) {
        std::array<int32_t, 10> values{};
        // Few distinct values, so that ties are common.
        for (int32_t& v : values) v = lcg.next() % 5 - 2;
        EXPECT_TRUE(is_permutation_from(company_ranks(values), 1));
        EXPECT_TRUE(is_permutation_from(investor_rows(values), 0));
    }
}

TEST(IsWinner, NeedsRecordedWealthStrictlyAboveTheThreshold) {
    struct Case {
        int32_t shown;
        bool wins;
    };
    // The threshold itself, 100000000, does not win; one more does.
    const Case cases[] = {{-1, false},        {0, false},        {99999999, false},
                          {100000000, false}, {100000001, true}, {INT32_MAX, true},
                          {INT32_MIN, false}};
    for (const Case& c : cases) {
        GameState g;
        g.shown_wealth[4] = c.shown;
        g.investor_cash[4] = 500000000;  // the live cash is not what counts
        EXPECT_EQ(is_winner(g, 4), c.wins) << c.shown;
        // Investor 3 has no winning record, so a win at index 4 must not carry over to it.
        EXPECT_FALSE(is_winner(g, 3));
    }
}

}  // namespace
