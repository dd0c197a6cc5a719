// The header, the company table and the top-ten list: their layout, colours and number formats,
// and their redraw by change: a change redraws exactly its field, no change draws nothing.
#include "screen/panels.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "main_screen_fixture.h"
#include "screen/layout.h"
#include "screen/text.h"

namespace {

// Adds a company cursor to the fixture and a draw over all three panels. The tests work in the
// same rhythm: draw once to fill the shown_ caches in g, change the state, draw again, then
// compare pixels, dirty areas or caches. Screen and state come fresh from SetUp, which some tests
// call again between cases.
class PanelsTest : public MainScreenTest {
  protected:
    // Each of the three calls compares g with what it last drew, so a second draw_all paints just
    // the differences. This lets the tests use one call both for the first picture and for the
    // redraw.
    void draw_all() {
        draw_header(g);
        refresh_topten(g);
        draw_company_table(g, cursor);
    }
    // A world with the edges the layout must show: a negative price, a majority holding, a
    // negative cash and the player between two computer investors.
    void edge_world() {
        // Each value is picked so that the order stays strict. The player's 1000 in cash plus 2500
        // makes 3500, which falls between investor 3 with 4000 and investor 2 with 3000. Investor
        // 5 drops from 6000 to -250 and so to the last row.
        g.company_price[0] = -40;  // still the lowest: rank 10
        g.holdings[4] = 29;        // supply 58: exactly half
        g.portfolio_value = 2500;  // the player's figure 3500
        g.investor_cash[5] = -250;
    }
    // A company index, not a row: company 7 has the third highest price, so the blue bar is on row
    // 3. SetUp does not reset it.
    int16_t cursor = 7;
};

// Company k's rank in the fixture's price order, and the investors' rows of edge_world.
int rank_of(size_t k) { return 10 - static_cast<int>(k); }
// Indexed by investor, giving the row from 0 at the top. With edge_world the wealth runs 10000,
// 9000, 8000, 7000, 5000, 4000, 3500, 3000, 2000, -250 for investors 9, 8, 7, 6, 4, 3, 0, 2, 1, 5,
// so the player at index 0 gets row 6.
constexpr int kEdgeRows[10] = {6, 8, 7, 5, 4, 9, 3, 2, 1, 0};

// Builds the expected picture with plain drawing calls and compares all the pixels, so a wrong
// position, colour, format or background in any panel shows up. The caches are checked afterwards
// because later redraws depend on them.
TEST_F(PanelsTest, FirstRefreshDrawsTheLayoutFieldByField) {
    edge_world();
    draw_all();
    const std::vector<uint8_t> drawn = snapshot();

    // The same screen drawn by hand from the layout.
    Screen expected;
    // Drawing goes to the screen given to initgraph last, so from here on the fixture's own screen
    // is left alone. Its picture has to be taken before this line.
    initgraph(expected);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    char text[80];
    const auto at = [](int x) { return static_cast<int16_t>(x); };
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(WHITE);
    bar(0, 0, 640, rh());
    draw_text(at(kCashField.text_x), kHeaderTextY, "Rahat:1000");
    draw_text(at(kPortfolioField.text_x), kHeaderTextY, "Salkun arvo:2500");
    draw_text(at(kTotalField.text_x), kHeaderTextY, "Omaisuus:3500");
    for (size_t k = 0; k < 10; ++k) {
        const Rect row = table_row(rank_of(k));
        const auto ty = static_cast<int16_t>(row.y0);
        setfillstyle(SOLID_FILL, k == 7 ? BLUE : BLACK);
        bar(row.x0, row.y0, row.x1, row.y1);
        setcolor(static_cast<int>(k) + 2);
        draw_text(at(kNameColumn.text_x), ty, g.company_name[k].data());
        std::snprintf(text, sizeof text, "%d", g.company_price[k]);
        draw_text(at(kPriceColumn.text_x), ty, text);
        // Company 4 holds 29 of 58 shares, exactly half, which already counts as a majority and
        // turns the holdings text white. The name and price keep the company's colour.
        setcolor(k == 4 ? WHITE : static_cast<int>(k) + 2);
        const int holdings_x = kHoldingsColumn.text_x;
        std::snprintf(text, sizeof text, "%d", g.holdings[k]);
        draw_text(at(holdings_x), ty, text);
        // The slash and the supply stand at fixed character offsets from the start of the column,
        // so they do not move when the holding has more digits.
        draw_text(at(holdings_x + kSlashChars * g.char_width), ty, "/");
        std::snprintf(text, sizeof text, "%d", g.share_supply[k]);
        draw_text(at(holdings_x + kSupplyChars * g.char_width), ty, text);
        setcolor(static_cast<int>(k % 4) + 2);
        draw_text(at(kIndustryColumn.text_x), ty, g.industry_name[k % 4].data());
    }
    for (size_t q = 0; q < 10; ++q) {
        const Rect name = topten_name(kEdgeRows[q]);
        const auto ty = static_cast<int16_t>(name.y0);
        setfillstyle(SOLID_FILL, BLACK);
        bar(name.x0, name.y0, 640, name.y1);
        setcolor(q == 0 ? YELLOW : GREEN);
        draw_text(g.topten_x, ty, g.investor_name[q].data());
        // The player's figure is cash plus portfolio, 1000 + 2500, while a computer investor is
        // listed by cash alone.
        std::snprintf(text, sizeof text, "%d", q == 0 ? 3500 : g.investor_cash[q]);
        draw_text(at(kToptenWealth.text_x), ty, text);
    }
    // Counting the differences gives one failure with a total instead of one message per pixel.
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected.pixels()[i];
    EXPECT_EQ(differing, 0);

    // The caches hold what was drawn and where.
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(g.shown_row[k], rank_of(k));
        EXPECT_EQ(g.shown_price[k], g.company_price[k]);
        EXPECT_EQ(g.shown_holdings[k], g.holdings[k]);
    }
    for (size_t q = 0; q < 10; ++q) {
        EXPECT_EQ(g.shown_investor_row[q], kEdgeRows[q]);
        EXPECT_EQ(g.investor_row[q], kEdgeRows[q]);
    }
    EXPECT_EQ(g.shown_wealth[0], 3500);
    EXPECT_EQ(g.shown_wealth[5], -250);
    // Ranking the player by 3500 must not leave that sum in his cash, which the header shows as a
    // field of its own.
    EXPECT_EQ(g.investor_cash[0], 1000);
    EXPECT_EQ(g.shown_cash, 1000);
    EXPECT_EQ(g.shown_portfolio, 2500);
    EXPECT_EQ(g.shown_total, 3500);
}

