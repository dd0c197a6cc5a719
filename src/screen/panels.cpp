/*
 * Paints the main screen's labels, header row, company table and top-ten list from GameState. A
 * refresh compares the current values with the shown_* fields, clears and rewrites the cells that
 * differ and stores the new values, so painting a cell and recording it must stay together. A
 * company or investor whose rank changed has its cells redrawn in the new row, over what stood
 * there. The question banner covers the header without touching these records, which is why an
 * answered question forces a full header redraw. The measured layout must be in place before any
 * of this runs.
 */
#include "screen/panels.h"

#include <charconv>
#include <cstring>
#include <iterator>

#include "market/holdings.h"
#include "market/rankings.h"
#include "platform/platform.h"
#include "screen/layout.h"
#include "screen/text.h"
#include "state/arith.h"
#include "state/same.h"

namespace {

using Label = Cp437<24>;

// The words of the main screen in one language.
struct Words {
    // Both language tables fill these members by position, so a new word must take the same place
    // in the struct and in each table.
    Label cash, portfolio, total;
    Label name_title, industry_title, price_title, holdings_title;
    Label topten_title;
};

constexpr Words kFinnishWords{
    "Rahat:",   "Salkun arvo:", "Omaisuus:", "Osakkeen nimi",
    "Toimiala", "Kurssi",       "Omistus",   "TOPTEN SIJOITTAJAT",
};
constexpr Words kEnglishWords{
    "Cash:",    "Portfolio:", "Wealth:", "Company name",
    "Industry", "Price",      "Owned",   "TOP TEN INVESTORS",
};

constexpr Cp437 kSlash{"/"};

const Words& words(Language language) {
    return in_language(language, kFinnishWords, kEnglishWords);
}

// A number in decimal, with a leading "-" when negative.
struct Decimal {
    // The longest value, -2147483648, takes 11 characters, which leaves room for the closing zero
    // that to_chars does not write. A temporary Decimal lives until the draw_text call using it
    // has returned.
    char text[16];
    explicit Decimal(int32_t value) { *std::to_chars(text, text + sizeof text - 1, value).ptr = 0; }
};

// A header field: its label followed directly by the number.
void draw_header_field(const Column& field, int16_t rh, const char* label, int32_t value) {
    char text[80];
    const size_t n = std::strlen(label);
    // The label is copied without its closing zero and the number starts right after it: "Cash:"
    // and 1500 give "Cash:1500".
    std::memcpy(text, label, n);
    *std::to_chars(text + n, text + sizeof text - 1, value).ptr = 0;
    // The whole field is filled first, so a number that got shorter leaves no old digits behind.
    // The caller sets the fill and text colours.
    bar(field.left, 0, field.right, rh);
    draw_text(static_cast<int16_t>(field.text_x), kHeaderTextY, text);
}

}  // namespace

PanelWords panel_words(Language language) {
    const Words& w = words(language);
    // draw_fixed_labels pairs column_titles with its x positions by index, so a change of order
    // has to be made in both.
    return {w.cash.c_str(),
            w.portfolio.c_str(),
            w.total.c_str(),
            {w.name_title.c_str(), w.industry_title.c_str(), w.price_title.c_str(),
             w.holdings_title.c_str()},
            w.topten_title.c_str()};
}

// Nothing is cleared or recorded here: a later fill over these places removes the titles until the
// next call.
void draw_fixed_labels(const GameState& g, Language language) {
    const PanelWords w = panel_words(language);
    setcolor(WHITE);
    // The column titles in the order they are drawn: name, industry, price, holdings.
    constexpr int kTitleX[] = {kNameColumn.text_x, kIndustryColumn.text_x, kPriceColumn.text_x,
                               kHoldingsColumn.text_x};
    for (size_t i = 0; i < std::size(kTitleX); ++i)
        draw_text(static_cast<int16_t>(kTitleX[i]), kTableTop, w.column_titles[i]);
    draw_text(g.topten_x, g.topten_y, w.topten_title);
}

// Paints on every call, the fill removing the line shown before. Day 3 gives 3 / 4 = 0, even, so
// question_line2; day 4 gives 1, odd, so question_line1.
void draw_question_banner(const GameState& g, int16_t day) {
    setfillstyle(SOLID_FILL, RED);
    bar(kBanner.left, 0, kBanner.right, g.row_height);
    setcolor(WHITE);
    // Four days of the question, four of who asks it, and so on through the year.
    const bool asker = (day / 4) % 2 == 1;
    draw_text(static_cast<int16_t>(kBanner.text_x), kHeaderTextY,
              asker ? g.question_line1.data() : g.question_line2.data());
}

void draw_header(GameState& g, Language language) {
    if (question_pending(g.question_state)) return;  // the question banner holds the row
    // The banner has painted over the fields while shown_* still hold their numbers, so comparing
    // alone would leave it standing. The state is reset straight after, so one answer forces one
    // redraw.
    const bool force = g.question_state == kQuestionAnswered;
    g.question_state = kQuestionNone;
    const int32_t cash = g.investor_cash[0];
    const int32_t total = wrap_add(g.portfolio_value, cash);
    // The total has its own test because it can stand still while the others move: cash down 100
    // and portfolio up 100 redraw two fields, not three.
    const bool new_cash = cash != g.shown_cash || force;
    const bool new_portfolio = g.portfolio_value != g.shown_portfolio || force;
    const bool new_total = total != g.shown_total || force;
    if (!new_cash && !new_portfolio && !new_total) return;
    const int16_t rh = g.row_height;
    const Words& w = words(language);
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(WHITE);
    if (new_cash) {
        draw_header_field(kCashField, rh, w.cash.c_str(), cash);
        g.shown_cash = cash;
    }
    if (new_portfolio) {
        draw_header_field(kPortfolioField, rh, w.portfolio.c_str(), g.portfolio_value);
        g.shown_portfolio = g.portfolio_value;
    }
    if (new_total) {
        draw_header_field(kTotalField, rh, w.total.c_str(), total);
        g.shown_total = total;
    }
}

