// Who answers the game's run control (run_control.h): a runner of the run's own, set as the
// keyboard's key source is, through plain calls that name nothing of it. And the flag a signal
// handler raises to end the run, which a display that holds the game (a pause) reads too.
#pragma once

struct Runner {
    void* owner = nullptr;
    void (*begin_pass)(void* owner) = nullptr;
    bool (*begin_day)(void* owner) = nullptr;
    bool (*quit_requested)(void* owner) = nullptr;
};

// The runner from now on; none (no owner): passes go uncounted, every day begins, and the run is
// asked to end at once.
void set_runner(const Runner& runner);
// The owner of the runner now, or null.
const void* runner_owner();
// The runner now, which the game's calls (run_control.h) go to.
const Runner& current_runner();

// Called from a signal handler (it only sets a flag): the run ends at once, as when the window is
// closed.
void request_quit_from_signal();
// Whether a signal asked the run to end.
bool quit_signal_received();