// The first take_dirty empties the record of painted areas left by the first draw. After that an
// empty result means nothing was painted at all, which a pixel comparison could not tell from
// repainting the same picture.
TEST_F(PanelsTest, RefreshWithNothingChangedDrawsNothing) {
    edge_world();
    draw_all();
    EXPECT_FALSE(screen.take_dirty().empty());
    for (int i = 0; i < 3; ++i) {
        draw_all();
        EXPECT_TRUE(screen.take_dirty().empty()) << i;
    }
}

// Every case starts from the same drawn world, makes one change and lists the fields that may
// differ. Pixels outside those fields must stay as they were, and each listed field must show at
// least one changed pixel.
TEST_F(PanelsTest, AChangeRedrawsExactlyItsFields) {
    struct Case {
        const char* what;
        std::function<void(GameState&, int16_t&)> change;
        std::vector<Rect> fields;
    };
    const Rect cash = header_field(kCashField), portfolio = header_field(kPortfolioField),
               total = header_field(kTotalField);
    const auto topten_row = [this](int p) {
        return Rect{g.topten_x, topten_name(p).y0, kRightEdge, topten_name(p).y1};
    };
    const Case cases[] = {
        {"one share less", [](GameState& s, int16_t&) { s.holdings[2] = 1; }, {holdings_cell(8)}},
        {"a price, same order",
         [](GameState& s, int16_t&) { s.company_price[2] = 4100; },
         {price_cell(8)}},
        {"cash up, portfolio down, same total",
         [](GameState& s, int16_t&) {
             // The total stays 1005 + 2495 = 3500, so neither the total field nor the player's
             // top-ten figure may change. In the next case the total becomes 3501 and both do,
             // still on row 6 of the list.
             s.investor_cash[0] += 5;
             s.portfolio_value -= 5;
         },
         {cash, portfolio}},
        {"portfolio up",
         [](GameState& s, int16_t&) { s.portfolio_value += 1; },
         {portfolio, total, topten_wealth(6)}},
        {"a computer investor's cash, same row",
         [](GameState& s, int16_t&) { s.investor_cash[5] = -300; },
         {topten_wealth(9)}},
        {"two companies swap rows",
         [](GameState& s, int16_t&) { std::swap(s.company_price[2], s.company_price[3]); },
         {table_row(8), table_row(7)}},
        {"two investors swap rows",
         [](GameState& s, int16_t&) { std::swap(s.investor_cash[3], s.investor_cash[4]); },
         {topten_row(4), topten_row(5)}},
        {"the cursor moves up",
         [](GameState& s, int16_t& c) {
             // Rows are numbered from 1, so -1 matches no row and forces both companies to be
             // redrawn whole. Company 7 on row 3 loses the blue background and company 8 on row 2
             // gains it.
             s.shown_row[7] = -1;
             s.shown_row[8] = -1;
             c = 8;
         },
         {table_row(3), table_row(2)}},
    };
    for (const Case& c : cases) {
        // Called by hand because the framework runs it once per test, not once per case. The
        // cursor needs its own reset, since a case may move it.
        SetUp();
        cursor = 7;
        edge_world();
        draw_all();
        const std::vector<uint8_t> before = snapshot();
        c.change(g, cursor);
        draw_all();
        std::vector<int> changed_in(c.fields.size(), 0);
        int outside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (before[static_cast<size_t>(y * 640 + x)] == screen.get(x, y)) continue;
                bool inside = false;
                for (size_t i = 0; i < c.fields.size(); ++i)
                    if (c.fields[i].contains(x, y)) {
                        inside = true;
                        ++changed_in[i];
                    }
                // A pixel that lies in none of the listed fields counts as a stray change.
                outside += !inside;
            }
        EXPECT_EQ(outside, 0) << c.what;
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_GT(changed_in[i], 0) << c.what << ", field " << i;
    }
}

