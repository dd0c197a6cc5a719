/*
 * Sets what the process does on a broken pipe, which is ignored, and on the quit signals, which
 * share one handler that calls a stored function.
 */
#include "host/signals.h"

#include <csignal>
#include <initializer_list>

namespace {

void (*g_on_quit)() = nullptr;

void on_signal(int) {
    if (g_on_quit) g_on_quit();
}

}  // namespace

void ignore_broken_pipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

void install_quit_signals(void (*on_quit)()) {
    // Set before the handlers, so a signal that comes at once finds it.
    g_on_quit = on_quit;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}
