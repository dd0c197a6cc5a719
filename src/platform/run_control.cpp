/*
 * Forwards the game's run-control calls to one stored Runner; a non-null owner alone lets its
 * function pointers be called, so all three must then be set.
 */
#include <csignal>

#include "platform/run_control.h"
#include "platform/runner.h"

namespace {
Runner g_runner;
// A signal handler may store to this type without tearing.
volatile std::sig_atomic_t g_signal_quit = 0;
}  // namespace

void set_runner(const Runner& runner) { g_runner = runner; }
const void* runner_owner() { return g_runner.owner; }

void request_quit_from_signal() { g_signal_quit = 1; }
bool quit_signal_received() { return g_signal_quit != 0; }

// The game's calls, answered by the runner of the run.
void begin_pass() {
    if (g_runner.owner) g_runner.begin_pass(g_runner.owner);
}
bool begin_day() { return !g_runner.owner || g_runner.begin_day(g_runner.owner); }
bool quit_requested() { return !g_runner.owner || g_runner.quit_requested(g_runner.owner); }