namespace {

// Whether every company's row, price and holdings are those the table shows: then a refresh
// would draw nothing.
bool table_as_shown(const GameState& g, const CompanyRanks& ranks) {
    return same_values(g.shown_row, ranks) && same_values(g.shown_price, g.company_price) &&
           same_values(g.shown_holdings, g.holdings);
}

}  // namespace

// The cursor is not part of the comparison: a new cursor by itself redraws nothing, and a cell
// takes its blue or black background when its value or row changes.
void draw_company_table(GameState& g, int16_t cursor) {
    const CompanyRanks& ranks = company_ranks(g);
    if (table_as_shown(g, ranks)) return;
    const int16_t rh = g.row_height;
    const int16_t cw = g.char_width;
    for (int16_t k = 0; k < kCompanies; ++k) {
        const auto i = static_cast<size_t>(k);
        const int16_t r = ranks[i];
        // With a row height of 10, rank 1 covers y = 35 to 44 and rank 2 starts at 45, so a fill
        // stays out of the next row.
        const int y = r * rh + kTableTop;
        const int y1 = (r + 1) * rh + kTableTop - 1;
        const auto ty = static_cast<int16_t>(y);
        // Starting at 2 keeps the text off the two background colours, black (0) and blue (1).
        const int colour = k + 2;
        setfillstyle(SOLID_FILL, k == cursor ? BLUE : BLACK);
        // Read before the last block updates shown_row, since all three blocks need it. A company
        // leaving a row does not clear it; the one now ranked there has moved too and paints over
        // it.
        const bool moved = g.shown_row[i] != r;

        if (int32_t{g.shown_holdings[i]} != g.holdings[i] || moved) {
            g.shown_holdings[i] = low16(g.holdings[i]);
            const Column& c = kHoldingsColumn;
            bar(c.left, y, c.right, y1);
            setcolor(is_majority_holder(g, k) ? WHITE : colour);
            draw_text(static_cast<int16_t>(c.text_x), ty, Decimal(g.holdings[i]).text);
            // Fixed offsets line the slashes up whatever the held number's length: with 8-pixel
            // characters the slash stands at x = 424 and the supply at 432.
            draw_text(static_cast<int16_t>(c.text_x + kSlashChars * cw), ty, kSlash.c_str());
            draw_text(static_cast<int16_t>(c.text_x + kSupplyChars * cw), ty,
                      Decimal(g.share_supply[i]).text);
        }
        if (g.shown_price[i] != g.company_price[i] || moved) {
            g.shown_price[i] = g.company_price[i];
            bar(kPriceColumn.left, y, kPriceColumn.right, y1);
            setcolor(colour);
            draw_text(static_cast<int16_t>(kPriceColumn.text_x), ty,
                      Decimal(g.company_price[i]).text);
        }
        if (moved) {
            g.shown_row[i] = r;
            bar(kNameColumn.left, y, kNameColumn.right, y1);
            setcolor(colour);
            draw_text(static_cast<int16_t>(kNameColumn.text_x), ty, g.company_name[i].data());
            const auto industry = static_cast<size_t>(g.company_industry[i]);
            bar(kIndustryColumn.left, y, kIndustryColumn.right, y1);
            // This colour follows the industry, not the company, so companies in one industry
            // match.
            setcolor(static_cast<int>(industry) + 2);
            draw_text(static_cast<int16_t>(kIndustryColumn.text_x), ty,
                      g.industry_name[industry].data());
        }
    }
}

void refresh_topten(GameState& g) {
    const WealthFigures wealth = rank_investors(g);
    // Every figure and every row as shown: nothing to redraw.
    if (same_values(g.shown_wealth, wealth) && same_values(g.shown_investor_row, g.investor_row))
        return;
    const int16_t rh = g.row_height;
    for (size_t q = 0; q < kInvestors; ++q) {
        setfillstyle(SOLID_FILL, BLACK);
        setcolor(q == 0 ? YELLOW : GREEN);
        const int16_t p = g.investor_row[q];
        // The title takes the list's first row, hence p + 1: with a row height of 10, row 0 covers
        // topten_y + 10 to topten_y + 19.
        const int y = (p + 1) * rh + g.topten_y;
        const int y1 = (p + 2) * rh + g.topten_y - 1;
        const auto ty = static_cast<int16_t>(y);
        const bool moved = g.shown_investor_row[q] != p;
        if (moved) {
            // The name's fill ends one pixel before the wealth cell, so a changed figure can be
            // repainted without touching the name.
            bar(g.topten_x, y, kToptenNameRight, y1);
            draw_text(g.topten_x, ty, g.investor_name[q].data());
        }
        if (g.shown_wealth[q] != wealth[q] || moved) {
            bar(kToptenWealth.left, y, kToptenWealth.right, y1);
            draw_text(static_cast<int16_t>(kToptenWealth.text_x), ty, Decimal(wealth[q]).text);
            g.shown_wealth[q] = wealth[q];
        }
        g.shown_investor_row[q] = p;
    }
}
