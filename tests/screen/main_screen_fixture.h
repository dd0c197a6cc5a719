// A main screen for panel and chart tests: a fresh screen in graphics, the game font, the layout
// measured as the setup measures it, and a small world with short names.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen/layout.h"
#include "state/game_state.h"

struct Rect {
    int x0, y0, x1, y1;  // inclusive
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class MainScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g = GameState{};
        initgraph(screen);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        measure_layout(g);
        for (size_t k = 0; k < kCompanies; ++k) {
            set_text(g.company_name[k].data(), "Yhti\x94", static_cast<int>(k));
            g.company_industry[k] = static_cast<int32_t>(k % 4);
            g.company_price[k] = static_cast<int32_t>(3000 + 500 * k);
            g.share_supply[k] = static_cast<int16_t>(30 + 7 * k);
            g.holdings[k] = static_cast<int32_t>(k % 3);
        }
        for (size_t j = 0; j < kIndustries; ++j)
            set_text(g.industry_name[j].data(), "Ala", static_cast<int>(j));
        for (size_t q = 0; q < kInvestors; ++q) {
            set_text(g.investor_name[q].data(), "Sijoittaja", static_cast<int>(q));
            g.investor_cash[q] = static_cast<int32_t>(1000 * (q + 1));
        }
        g.shown_holdings.fill(-1);
        g.shown_row.fill(-1);
        g.investor_row.fill(-1);
        g.shown_investor_row.fill(-2);
        g.shown_wealth.fill(-1);
    }

    int rh() const { return g.row_height; }

    // The cells of the company table's row r (1..10) and the whole row, which the screen's
    // right edge ends.
    Rect table_cell(const Column& c, int r) const {
        return {c.left, r * rh() + kTableTop, std::min(c.right, kRightEdge),
                (r + 1) * rh() + kTableTop - 1};
    }
    Rect name_cell(int r) const { return table_cell(kNameColumn, r); }
    Rect price_cell(int r) const { return table_cell(kPriceColumn, r); }
    Rect holdings_cell(int r) const { return table_cell(kHoldingsColumn, r); }
    Rect industry_cell(int r) const { return table_cell(kIndustryColumn, r); }
    Rect table_row(int r) const { return {0, name_cell(r).y0, kRightEdge, name_cell(r).y1}; }
    // The top-ten list's row p (0..9): the name and the wealth cells.
    Rect topten_name(int p) const {
        return {g.topten_x, (p + 1) * rh() + g.topten_y, kToptenNameRight,
                (p + 2) * rh() + g.topten_y - 1};
    }
    Rect topten_wealth(int p) const {
        return {kToptenWealth.left, topten_name(p).y0, kRightEdge, topten_name(p).y1};
    }
    // The header row and its three fields.
    Rect header_field(const Column& c) const {
        return {c.left, 0, std::min(c.right, kRightEdge), rh()};
    }
    Rect header_row() const { return {0, 0, kRightEdge, rh()}; }

    static constexpr int kRightEdge = Screen::kWidth - 1;

    std::vector<uint8_t> snapshot() const {
        return std::vector<uint8_t>(screen.pixels(), screen.pixels() + 640 * 480);
    }
    // The colours found in a rectangle.
    std::vector<int> colours_in(const Rect& r) const {
        std::vector<int> found;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const int c = screen.get(x, y);
                bool seen = false;
                for (int f : found) seen |= f == c;
                if (!seen) found.push_back(c);
            }
        std::sort(found.begin(), found.end());
        return found;
    }

    static void set_text(char* out, const char* word, int n) {
        std::strcpy(out, word);
        const size_t len = std::strlen(out);
        out[len] = ' ';
        out[len + 1] = static_cast<char>('A' + n);
        out[len + 2] = '\0';
    }

    Screen screen;
    GameState g;
};
