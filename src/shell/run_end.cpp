/*
 * Writes a run's closing output in two steps: first the files and the record, then the farewell
 * and the lines of what failed. A failure cuts neither step short, but is kept as a Stop in a
 * vector. The caller carries that vector from write_run_files to say_farewell, which turns it into
 * the exit status.
 */
#include "shell/run_end.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/console.h"
#include "host/output_file.h"
#include "platform/graphics.h"
#ifdef PORSSIPELI_HAVE_PNG
#include "host/png.h"
#endif
#include "host/quoting.h"
#include "shell/dump.h"
#include "shell/farewell.h"

Stop stop(int status, const std::string& what) { return {status, "porssipeli: " + what}; }

int report(const Stop& s) {
    if (!s.line.empty()) console_line(s.line);
    return s.status;
}

void tell_in_play(const std::string& what) { report(stop(0, what)); }

std::vector<Stop> write_run_files(const Options& options, uint16_t seed, const Screen& screen,
                                  const GameState& g, const PlayState& play,
                                  const PlayedGame& played, RunRecord& record) {
    std::vector<Stop> problems;
    std::string why;
    // Reads why by reference when called, so the failed writer must have filled it just before.
    const auto unwritten = [&](const char* what, const std::string& path) {
        problems.push_back(
            stop(1, std::string("cannot write ") + what + " " + printable(path) + ": " + why));
    };
#ifdef PORSSIPELI_HAVE_PNG
    if (!options.screenshot_path.empty() && !write_png(screen, options.screenshot_path, {}, &why))
        unwritten("the screenshot", options.screenshot_path);
#else
    (void)screen;
#endif
    restorecrtmode();
    // A close that fails with an empty error still adds a Stop: report prints nothing for it, yet
    // its status 1 reaches the exit status.
    if (std::string error;
        !record.close({.won = play.won(), .reached_play = play.in_play()}, error))
        problems.push_back(error.empty() ? Stop{1, ""} : stop(1, error));  // told in play
    if (!options.dump_path.empty()) {
        const RunOutcome outcome{played.passes, played.days_run, seed, played.end};
        if (!write_output_file(options.dump_path, state_dump_json(g, play, outcome), why))
            unwritten("the state dump", options.dump_path);
    }
    return problems;
}

int say_farewell(std::vector<Stop>& problems, Language language) {
    console_restore();
    console_gotoxy(1, 1);
    int farewell_error = 0;
    if (!print_farewell(stdout, farewell_error, language))
        problems.push_back(
            stop(1, std::string("cannot write the farewell: ") + std::strerror(farewell_error)));
    // The highest status wins: problems of status 0 and 1 end in 1, and no problems in 0.
    int status = 0;
    for (const Stop& problem : problems) status = std::max(status, report(problem));
    return status;
}
