// Pacing: the tick loop runs at most ticks_per_second passes a second (3450, so the start speed of
// 3450 ticks a day is one game day per second). The pacer reads its clock only once per batch of
// passes and sleeps off whatever the batch is ahead of its schedule; it never spins. After a stall
// it starts a new schedule instead of racing to catch up. A window pumps its events at the same
// batch boundaries.
#pragma once

#include <cstdint>

// Where the pacer gets its time from: the system's monotonic clock, or a fake one in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint64_t now_ns() = 0;
    virtual void sleep_ns(uint64_t ns) = 0;
};

// The monotonic clock of the machine.
class SystemClock final : public Clock {
  public:
    uint64_t now_ns() override;
    void sleep_ns(uint64_t ns) override;
};

struct PacerConfig {
    uint32_t ticks_per_second = 3450;
    // Passes between two looks at the clock: 16 passes are about 4.6 ms at 3450 a second.
    uint32_t batch_passes = 16;
    // Further behind the schedule than this, the pacer gives up the old schedule.
    uint64_t stall_ns = 250'000'000;
};

class Pacer {
  public:
    explicit Pacer(Clock& clock, PacerConfig config = {});

    // The start of a pass. At the end of a batch (and on the first pass of a schedule) it reads
    // the clock, sleeps until the pass is due and returns true; otherwise it only counts.
    bool pass();
    // The next pass starts a new schedule (after a pause or a wait for a key).
    void reset() { started_ = false; }

    // Passes between two looks at the clock from the next batch on (at least 1). A window sets
    // about one display refresh's worth: it pumps and presents at batch ends, so it then wakes
    // once a frame.
    void set_batch_passes(uint32_t passes);

    // Passes a second: a display sizes its batches by it.
    uint32_t ticks_per_second() const { return config_.ticks_per_second; }

  private:
    uint64_t due_ns() const;

    Clock& clock_;
    PacerConfig config_;
    bool started_ = false;
    uint64_t start_ns_ = 0;  // when pass 0 of the schedule was due
    uint64_t passes_ = 0;    // passes since start_ns_, kept below ticks_per_second
    uint32_t in_batch_ = 0;
};
