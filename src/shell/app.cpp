#include "shell/app.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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
#include "shell/dump.h"
#include "shell/farewell.h"
#include "shell/options.h"
#include "shell/path_checks.h"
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

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void report_unwritten(const char* what, const std::string& path, const std::string& why) {
    report(std::string("porssipeli: cannot write ") + what + " " + printable(path) + ": " + why);
}

EndReason final_end_reason(const Session& session, const PlayState& play) {
    if (session.end_reason() != EndReason::none) return session.end_reason();
    return play.winner >= 0 ? EndReason::winner : EndReason::esc;
}

}  // namespace

int run_program(int argc, const char* const* argv) {
    hold_standard_descriptors();
    ignore_broken_pipes();

    const OptionsResult parsed = parse_options(argc, argv);
    if (parsed.exit_status) {
        if (*parsed.exit_status != 0) {
            report(parsed.message);
            return *parsed.exit_status;
        }
        const bool shown =
            std::fputs(parsed.message.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
        return shown ? 0 : 1;
    }
    const Options& options = parsed.options;
    if (const std::string problem = check_paths(options); !problem.empty()) {
        report(problem);
        return 2;
    }

    KeyScript script;
    if (!options.keys_path.empty()) {
        KeyScriptResult read = read_key_script(options.keys_path);
        if (!read.ok) {
            report("porssipeli: " + read.error);
            return 2;
        }
        script = std::move(read.script);
    }

    // The seed: the command line's, else the script's, else the low 16 bits of the time.
    const uint16_t seed = options.seed  ? *options.seed
                          : script.seed ? *script.seed
                                        : static_cast<uint16_t>(time_seconds() & 0xFFFF);

    std::unique_ptr<Display> display;
    if (options.headless) {
        display = std::make_unique<HeadlessDisplay>();
    } else {
        std::string error;
        display = open_window_display(options, error);
        if (!display) {
            report("porssipeli: " + error);
            return 1;
        }
    }
    // Only now that the game can start is the record emptied: a run that cannot start leaves an
    // old record as it was.
    KeyRecorder recorder;
    if (!options.record_path.empty() && !recorder.open(options.record_path, seed)) {
        report_unwritten("the key record", options.record_path, recorder.error());
        return 1;
    }
    install_signal_handlers();

    // The screen and the record live for the whole run; nothing else is allocated in play.
    static Screen screen;
    static GameState g;
    PlayState play;
    SessionOptions session_options;
    session_options.display = display.get();
    session_options.script = options.keys_path.empty() ? nullptr : &script;
    session_options.recorder = recorder.is_open() ? &recorder : nullptr;
    session_options.max_days = options.max_days;
    Session session(screen, session_options);

    initgraph(screen);
    random_seed(seed);
    run_game(g, play);

    // The run's files first, then the console: a console that cannot be written (a closed
    // stdout, a broken pipe) loses nothing else.
    bool files_ok = true;
    std::string why;
#ifdef PORSSIPELI_HAVE_PNG
    if (!options.screenshot_path.empty() && !write_png(screen, options.screenshot_path, {}, &why)) {
        report_unwritten("the screenshot", options.screenshot_path, why);
        files_ok = false;
    }
#endif
    restorecrtmode();
    if (recorder.is_open() && !recorder.close()) {
        report_unwritten("the key record", options.record_path, recorder.error());
        files_ok = false;
    }
    if (!options.dump_path.empty()) {
        const RunOutcome outcome{session.passes(), session.days_run(), seed,
                                 final_end_reason(session, play)};
        if (!write_output_file(options.dump_path, state_dump_json(g, play, outcome), why)) {
            report_unwritten("the state dump", options.dump_path, why);
            files_ok = false;
        }
    }
    // The window closes only now: whatever its closing meets, the files are written.
    display.reset();
    console_restore();
    console_gotoxy(1, 1);
    int farewell_error = 0;
    if (!print_farewell(stdout, farewell_error)) {
        report(std::string("porssipeli: cannot write the farewell: ") +
               std::strerror(farewell_error));
        files_ok = false;
    }
    return files_ok ? 0 : 1;
}
