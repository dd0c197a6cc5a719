#include "shell/app.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "game/run_game.h"
#include "platform/atomic_file.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/headless_display.h"
#include "platform/keyscript.h"
#include "platform/png.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "shell/dump.h"
#include "shell/farewell.h"
#include "shell/options.h"
#include "shell/window.h"

namespace {

void on_signal(int) { request_quit_from_signal(); }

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
    console_read_locale();
    const OptionsResult parsed = parse_options(argc, argv);
    if (parsed.exit_status) return *parsed.exit_status;
    const Options& options = parsed.options;

    KeyScript script;
    if (!options.keys_path.empty()) {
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

    KeyRecorder recorder;
    if (!options.record_path.empty() && !recorder.open(options.record_path, seed)) {
        report("cannot write the key record " + options.record_path);
        return 2;
    }

    // The screen and the record live for the whole run; nothing else is allocated in play.
    static Screen screen;
    static GameState g;
    PlayState play;
    const GameStatus status(g, play);

    std::unique_ptr<Display> display;
    if (options.headless) {
        display = std::make_unique<HeadlessDisplay>();
    } else {
        std::string error;
        display = open_window_display(options, status, error);
        if (!display) {
            report(error);
            return 1;
        }
    }
    install_signal_handlers();

    SessionOptions session_options;
    session_options.display = display.get();
    session_options.script = options.keys_path.empty() ? nullptr : &script;
    session_options.recorder = recorder.is_open() ? &recorder : nullptr;
    session_options.max_days = options.max_days;
    Session session(screen, session_options);

    initgraph(screen);
    random_seed(seed);
    run_game(g, play);

    bool files_ok = true;
    if (!options.screenshot_path.empty() && !write_png(screen, options.screenshot_path)) {
        report("cannot write the screenshot " + options.screenshot_path);
        files_ok = false;
    }
    restorecrtmode();
    display.reset();
    console_restore();
    console_gotoxy(1, 1);
    print_farewell(stdout);

    if (!options.dump_path.empty()) {
        const RunOutcome outcome{session.passes(), session.days_run(), seed,
                                 final_end_reason(session, play)};
        if (!write_file_atomically(options.dump_path, state_dump_json(g, play, outcome))) {
            report("cannot write the state dump " + options.dump_path);
            files_ok = false;
        }
    }
    if (recorder.is_open() && !recorder.close()) {
        report("cannot write the key record " + options.record_path);
        files_ok = false;
    }
    return files_ok ? 0 : 1;
}