TEST_F(PanelsTest, CursorRowIsBlueAndTextsKeepTheirColours) {
    cursor = 5;
    draw_all();
    for (int r = 1; r <= 10; ++r) {
        const int background = r == rank_of(5) ? 1 : 0;
        const int bottom = table_row(r).y1;
        int others = 0;
        // The lowest pixel line of a row must be pure background across the full width, which
        // shows that the bar reaches both edges and that no text hangs down into it.
        for (int x = 0; x < 640; ++x) others += screen.get(x, bottom) != background;
        EXPECT_EQ(others, 0) << "row " << r;
    }
    // Company 5 (colour 7) in industry 1 (colour 3) on blue; company 6 (colour 8) in industry
    // 2 (colour 4) on black.
    EXPECT_EQ(colours_in(name_cell(5)), (std::vector<int>{1, 7}));
    EXPECT_EQ(colours_in(price_cell(5)), (std::vector<int>{1, 7}));
    EXPECT_EQ(colours_in(holdings_cell(5)), (std::vector<int>{1, 7}));
    EXPECT_EQ(colours_in(industry_cell(5)), (std::vector<int>{1, 3}));
    EXPECT_EQ(colours_in(name_cell(4)), (std::vector<int>{0, 8}));
    EXPECT_EQ(colours_in(industry_cell(4)), (std::vector<int>{0, 4}));

    // The cursor row stays blue when its company changes rank: it is redrawn whole.
    g.company_price[5] = 99999;  // now rank 1
    // Company 5 jumps from row 5 to row 1 and companies 9 to 6 each slide down one. Checking the
    // industry cell as well shows that more than the changed price was repainted.
    draw_company_table(g, cursor);
    EXPECT_EQ(colours_in(name_cell(1)), (std::vector<int>{1, 7}));
    EXPECT_EQ(colours_in(industry_cell(1)), (std::vector<int>{1, 3}));
}

