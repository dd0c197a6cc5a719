/*
 * Holds one process-wide runner, copied in by value, and a quit flag that stays raised once a
 * signal sets it.
 */
#include "platform/runner.h"

#include <csignal>

namespace {
Runner g_runner;
volatile std::sig_atomic_t g_signal_quit = 0;
}  // namespace

void set_runner(const Runner& runner) { g_runner = runner; }
const void* runner_owner() { return g_runner.owner; }
const Runner& current_runner() { return g_runner; }

void request_quit_from_signal() { g_signal_quit = 1; }
bool quit_signal_received() { return g_signal_quit != 0; }
