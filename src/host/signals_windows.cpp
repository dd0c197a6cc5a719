#include <windows.h>

#include "host/signals.h"

namespace {

void (*g_on_quit)() = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            if (g_on_quit) g_on_quit();
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // Windows ends the process as soon as this returns (or after five seconds): the
            // handler waits while the game ends and writes its files, and the process's exit
            // ends the wait.
            if (g_on_quit) g_on_quit();
            Sleep(4500);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

// A write to a pipe nobody reads fails with an error on Windows, which never sends a signal.
void ignore_broken_pipes() {}

void install_quit_signals(void (*on_quit)()) {
    g_on_quit = on_quit;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}
