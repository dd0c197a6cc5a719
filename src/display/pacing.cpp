#include "display/pacing.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace {
constexpr uint64_t kSecond = 1'000'000'000;
}

uint64_t SystemClock::now_ns() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void SystemClock::sleep_ns(uint64_t ns) {
    timespec wanted{static_cast<time_t>(ns / kSecond), static_cast<long>(ns % kSecond)};
    // A signal may cut the sleep short: the pass then comes early, and the next batch sleeps
    // the longer for it.
    nanosleep(&wanted, nullptr);
}

Pacer::Pacer(Clock& clock, PacerConfig config) : clock_(clock), config_(config) {
    config_.ticks_per_second = std::max<uint32_t>(config_.ticks_per_second, 1);
    config_.batch_passes = std::max<uint32_t>(config_.batch_passes, 1);
}

void Pacer::set_batch_passes(uint32_t passes) {
    config_.batch_passes = std::max<uint32_t>(passes, 1);
    in_batch_ = std::min(in_batch_, config_.batch_passes - 1);
}

uint64_t Pacer::due_ns() const { return start_ns_ + passes_ * kSecond / config_.ticks_per_second; }

bool Pacer::pass() {
    if (!started_) {
        started_ = true;
        start_ns_ = clock_.now_ns();
        passes_ = 0;
        in_batch_ = 0;
        return true;
    }
    // A whole second of passes moves the start on by exactly a second, so the numbers stay small
    // however long the run lasts and no rounding piles up.
    if (++passes_ == config_.ticks_per_second) {
        start_ns_ += kSecond;
        passes_ = 0;
    }
    if (++in_batch_ < config_.batch_passes) return false;
    in_batch_ = 0;
    const uint64_t due = due_ns();
    const uint64_t now = clock_.now_ns();
    if (now < due) {
        clock_.sleep_ns(due - now);
    } else if (now - due > config_.stall_ns) {
        // The window was dragged or the machine slept: take up the pace from now on.
        start_ns_ = now;
        passes_ = 0;
    }
    return true;
}
