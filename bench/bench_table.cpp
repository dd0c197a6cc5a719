// `make bench`: the tick headless and the game in a window, measured in one run and printed as
// one table, each figure beside its target.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "games_figures.h"
#include "tick_figures.h"
#include "window_figures.h"

namespace {

// Takes the first processor entry whose line starts with "model name" and skips the colon and the
// blank after it, so "model name : X" yields "X".
std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    // Reached when the file cannot be opened or has no such line, as on some architectures.
    return "unknown processor";
}

// The three values are passed as doubles whatever the format uses, so a format may hold only
// floating conversions (%f and its kin), at most three; printf ignores arguments left over. The
// result is cut at 127 characters.
std::string format(const char* f, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, f, a, b, c);
    return text;
}

// One row: what, the figure, the target, and whether the figure meets it (an empty target has
// no verdict).
void row(const std::string& what, const std::string& figure, const std::string& target = "",
         bool met = true) {
    // Without a target the verdict stays blank, whatever `met` says.
    const char* verdict = target.empty() ? "" : met ? "met" : "MISSED";
    // These column widths are repeated in print_web_rows and in the table's heading; change all
    // three together or the columns no longer line up.
    std::printf("  %-44s %-34s %-22s %s\n", what.c_str(), figure.c_str(), target.c_str(), verdict);
}

// passes_per_shown: the game's passes a pass the window is shown (a watch's speed).
void play_rows(const char* speed, const PlayFigures& p, double cpu_target,
               double passes_per_shown = 1) {
    const std::string what = std::string("window, ") + speed;
    // When the run gave no figures the remaining fields hold nothing measured, so a single row
    // stands in for the group.
    if (!p.ok) {
        row(what, "not measured (no figures from the game)");
        return;
    }
    row(what + ": game process CPU", format("%.2f %% of a core", p.game_cpu),
        format("<= %.1f %%", cpu_target), p.game_cpu <= cpu_target);
    row("    Xvfb's CPU beside it", format("%.2f %% of a core", p.xvfb_cpu));
    // The half present of slack absorbs the rounding of a rate measured over a finite span: at 60
    // Hz, 60.4 is met and 60.6 is missed.
    row("    presents a second (" + p.way + ")", format("%.1f", p.presents_per_second),
        format("<= %.0f (display rate)", p.refresh_hz),
        p.presents_per_second <= p.refresh_hz + 0.5);
    // The 2 % either way is 3381 to 3519 passes a second. Both sides count: a game running too
    // fast fails as well as one too slow.
    row("    passes a second", format("%.0f", p.passes_per_second), "3450 +- 2 %",
        p.passes_per_second >= 3450 * 0.98 && p.passes_per_second <= 3450 * 1.02);
    // The program reports passes at the shown rate, so a watch's real work is the product: 3450 a
    // second at 64x is 220800 game passes.
    if (passes_per_shown > 1)
        row("    the game's passes a second",
            format("%.0f (%.0f a shown one)", p.passes_per_second * passes_per_shown,
                   passes_per_shown));
}

// The page's rows, from bench/web_figures.mjs (headless Chromium): one row a line, what, figure,
// target and verdict tab-separated; or "skip", why.
std::vector<std::string> web_rows(int seconds) {
    std::vector<std::string> lines;
    // Standard error is merged into the pipe, so a failing script's messages come back as lines
    // and print_web_rows can show them in the table.
    const std::string command = "node " + std::string(PORSSIPELI_SOURCE_DIR) +
                                "/bench/web_figures.mjs " + std::to_string(seconds) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"skip\tcannot run node"};
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        // The line end has to go because the last field is compared with "met" exactly; with its
        // newline still attached, a met target would read as MISSED.
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        lines.push_back(text);
    }
    if (pclose(pipe) != 0 && lines.empty()) return {"skip\tnode is not installed"};
    return lines;
}

