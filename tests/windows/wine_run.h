// Runs of the Windows build (build-windows/, `make windows`) under wine, for the tests that hold
// it against the native program: the console program porssipeli-cli.exe and the clock hand's
// table, each in a folder of its own, its output read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_util.h"

// The Windows program and tools, under PORSSIPELI_WINDOWS_BUILD.
std::string windows_program(const std::string& name);

struct WineRun;
// Whether wine starts the Windows build here (in the way of this run: its prefix and display);
// when not, why (the tests then skip, saying so). A missing Windows build fails the tests when
// PORSSIPELI_WINDOWS_REQUIRED is set (make test).
bool wine_ready(const WineRun& way, std::string& why);

// Skips the test, with the reason, where wine cannot start the Windows build.
#define SKIP_WITHOUT_WINE(way)                                  \
    do {                                                        \
        std::string why_not;                                    \
        if (!wine_ready(way, why_not)) GTEST_SKIP() << why_not; \
    } while (0)

// The tests' two wine prefixes, in the build folder: one for the runs without a display, one for
// the windows (a prefix's desktop process keeps the display it was first started with).
extern const char* const kHeadlessPrefix;
extern const char* const kWindowPrefix;

struct WineRun {
    std::string program = "porssipeli-cli.exe";
    const char* prefix = kHeadlessPrefix;
    std::vector<std::string> args;
    std::string dir;               // where it runs; a fresh folder when empty
    std::string display;           // the X display of a windowed run; none when empty
    std::vector<std::string> env;  // more NAME=VALUE settings
    int timeout_s = 120;           // run_wine kills a run that has not ended by then
};

// Runs to the end; the result's out and err are the program's stdout and stderr. A run killed
// for its time has status -1.
RunResult run_wine(const WineRun& run);

// What a native command prints on stdout.
std::string native_output(const std::string& command);

// A run in the background, for the window tests.
struct WineGame {
    pid_t pid = -1;
    std::string dir;
    int status = -1;  // once ended
    bool ended = false;
};
// Whether the run has ended, its status then kept (never reaped unseen): waits for nothing.
bool wine_ended(WineGame& game);
WineGame start_wine(const WineRun& run);
// Waits up to timeout_s seconds; false (and the run killed) when it did not end by then.
bool wait_wine(WineGame& game, int timeout_s);
