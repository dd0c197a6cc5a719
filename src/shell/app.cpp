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
#ifdef PORSSIPELI_HAVE_PNG
#include "platform/png.h"
#endif
#include "platform/screen.h"
#include "platform/session.h"
#include "shell/continue_game.h"
#include "shell/dump.h"
#include "shell/farewell.h"
#include "shell/game_records.h"
#include "shell/options.h"
#include "shell/run_record.h"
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

    bool files_ok = true;
#ifdef PORSSIPELI_HAVE_PNG
    if (!options.screenshot_path.empty() && !write_png(screen, options.screenshot_path)) {
        report("cannot write the screenshot " + options.screenshot_path);
        files_ok = false;
    }
#endif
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
    std::string error;
    if (!record.close(play.winner >= 0, play.year != 0, error)) {
        report(error);
        files_ok = false;
    }
    return files_ok ? 0 : 1;
}