// Splits at tabs and keeps empty fields, so a row without a target or verdict still has four: "a",
// tab, "b", tab, tab gives "a", "b", "" and "". The number of fields then decides how the line is
// shown.
void print_web_rows(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            // For the last field the length is npos, which takes the rest of the line.
            fields.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        if (fields.size() == 2 && fields[0] == "skip") {
            row("web (the page in Chromium)", "not measured: " + fields[1]);
        } else if (fields.size() == 4) {
            // The script has already judged its figure, so the verdict is taken from its text;
            // anything other than empty or "met" counts as missed. That is why row(), which judges
            // from a bool, is not used here.
            const char* verdict = fields[3].empty() ? "" : fields[3] == "met" ? "met" : "MISSED";
            std::printf("  %-44s %-34s %-22s %s\n", fields[0].c_str(), fields[1].c_str(),
                        fields[2].c_str(), verdict);
        } else {
            // Whatever else it said (an error of the browser run), as it said it.
            row("web", line);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // --no-window: the headless figures alone; --no-web: no page in Chromium. Google
    // Benchmark's own options pass through.
    bool window = true, web = true;
    // Squeezes this program's own options out of argv in place. `kept` starts at 1 to leave the
    // program name and cannot overtake `i`, so no argument is overwritten before it is read:
    // "bench --no-web --x" becomes "bench --x" with kept = 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-window") == 0)
            window = false;
        else if (std::strcmp(argv[i], "--no-web") == 0)
            web = false;
        else
            argv[kept++] = argv[i];
    }
    // Progress goes to standard error, which leaves standard output to the table alone.
    std::fprintf(stderr, "bench: the tick headless, about a minute\n");
    const TickFigures t = measure_ticks(kept, argv);
    WindowFigures w;
    if (window)
        w = measure_window(PORSSIPELI_BINARY, 20);
    else
        w.missing = "--no-window";
#ifdef PORSSIPELI_BINARY
    const GamesFigures games = measure_games(PORSSIPELI_BINARY);
#else
    GamesFigures games;
    games.missing = "no program built";
#endif
    std::vector<std::string> page;
    if (web) {
        std::fprintf(stderr, "bench: the page in headless Chromium, about a minute\n");
        // The 10 seconds here are also stated in the closing note about the web figures; keep the
        // two equal.
        page = web_rows(10);
    } else {
        page = {"skip\t--no-web"};
    }

    std::printf("\nporssipeli performance: one run of `make bench` on %s (%ld cores)\n\n",
                cpu_model().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("  %-44s %-34s %-22s %s\n", "what", "figure", "target", "verdict");
    const double floor = t.floor_ns;
    // Shows a tick's time as a multiple of the floor from the same run, which makes the target
    // less dependent on the machine. A ratio of 0 means no target: with a floor of 100 ns and a
    // ratio of 2.0, up to 200 ns is met.
    const auto tick = [&](const char* what, double ns, double target_ratio) {
        const std::string figure = format("%.0f ns (%.1fx the floor)", ns, ns / floor);
        if (target_ratio > 0)
            row(what, figure, format("<= %.1fx the floor", target_ratio),
                ns <= target_ratio * floor);
        else
            row(what, figure);
    };
    row("floor: the tick's two hand strokes, bare", format("%.0f ns", floor));
    tick("idle tick", t.idle_ns, 2.0);
    tick("tick with a trade", t.trade_ns, 0);
    tick("tick with a cursor move", t.cursor_ns, 0);
    tick("day start with the day's first tick", t.day_start_ns, 0);
    const auto year = [&](const char* what, double ns, int ticks_per_day, double target_ratio) {
        // Nanoseconds a tick times ticks a day is the time of one day: 100 ns at 3450 ticks is
        // 345000 ns, about 2899 days a second. The target is judged on the tick alone, not on this
        // figure.
        const double days = 1e9 / (ns * ticks_per_day);
        const std::string figure =
            format("%.0f ns a tick (%.1fx), %.0f days/s", ns, ns / floor, days);
        if (target_ratio > 0)
            row(what, figure, format("<= %.1fx the floor", target_ratio),
                ns <= target_ratio * floor);
        else
            row(what, figure);
    };
    year("headless year, start speed (3450 a day)", t.year_start_ns, 3450, 2.5);
    year("headless year, fastest (50 a day)", t.year_fastest_ns, 50, 0);
    row("world setup, title screens included", format("%.2f ms", t.setup_ms));

    // A reason in `missing` replaces all the window rows, since none of their figures were taken.
    if (!w.missing.empty()) {
        row("window", "not measured: " + w.missing);
    } else {
        // The last number is the CPU target in percent of a core, looser as the game does more
        // work a second.
        play_rows("start speed", w.start_speed, 1.5);
        play_rows("fastest", w.fastest, 3.0);
        // 64 times the game's work, at one present a refresh.
        play_rows("watching at 64x", w.watch_64x, 8.0, 64);
        // A failed measurement leaves -1, which would pass an upper limit alone; the lower bound
        // turns it into a miss. The rows below guard themselves in the same way.
        row("window waiting on the title screen", format("%.2f %% of a core", w.title_cpu),
            "about 0.1 %", w.title_cpu >= 0 && w.title_cpu <= 0.2);
        // Nothing changes after the first present but the expose that mapping the window brings.
        row("    presents in its 13 s", format("%.0f", w.title_presents), "first and expose only",
            w.title_presents >= 1 && w.title_presents <= 2);
        row("window unmapped (as minimised), playing", format("%.2f %% of a core", w.hidden_cpu),
            "about 1 %", w.hidden_cpu >= 0 && w.hidden_cpu <= 1.5);
        row("start-up in the window, to the first frame", format("%.0f ms", w.startup_window_ms),
            "<= 300 ms", w.startup_window_ms >= 0 && w.startup_window_ms <= 300);
    }
    // Stands apart from the window rows because measure_window takes this figure before it starts
    // the X server, so it can be shown even when Xvfb fails. A negative value means no
    // measurement, and the row is left out.
    if (w.startup_headless_ms >= 0)
        row("start-up headless, to the exit on the title", format("%.0f ms", w.startup_headless_ms),
            "<= 100 ms", w.startup_headless_ms <= 100);
    if (!games.missing.empty()) {
        row("--games, 100 records", "not measured: " + games.missing);
    } else {
        // One limit serves the three listings. No lower bound is needed, since measure_games sets
        // `missing` when a listing fails.
        const auto listing = [](const char* what, double ms) {
            row(what, format("%.0f ms", ms), "< 1000 ms", ms < 1000);
        };
        listing("--games, 100 records of an hour, summed", games.summed_ms);
        listing("--games, 100 without summaries, first", games.first_unsummed_ms);
        listing("    the same again, from the cache", games.cached_unsummed_ms);
    }
    print_web_rows(page);
    std::printf(
        "\n  window: Xvfb -screen 0 1920x1080x24, --scale 2, %.0f s a speed after 3 s of "
        "warm-up; CPU from utime + stime in /proc\n",
        w.seconds);
    std::printf(
        "  web: build-web/page served by tools/web_serve.mjs (brotli), headless Chromium without "
        "a GPU, a 1400x1060 page, 10 s a measurement; main thread from the page's TaskDuration\n");
    return 0;
}
