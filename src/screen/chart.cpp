#include "screen/chart.h"

#include "platform/platform.h"
#include "screen/layout.h"
#include "screen/text.h"
#include "state/arith.h"

namespace {

using Letter = Cp437<2>;
constexpr Letter kMonthLetters[12] = {"T", "H", "M", "H", "T", "K", "H", "E", "S", "L", "M", "J"};
constexpr Letter kEnglishMonthLetters[12] = {"J", "F", "M", "A", "M", "J",
                                             "J", "A", "S", "O", "N", "D"};

// Where a row s lands in the squeeze: its distance from the bottom edge halved, rounded up.
int squeezed_row(int s) { return s - (s - kChartBottom) / 2; }

// The even row at which the squeeze's upward scan from row 478 stops: the first not above
// top + 2.
int scan_stop(int top) {
    const int limit = top + 2;
    if (limit >= kChartBottom - 1) return kChartBottom - 1;
    return limit % 2 == 0 ? limit : limit - 1;
}

}  // namespace

void draw_chart_frame(const GameState& g, ChartFrame frame, Language language) {
    const Letter(&letters)[12] = in_language(language, kMonthLetters, kEnglishMonthLetters);
    setcolor(LIGHTBLUE);
    if (frame == ChartFrame::clear) {
        setfillstyle(SOLID_FILL, BLACK);
        bar(kChartLeft, g.chart_top, kChartRight, kChartBottom);
    }
    rectangle(kChartLeft, g.chart_top, kChartRight, kChartBottom);
    setcolor(BLUE);
    const auto letter_y = static_cast<int16_t>(g.chart_top - g.row_height + kMonthLetterDrop);
    for (int i = 0; i < 12; ++i) {
        const int x = kChartLeft + kMonthStep * i;
        if (i != 0) line(x, kChartBottom - 1, x, g.chart_top + 1);
        draw_text(static_cast<int16_t>(x + kMonthLetterX), letter_y, letters[i].c_str());
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

void plot_chart_point(GameState& g, int16_t k, int16_t day, int16_t& chart_scale,
                      Language language) {
    const auto i = static_cast<size_t>(k);
    const int32_t price = g.company_price[i];
    const int32_t height = kChartBottom - g.chart_top;
    const bool above = price / chart_scale > height;
    const bool can_double = chart_scale <= kMaxChartScale / 2;
    if (above && can_double) {
        chart_halve(g, day, language);
        chart_scale = static_cast<int16_t>(chart_scale * 2);
    }
    int32_t y = kChartBottom - price / chart_scale;
    // At the largest scale the chart can no longer make room: the line keeps to the top edge.
    if (above && !can_double) y = g.chart_top;
    if (day > 1) {
        setcolor(k + 2);
        line(kChartLeft + day - 1, g.chart_last_y[i], kChartLeft + day, y);
    }
    g.chart_last_y[i] = y;
}

void chart_halve(GameState& g, int16_t day, Language language) {
    const int top = g.chart_top;
    const int stop = scan_stop(top);
    for (int x = kChartLeft; x <= kChartLeft + day; ++x) {
        // Upwards from row 478: every row written lies at or below the row being read. A
        // non-black even row wins over the odd row above it.
        for (int s = kChartBottom - 1; s > stop; s -= 2) {
            int c = getpixel(x, s);
            if (c == BLACK) c = getpixel(x, s - 1);
            putpixel(x, squeezed_row(s), c);
        }
    }
    // The upper part of the box, whose content now lies squeezed below it.
    setfillstyle(SOLID_FILL, BLACK);
    bar(kChartLeft, top + 1, kChartRight, squeezed_row(stop));
    for (int32_t& y : g.chart_last_y) y = wrap_add(wrap_sub(y, kChartBottom) / 2, kChartBottom);
    draw_chart_frame(g, ChartFrame::keep, language);
}
