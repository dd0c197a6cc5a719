#include "shell/app.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/run_game.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/headless_display.h"
#include "platform/key_recorder.h"
#include "platform/keyscript.h"
#include "platform/output_file.h"
#ifdef PORSSIPELI_HAVE_PNG
#include "platform/png.h"
#endif
#include "platform/quoting.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "shell/continue_game.h"
#include "shell/dump.h"
#include "shell/farewell.h"
#include "shell/game_records.h"
#include "shell/options.h"
#include "shell/path_checks.h"
#include "shell/run_record.h"
#include "shell/window.h"

namespace {

void on_signal(int) { request_quit_from_signal(); }

// A write to a pipe that nobody reads any more (stdout into `| head`) fails with EPIPE, which is
// reported, instead of killing the run before its files are written.
void ignore_broken_pipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

// SIGINT, SIGTERM and SIGHUP end the game as closing the window does.
void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// One line on stderr, on a line of its own even after the farewell.
void report(const std::string& what) { console_line("porssipeli: " + what); }

EndReason final_end_reason(const Session& session, const PlayState& play) {
    if (session.end_reason() != EndReason::none) return session.end_reason();
    return play.winner >= 0 ? EndReason::winner : EndReason::esc;
}

}  // namespace

int run_program(int argc, const char* const* argv) {
    hold_standard_descriptors();
    ignore_broken_pipes();
    console_read_locale();

    const OptionsResult parsed = parse_options(argc, argv);
    if (parsed.exit_status) {
        if (*parsed.exit_status != 0) {
            console_line(parsed.message);
            return *parsed.exit_status;
        }
        // --help and --version: in the terminal's charset, as the farewell is.
        console_print(utf8_to_cp437(parsed.message).c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const Options& options = parsed.options;
    if (const std::string problem = check_paths(options); !problem.empty()) {
        report(problem);
        return 2;
    }

    // The keys: a continued game's record, or the key script.
    KeyScript script;
    GameToContinue continued;
    const bool continuing = options.continue_path.has_value();
    if (continuing) {
        std::string error;
        if (!find_game_to_continue(*options.continue_path, continued, error)) {
            report(error);
            return 2;
        }
        script = continued.record.script;
    } else if (!options.keys_path.empty()) {
        KeyScriptResult read = read_key_script(options.keys_path);
        if (!read.ok) {
            report(read.error);
            return 2;
        }
        script = std::move(read.script);
    }

    // The seed: the command line's, else the script's, else the low 16 bits of the time.
    const uint16_t seed = options.seed  ? *options.seed
                          : script.seed ? *script.seed
                                        : static_cast<uint16_t>(time_seconds() & 0xFFFF);

    // The screen and the record live for the whole run; nothing else is allocated in play.
    static Screen screen;
    static GameState g;
    PlayState play;
    const GameStatus status(g, play);
    RunRecord record;

    std::unique_ptr<Display> display;
    if (options.headless) {
        display = std::make_unique<HeadlessDisplay>();
    } else {
        std::string error;
        // A continued game's window shows itself once the replay is over.
        display = open_window_display(
            options, WindowDuties{&status, &record.recorder(), continuing}, screen, error);
        if (!display) {
            report(error);
            return 1;
        }
    }
    // Only now that the game can start is the record emptied: a run that cannot start leaves an
    // old record as it was.
    {
        std::string error;
        int exit_status = 0;
        if (!record.open(options, seed, continuing ? &continued : nullptr, error, exit_status)) {
            report(error);
            return exit_status;
        }
    }
    install_signal_handlers();

    SessionOptions session_options;
    session_options.display = display.get();
    session_options.script = continuing || !options.keys_path.empty() ? &script : nullptr;
    session_options.recorder = record.recorder().is_open() ? &record.recorder() : nullptr;
    session_options.max_days = options.max_days;
    session_options.replay = continuing;
    session_options.resume_pass = continued.record.resume_pass;
    Session session(screen, session_options);

    initgraph(screen);
    random_seed(seed);
    run_game(g, play);

    // A continued game whose replay never went live (unless a signal or --max-days ended it):
    // nothing was shown, and the record is left as it was.
    const EndReason replay_end = session.end_reason();
    if (session.replaying() && replay_end != EndReason::closed &&
        replay_end != EndReason::max_days) {
        restorecrtmode();
        display.reset();
        const ReplayEnd end{session.script_events_read(), play.winner >= 0, play.year != 0,
                            play.day, play.year};
        std::string ignored;
        record.close(false, true, ignored);  // nothing was written to it
        if (end.won && continued.in_state_folder) mark_record_finished(continued.path);
        report(replay_refusal(continued.record, continued.path, end));
        return 2;
    }

    // The run's files first, then the console: a console that cannot be written (a closed
    // stdout, a broken pipe) loses nothing else. Their errors are told after the farewell, whose
    // clearing of the terminal would wipe them.
    std::vector<std::string> problems;
    std::string why;
    const auto unwritten = [&](const char* what, const std::string& path) {
        problems.push_back(std::string("cannot write ") + what + " " + printable(path) + ": " +
                           why);
    };
#ifdef PORSSIPELI_HAVE_PNG
    if (!options.screenshot_path.empty() && !write_png(screen, options.screenshot_path, {}, &why))
        unwritten("the screenshot", options.screenshot_path);
#endif
    restorecrtmode();
    if (std::string error; !record.close(play.winner >= 0, play.year != 0, error))
        problems.push_back(error);
    if (!options.dump_path.empty()) {
        const RunOutcome outcome{session.passes(), session.days_run(), seed,
                                 final_end_reason(session, play)};
        if (!write_output_file(options.dump_path, state_dump_json(g, play, outcome), why))
            unwritten("the state dump", options.dump_path);
    }
    // The window closes only now: whatever its closing meets, the files are written.
    display.reset();
    console_restore();
    console_gotoxy(1, 1);
    int farewell_error = 0;
    if (!print_farewell(stdout, farewell_error))
        problems.push_back(std::string("cannot write the farewell: ") +
                           std::strerror(farewell_error));
    for (const std::string& line : problems) report(line);
    return problems.empty() ? 0 : 1;
}