TEST_F(PanelsTest, MajorityHoldingIsWhite) {
    struct Case {
        int16_t supply;
        int32_t holdings;
        bool white;
    };
    // The rule is that twice the holding reaches the supply. For 31 shares, 16 gives 32 and is
    // white, while 15 gives 30 and is not; halving 31 in whole numbers would wrongly let 15
    // through. For 30 shares, 15 is just enough.
    const Case cases[] = {{31, 16, true},  {31, 15, false}, {30, 15, true},
                          {30, 14, false}, {30, 30, true},  {30, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        g.share_supply[4] = c.supply;
        g.holdings[4] = c.holdings;
        draw_all();
        const std::vector<int> expected{0, c.white ? 15 : 6};
        EXPECT_EQ(colours_in(holdings_cell(6)), expected) << c.supply << " " << c.holdings;
        EXPECT_EQ(colours_in(name_cell(6)), (std::vector<int>{0, 6}));
    }
    // Selling back below half returns the company's colour at once.
    g.share_supply[4] = 31;
    g.holdings[4] = 16;
    // Drawn once with the majority so that the white text is really on the screen and in the cache
    // before the sale.
    draw_company_table(g, cursor);
    g.holdings[4] = 15;
    draw_company_table(g, cursor);
    EXPECT_EQ(colours_in(holdings_cell(6)), (std::vector<int>{0, 6}));
}

TEST_F(PanelsTest, TopTenPlayerInYellowOthersInGreen) {
    draw_all();
    // Investor 0 (1000) is the poorest: row 9. Investor 9 is the richest: row 0.
    EXPECT_EQ(colours_in(topten_name(9)), (std::vector<int>{0, 14}));
    EXPECT_EQ(colours_in(topten_wealth(9)), (std::vector<int>{0, 14}));
    EXPECT_EQ(colours_in(topten_name(0)), (std::vector<int>{0, 2}));
    EXPECT_EQ(colours_in(topten_wealth(0)), (std::vector<int>{0, 2}));
}

// While a question is pending the header row belongs to the banner and draw_header must leave both
// pixels and caches alone. Once it is answered, the next call repaints the row and clears the
// state.
TEST_F(PanelsTest, HeaderYieldsToTheBannerAndRedrawsWholeAfterTheAnswer) {
    draw_header(g);
    const std::vector<uint8_t> plain = snapshot();
    const Rect header = header_row();
    const auto header_equals = [&](const std::vector<uint8_t>& image) {
        int differing = 0;
        for (int y = header.y0; y <= header.y1; ++y)
            for (int x = 0; x < 640; ++x)
                differing += image[static_cast<size_t>(y * 640 + x)] != screen.get(x, y);
        return differing == 0;
    };
    for (int16_t pending : {kQuestionGood, kQuestionBad}) {
        draw_question_banner(g, 0);  // with no text: the red bar alone
        const std::vector<uint8_t> banner = snapshot();
        g.question_state = pending;
        // A changed cash value would normally cause a redraw, so this proves that the pending
        // question holds it back. The cached 1000 must stay as well, or the new value would later
        // pass for already drawn.
        g.investor_cash[0] += 77;
        draw_header(g);
        EXPECT_TRUE(header_equals(banner)) << pending;
        EXPECT_EQ(g.question_state, pending);
        EXPECT_EQ(g.shown_cash, 1000);
        // Puts the cash back to the cached value, so that after the loop the answered state is the
        // one reason left to redraw.
        g.investor_cash[0] -= 77;
    }
    // The answer: all three fields over the banner, although no value changed.
    g.question_state = kQuestionAnswered;
    draw_header(g);
    EXPECT_TRUE(header_equals(plain));
    EXPECT_EQ(g.question_state, kQuestionNone);
    screen.take_dirty();
    draw_header(g);
    EXPECT_TRUE(screen.take_dirty().empty());
}

// The day divided by 4, rounded down, picks the line: even shows the question, odd the asker. Day
// 3 gives 0 and the question, day 4 gives 1 and the asker, day 356 gives 89 and the asker, day 352
// gives 88 and the question.
TEST_F(PanelsTest, BannerShowsTheQuestionAndItsAskerByTurnsOfFourDays) {
    std::strcpy(g.question_line1.data(), "Yhti\x94 A:n siivooja kysyy:");
    std::strcpy(g.question_line2.data(), "'Vaihdetaanko firman logoa?' (Paina K/E)");
    // The header row as a red bar with this text in white on it, and nothing else drawn.
    const auto banner_with = [this](const char* text) {
        Screen reference;
        initgraph(reference);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        setfillstyle(SOLID_FILL, RED);
        bar(0, 0, kRightEdge, rh());
        setcolor(WHITE);
        draw_text(static_cast<int16_t>(kBanner.text_x), kHeaderTextY, text);
        // Points drawing back at the fixture's screen before the local reference screen goes out
        // of scope.
        initgraph(screen);
        return std::vector<uint8_t>(reference.pixels(), reference.pixels() + 640 * 480);
    };
    const std::vector<uint8_t> question = banner_with(g.question_line2.data());
    const std::vector<uint8_t> asker = banner_with(g.question_line1.data());
    // If both pictures were equal, the cases below would pass whichever line was shown.
    ASSERT_NE(question, asker);
    struct Case {
        int16_t day;
        bool shows_asker;
    };
    const Case cases[] = {{0, false}, {3, false},  {4, true},   {7, true},   {8, false},
                          {12, true}, {16, false}, {356, true}, {359, true}, {352, false}};
    for (const Case& c : cases) {
        // Starts each day on an empty screen, because the whole picture is compared and a banner
        // from the previous case must not help it match.
        initgraph(screen);
        draw_question_banner(g, c.day);
        EXPECT_EQ(snapshot(), c.shows_asker ? asker : question) << c.day;
    }
}

}  // namespace
