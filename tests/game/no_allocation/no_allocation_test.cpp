// The game loop allocates nothing: a seeded game past its setup plays four hundred days (into a
// second year) of trades, board answers and speed changes while every global operator new (and,
// under AddressSanitizer, every malloc) is counted. The replaced operators serve the whole program,
// which is why this test is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "market/rankings.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "run/session.h"

#if defined(__SANITIZE_ADDRESS__)
#define PORSSIPELI_COUNT_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PORSSIPELI_COUNT_MALLOC 1
#endif
#endif
#ifdef PORSSIPELI_COUNT_MALLOC
// The sanitizer runtime's hook on every malloc; GCC ships the function but not its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*,
                                                                           std::size_t),
                                                         void (*on_free)(const volatile void*));
#endif

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void count_allocation() {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    count_allocation();
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
    count_allocation();
    const auto a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

void* or_bad_alloc(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

// The allocations made between start() and the count.
struct AllocationCount {
    AllocationCount() {
        g_allocations = 0;
        g_counting = true;
    }
    ~AllocationCount() { g_counting = false; }
    long count() const { return g_allocations.load(); }
};

#ifdef PORSSIPELI_COUNT_MALLOC
void on_malloc(const volatile void*, std::size_t) { count_allocation(); }
void on_free(const volatile void*) {}
const int g_hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
#endif

}  // namespace

void* operator new(std::size_t size) { return or_bad_alloc(allocate(size)); }
void* operator new[](std::size_t size) { return or_bad_alloc(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    return or_bad_alloc(allocate_aligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return or_bad_alloc(allocate_aligned(size, a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// A player at the keys, one a pass: answers every question at once ("k" and "e" in turn), and
// otherwise buys along the table (selling now and then), walking the cursor down the table
// and back up, with a "+" and a "-" every thousand passes. It watches the game record to count
// what the run held; a blocking read (the title and help screens) finds a "q".
class PlayerDisplay final : public Display {
  public:
    explicit PlayerDisplay(const GameState& g) : g_(g) {}

    void on_pass(Screen&, KeyQueue& queue) override {
        if (g_.question_state > 0 && !answering_) {
            ++questions_;
            answering_ = true;
        }
        if (g_.question_state <= 0) answering_ = false;
        if (g_.ticks_per_day != last_ticks_per_day_) ++speed_changes_;
        last_ticks_per_day_ = g_.ticks_per_day;
        if (!queue.empty()) return;
        queue.push(next_key());
        ++pass_;
    }
    void wait_for_input(Screen&, KeyQueue& queue) override { queue.push(Key{false, 'q'}); }
    bool has_live_keys() const override { return true; }
    bool closed() const override { return false; }

    int questions() const { return questions_; }
    int speed_changes() const { return speed_changes_; }

  private:
    Key next_key() {
        if (answering_) return Key{false, static_cast<uint8_t>(questions_ % 2 ? 'k' : 'e')};
        if (pass_ % 1000 == 500) return Key{false, '+'};
        if (pass_ % 1000 == 510) return Key{false, '-'};
        if (pass_ % 300 == 299) return (pass_ / 3000) % 2 ? kKeyUp : kKeyDown;
        if (pass_ % 10 == 9) return kKeyLeft;
        return kKeyRight;
    }

    const GameState& g_;
    uint64_t pass_ = 0;
    bool answering_ = false;
    int questions_ = 0;
    int speed_changes_ = 0;
    int16_t last_ticks_per_day_ = 0;
};

TEST(NoAllocation, TheCounterSeesAnAllocation) {
    AllocationCount counted;
    void* p = ::operator new(16);
    ::operator delete(p);
    const long after_new = counted.count();
    EXPECT_GE(after_new, 1);
#ifdef PORSSIPELI_COUNT_MALLOC
    void* (*volatile allocate_bytes)(std::size_t) = std::malloc;
    std::free(allocate_bytes(16));
    EXPECT_GT(counted.count(), after_new);
#endif
}

TEST(NoAllocation, FourHundredDaysOfPlayAllocateNothing) {
    constexpr uint64_t kDays = 400;
    static Screen screen;
    static GameState g;
    PlayState play;
    PlayerDisplay display(g);
    SessionOptions options;
    options.display = &display;
    options.max_days = kDays;
    Session session(screen, options);
    initgraph(screen);
    random_seed(4242);
    world_setup(g, play);
    ASSERT_EQ(play.year, 2000);  // the setup reached the main screen
    // A rich player at a brisk pace, so that the run holds majorities, and with them questions.
    g.investor_cash[0] = 20000000;
    g.ticks_per_day = 50;

    long allocations = 0;
    {
        AllocationCount counted;
        game_loop(g, play);
        allocations = counted.count();
    }
    EXPECT_EQ(allocations, 0);

    // The run was the one described: every day played, with trades, answers and speed changes.
    EXPECT_EQ(session.end_reason(), EndReason::max_days);
    EXPECT_EQ(session.days_run(), kDays);
    EXPECT_EQ(play.year, 2001);
    int held = 0;
    for (int16_t h : g.holdings) held += h;
    EXPECT_GT(held, 0);
    EXPECT_GE(display.questions(), 3);
    EXPECT_GE(display.speed_changes(), 4);
}

}  // namespace
