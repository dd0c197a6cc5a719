#include "shell/app.h"

#include <cstdio>
#include <string>

#include "host/console.h"
#include "host/signals.h"
#include "platform/cp437_text.h"
#include "platform/runner.h"
#include "shell/continue_mode.h"
#include "shell/games_command.h"
#include "shell/options.h"
#include "shell/path_checks.h"
#include "shell/play_mode.h"
#include "shell/run_end.h"
#include "shell/watch_mode.h"

namespace {

// --help and --version: in the terminal's charset, as the farewell is; or a usage error.
int end_at_options(const OptionsResult& parsed) {
    if (*parsed.exit_status != 0) return report(Stop{*parsed.exit_status, parsed.message});
    console_print(utf8_to_cp437(parsed.message).c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int run_program(int argc, const char* const* argv) {
    hold_standard_descriptors();
    ignore_broken_pipes();
    // From here on a signal ends the game as closing the window does; before play, at its start.
    install_quit_signals(request_quit_from_signal);
    console_read_locale();

    const OptionsResult parsed = parse_options(argc, argv);
    if (parsed.exit_status) return end_at_options(parsed);
    const Options& options = parsed.options;
    // --games --window: a game's window, opened on the list of kept games.
    if (options.games && !options.window) return games_program(options);
    if (const std::string problem = check_paths(options); !problem.empty())
        return report(stop(2, problem));
    if (options.continue_path) return continue_program(options);
    if (options.watch_path) return watch_program(options);
    return play_program(options);
}
