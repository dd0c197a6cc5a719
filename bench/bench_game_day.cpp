// The cost of play: one game day of ticks headless (no pacing), and the world setup.
#include <benchmark/benchmark.h>

#include "game/run_game.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/headless_display.h"
#include "platform/screen.h"
#include "platform/session.h"

namespace {

// Runs the setup and `days` whole days of a seeded game without keys in play.
void play_days(uint64_t days, uint32_t seed) {
    static Screen screen;
    static GameState g;
    g = GameState{};
    PlayState play;
    HeadlessDisplay display;
    KeyScript screen_keys;  // one key each for the title and help screens, none in play
    screen_keys.events = {{0, Key{false, ' '}}, {0, Key{false, ' '}}};
    SessionOptions options;
    options.display = &display;
    options.script = &screen_keys;
    options.max_days = days;
    Session session(screen, options);
    initgraph(screen);
    random_seed(seed);
    world_setup(g, play);
    game_loop(g, play);
    benchmark::DoNotOptimize(g.investor_cash);
}

void BM_WorldSetup(benchmark::State& state) {
    uint32_t seed = 0;
    for (auto _ : state) play_days(0, seed++);
}
BENCHMARK(BM_WorldSetup);

void BM_GameDays(benchmark::State& state) {
    const auto days = static_cast<uint64_t>(state.range(0));
    uint32_t seed = 0;
    for (auto _ : state) play_days(days, seed++);
    // Passes per second, at 3450 passes a day.
    state.counters["passes"] = benchmark::Counter(
        static_cast<double>(days) * 3450.0 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameDays)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
