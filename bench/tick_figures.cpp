#include "tick_figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/run_game.h"
#include "market/rankings.h"
#include "platform/screen.h"
#include "run/play_game.h"
#include "screen/chart.h"
#include "screen/clock.h"
#include "state/calendar.h"

namespace {

// A display for benchmarks: no pacing; every pass offers the next key of a short cycle (none
// when it is empty), and a blocking read finds a "q", which leaves the title, help and winner
// screens alike.
class CycleDisplay final : public Display {
  public:
    explicit CycleDisplay(std::vector<Key> keys) : keys_(std::move(keys)) {}
    void on_pass(Screen&, KeyQueue& queue) override {
        if (keys_.empty()) return;
        queue.push(keys_[next_]);
        next_ = (next_ + 1) % keys_.size();
    }
    void wait_for_input(Screen&, KeyQueue& queue) override { queue.push(kKeyQ); }
    bool has_live_keys() const override { return true; }
    bool closed() const override { return false; }

  private:
    std::vector<Key> keys_;
    size_t next_ = 0;
};

Screen g_screen;
GameState g_state;

// One pass of the tick loop, as the game loop makes it.
void tick(GameState& g, PlayState& play) {
    play_tick(g, play);
    if (++play.tick >= g.ticks_per_day) play.tick = 0;
}

// Plays a seeded game in-process: past its setup, at the given speed, optionally at the start of
// its first day, then `measure` plays on. Returns the passes the session counted.
template <typename Measure>
uint64_t with_game(uint16_t seed, std::vector<Key> keys, int16_t ticks_per_day, bool first_day,
                   std::optional<uint64_t> max_days, Measure measure) {
    CycleDisplay display(std::move(keys));
    SessionOptions options;
    options.display = &display;
    options.max_days = max_days;
    g_state = GameState{};
    PlayState play;
    const auto game = [&](GameState& g, PlayState& p) {
        world_setup(g, p);
        g.ticks_per_day = ticks_per_day;
        if (first_day) {
            draw_chart_frame(g, ChartFrame::clear);
            start_day(g, p);
        }
        measure(g, p);
    };
    return play_in_process(g_screen, options, seed, g_state, play, game).passes;
}

constexpr uint16_t kSeed = 4242;

// Every benchmark is repeated and its fastest repetition kept: the machine is shared, and other
// work only ever makes a repetition slower.
void with_min(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// The floor: what a tick must draw at the least, the hand of two ticks ago erased and the
// current one drawn, as bare strokes into a byte array, the end points from a table.
void stroke(uint8_t* pixels, int x0, int y0, int x1, int y1, uint8_t colour) {
    if (y0 > y1 || (y0 == y1 && x0 > x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 - y0;
    const int sx = x0 < x1 ? 1 : -1;
    const bool shallow = dx >= dy;
    const int major = shallow ? dx : dy, minor = shallow ? dy : dx;
    const int major_step = shallow ? sx : Screen::kWidth,
              minor_step = shallow ? Screen::kWidth : sx;
    int err = major / 2, index = y0 * Screen::kWidth + x0;
    for (int i = 0; i <= major; ++i) {
        pixels[index] = colour;
        err -= minor;
        if (err < 0) {
            index += minor_step;
            err += major;
        }
        index += major_step;
    }
}

void BM_Floor(benchmark::State& state) {
    static std::array<uint8_t, Screen::kWidth * Screen::kHeight> pixels{};
    constexpr int kTicks = 3450, cx = 391, cy = 225;
    std::vector<HandOffset> hands;  // hands[t + 2]: the hand at tick t, from t = -2
    for (int t = -2; t < kTicks; ++t) hands.push_back(clock_hand(t, kTicks));
    int t = 0;
    for (auto _ : state) {
        const HandOffset old = hands[static_cast<size_t>(t)];
        const HandOffset now = hands[static_cast<size_t>(t + 2)];
        stroke(pixels.data(), cx, cy, cx + old.dx, cy + old.dy, 4);
        stroke(pixels.data(), cx, cy, cx + now.dx, cy + now.dy, 12);
        if (++t == kTicks) t = 0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor)->Apply(with_min);

enum class TickKind { idle, trade, cursor };

void run_ticks(benchmark::State& state, TickKind kind) {
    std::vector<Key> keys;
    if (kind == TickKind::trade) keys = {kKeyRight, kKeyLeft};
    if (kind == TickKind::cursor) keys = {kKeyUp, kKeyDown};
    with_game(kSeed, keys, 3450, true, std::nullopt, [&](GameState& g, PlayState& play) {
        if (kind == TickKind::cursor) {
            // Up and down from the middle of the table.
            for (int16_t k = 0; k < kCompanies; ++k)
                if (company_rank(g, k) == 5) play.cursor = k;
        }
        if (kind == TickKind::trade)
            g.investor_cash[0] = 100'000'000 - 1;   // enough for any price, short of a win
        for (int i = 0; i < 8; ++i) tick(g, play);  // the day's first redraws
        for (auto _ : state) tick(g, play);
    });
}

void BM_IdleTick(benchmark::State& state) { run_ticks(state, TickKind::idle); }
void BM_TradeTick(benchmark::State& state) { run_ticks(state, TickKind::trade); }
void BM_CursorTick(benchmark::State& state) { run_ticks(state, TickKind::cursor); }
BENCHMARK(BM_IdleTick)->Apply(with_min);
BENCHMARK(BM_TradeTick)->Apply(with_min);
BENCHMARK(BM_CursorTick)->Apply(with_min);

void BM_DayStart(benchmark::State& state) {
    // Someone's winning ends a game: the days go on in a new one, set up untimed.
    bool resumed = true, done = false;
    while (!done) {
        with_game(kSeed, {}, 3450, true, std::nullopt, [&](GameState& g, PlayState& play) {
            for (int i = 0; i < 8; ++i) tick(g, play);
            if (!resumed) state.ResumeTiming();
            resumed = true;
            while (state.KeepRunning()) {
                if (++play.day == kDaysPerYear) {
                    state.PauseTiming();
                    play.day = 0;
                    draw_chart_frame(g, ChartFrame::clear);
                    state.ResumeTiming();
                }
                play.tick = 0;
                if (!start_day(g, play)) {
                    state.PauseTiming();
                    resumed = false;
                    return;
                }
                tick(g, play);
            }
            done = true;
        });
    }
}
BENCHMARK(BM_DayStart)->Apply(with_min);

void run_year(benchmark::State& state, int16_t ticks_per_day) {
    uint16_t seed = kSeed;
    uint64_t passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        passes += with_game(seed++, {}, ticks_per_day, false, kDaysPerYear,
                            [&](GameState& g, PlayState& play) {
                                state.ResumeTiming();
                                game_loop(g, play);
                                state.PauseTiming();
                            });
        state.ResumeTiming();
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}

void BM_YearAtTheStartSpeed(benchmark::State& state) { run_year(state, 3450); }
void BM_YearAtTheFastest(benchmark::State& state) { run_year(state, 50); }
BENCHMARK(BM_YearAtTheStartSpeed)->Apply(with_min)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_YearAtTheFastest)->Apply(with_min)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_WorldSetup(benchmark::State& state) {
    uint16_t seed = kSeed;
    for (auto _ : state)
        with_game(seed++, {}, 3450, false, std::nullopt, [](GameState&, PlayState&) {});
}
BENCHMARK(BM_WorldSetup)->Apply(with_min)->Unit(benchmark::kMillisecond);

// Keeps the fastest of each benchmark's repetitions: real time per iteration in ns, and the
// passes per iteration where it counts them.
class Collector final : public benchmark::BenchmarkReporter {
  public:
    struct Result {
        double ns = 0, passes = 0;
    };
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
            Result r;
            r.ns = run.GetAdjustedRealTime() * multiplier(run.time_unit);
            const auto p = run.counters.find("passes");
            if (p != run.counters.end()) r.passes = p->second.value;
            results[run.run_name.function_name] = r;
        }
    }
    std::map<std::string, Result> results;

  private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1;
        }
    }
};

}  // namespace

TickFigures measure_ticks(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // The repetitions of all the benchmarks in a random order, so that a slow spell of the
    // machine does not fall on one benchmark alone.
    std::string repetitions = "--benchmark_repetitions=8";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleaving.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const auto ns = [&](const char* name) { return collector.results[name].ns; };
    const auto per_pass = [&](const char* name) {
        const Collector::Result& r = collector.results[name];
        return r.passes > 0 ? r.ns / r.passes : 0.0;
    };
    TickFigures f;
    f.floor_ns = ns("BM_Floor");
    f.idle_ns = ns("BM_IdleTick");
    f.trade_ns = ns("BM_TradeTick");
    f.cursor_ns = ns("BM_CursorTick");
    f.day_start_ns = ns("BM_DayStart");
    f.year_start_ns = per_pass("BM_YearAtTheStartSpeed");
    f.year_fastest_ns = per_pass("BM_YearAtTheFastest");
    f.setup_ms = ns("BM_WorldSetup") / 1e6;
    return f;
}
