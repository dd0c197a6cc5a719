#include "shell/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "host/console.h"
#include "host/output_file.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "platform/runner.h"
#include "run/key_recorder.h"
#include "run/keyscript.h"
#include "run/past_games.h"
#include "run/play_game.h"
#ifdef PORSSIPELI_HAVE_PNG
#include "host/png.h"
#endif
#include "host/quoting.h"
#include "host/signals.h"
#include "host/state_folder.h"
#include "platform/screen.h"
#include "run/continue_game.h"
#include "run/run_record.h"
#include "run/saved_games.h"
#include "run/session.h"
#include "run/watch.h"
#include "run/watch_record.h"
#include "shell/dump.h"
#include "shell/farewell.h"
#include "shell/game_date.h"
#include "shell/games_command.h"
#include "shell/guide_text.h"
#include "shell/options.h"
#include "shell/overlays.h"
#include "shell/path_checks.h"
#include "shell/summarize.h"
#include "shell/window.h"
#include "state/calendar.h"

namespace {

// How the shell tells what went wrong. A step that ends the run hands back a Stop: the exit
// status and the whole line for stderr (none for --help and --version, already printed);
// report() is the one writer of such lines, each on a line of its own even after the farewell.
struct Stop {
    int status = 2;
    std::string line;
};

Stop stop(int status, const std::string& what) { return {status, "porssipeli: " + what}; }

// The game in the language chosen on the command line, Finnish when none was.
Language game_language(const Options& options) {
    return options.language.value_or(Language::finnish);
}

GameSteps game_in(Language language) {
    return [language](GameState& g, PlayState& play) { run_game_in(g, play, language); };
}

// The window's own words: the language chosen, else the user's.
const SignTexts& window_signs(const Options& options) {
    return sign_texts(options.language.value_or(user_language()));
}

int report(const Stop& s) {
    if (!s.line.empty()) console_line(s.line);
    return s.status;
}

// A line told in play, the game going on (a record that stops being written).
void tell_in_play(const std::string& what) { report(stop(0, what)); }

// What the command line asks for: the options, the keys to play and the seed; the game to
// continue, or the --record file, held under its lock from here to the run's end.
struct RunInputs {
    Options options;
    KeyScript script;
    std::optional<GameToContinue> game;
    std::optional<WatchedRecord> watched;
    RecordFile named_record;
    uint16_t seed = 0;
};

// Reads the options and the keys (a continued game's record, or the key script), takes the
// record's lock and settles the seed. Empty when the run goes on: --help and --version end here
// too.
std::optional<Stop> read_options_and_keys(int argc, const char* const* argv, RunInputs& in) {
    OptionsResult parsed = parse_options(argc, argv);
    if (parsed.exit_status) {
        if (*parsed.exit_status != 0) return Stop{*parsed.exit_status, parsed.message};
        // --help and --version: in the terminal's charset, as the farewell is.
        console_print(utf8_to_cp437(parsed.message).c_str(), stdout);
        return Stop{std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1, {}};
    }
    in.options = std::move(parsed.options);
    const Options& options = in.options;
    if (options.games) {
        std::string error;
        const int status = run_games_command(options, error);
        return error.empty() ? Stop{status, {}} : stop(status, error);
    }
    if (const std::string problem = check_paths(options); !problem.empty()) return stop(2, problem);

    if (options.continue_path) {
        std::string error;
        in.game = options.game ? take_past_game(*options.game, error)
                               : find_game_to_continue(*options.continue_path, error);
        if (!in.game) return stop(2, error);
        // The record, now found, must be no output of the run.
        if (const std::string problem = check_paths(options, in.game->path); !problem.empty())
            return stop(2, problem);
        in.script = in.game->record.script;
    } else if (options.watch_path) {
        std::string error;
        const std::optional<std::string> path =
            options.game ? past_game_path(*options.game, error) : options.watch_path;
        if (!path) return stop(2, error);
        // Game N's record, now found, must be no output of the run.
        if (const std::string problem = options.game ? check_paths(options, *path) : "";
            !problem.empty())
            return stop(2, problem);
        in.watched = read_watched_record(*path, error);
        if (!in.watched) return stop(2, error);
        in.script = in.watched->whole;
    } else if (!options.keys_path.empty()) {
        KeyScriptResult read = read_key_script(options.keys_path);
        if (!read.ok) return stop(2, read.error);
        in.script = std::move(read.script);
    }
    if (std::string error; !options.record_path.empty() &&
                           !claim_named_record(options.record_path, in.named_record, error))
        return stop(2, error);

    // The seed: the command line's, else the script's, else the low 16 bits of the time.
    in.seed = options.seed     ? *options.seed
              : in.script.seed ? *in.script.seed
                               : static_cast<uint16_t>(time_seconds() & 0xFFFF);
    return std::nullopt;
}

// Opens the display (the window, or none) and then the key record: only once the game can start
// is the record emptied, so a run that cannot start leaves an old record as it was. Empty when
// the game can start.
std::optional<Stop> open_display_and_record(RunInputs& in, Screen& screen, const GameStatus& status,
                                            const SignTexts& signs, bool first_start,
                                            RunRecord& record, std::unique_ptr<Display>& display) {
    if (in.options.headless) {
        display = std::make_unique<HeadlessDisplay>();
    } else {
        std::string error;
        // A continued game's window shows itself once the replay is over.
        const WindowDuties duties{&status, in.game.has_value(), &signs, first_start};
        display = open_window_display(in.options, duties, screen, error);
        if (!display) {
            release_named_record(in.options.record_path, in.named_record);
            return stop(1, error);
        }
    }
    std::string error;
    int exit_status = 0;
    const RecordedRun run{in.options.headless, !in.options.keys_path.empty(), in.seed};
    record.tell_loss_by(tell_in_play);
    if (!record.open(in.options.record_path, std::move(in.named_record), in.game, run, error,
                     exit_status))
        return stop(exit_status, error);
    if (!record.warning().empty()) report(stop(0, record.warning()));
    return std::nullopt;
}

SessionOptions session_options(const RunInputs& in, Display& display, RunRecord& record) {
    // A window's run hands the record's new lines to the file once a second.
    static SystemClock clock;
    SessionOptions options;
    options.display = &display;
    options.clock = in.options.headless ? nullptr : &clock;
    options.script = in.game || !in.options.keys_path.empty() ? &in.script : nullptr;
    options.recorder = record.recorder().is_open() ? &record.recorder() : nullptr;
    options.max_days = in.options.max_days;
    options.replay = in.game.has_value();
    options.resume_pass = in.game ? in.game->record.resume_pass : 0;
    return options;
}

// A continued game whose replay never went live (unless a signal or --max-days ended it):
// nothing was shown, and the record is left as it was. Its refusal ends the run with status 2;
// empty when play went live.
std::optional<Stop> refuse_unfinished_replay(const RunInputs& in, const PlayedGame& played,
                                             const PlayState& play, RunRecord& record,
                                             std::unique_ptr<Display>& display) {
    if (!played.replay_unfinished || played.end == EndReason::closed ||
        played.end == EndReason::max_days)
        return std::nullopt;
    restorecrtmode();
    display.reset();
    // A won game's date as its screen shows it.
    const GameDay shown = day_on_screen(play);
    char date[kDateTextSize];
    write_date(date, date_of(shown.day, shown.year));
    const ReplayEnd end{played.script_events_read, play.won(), play.in_play(), date};
    std::string ignored;
    record.close(false, true, ignored);  // nothing was written to it
    if (end.won && in.game->in_state_folder) mark_record_finished(in.game->path);
    return stop(2, replay_refusal(in.game->record, in.game->path, end));
}

// The run's files at the end of the game: the screenshot (before leaving graphics), the key
// record, the state dump. Those that could not be written are returned, to be told after the
// farewell, whose clearing of the terminal would wipe them.
std::vector<Stop> write_run_files(const RunInputs& in, const Screen& screen, const GameState& g,
                                  const PlayState& play, const PlayedGame& played,
                                  RunRecord& record) {
    std::vector<Stop> problems;
    std::string why;
    const auto unwritten = [&](const char* what, const std::string& path) {
        problems.push_back(
            stop(1, std::string("cannot write ") + what + " " + printable(path) + ": " + why));
    };
#ifdef PORSSIPELI_HAVE_PNG
    if (!in.options.screenshot_path.empty() &&
        !write_png(screen, in.options.screenshot_path, {}, &why))
        unwritten("the screenshot", in.options.screenshot_path);
#else
    (void)screen;
#endif
    restorecrtmode();
    if (std::string error; !record.close(play.won(), play.in_play(), error))
        problems.push_back(stop(1, error));
    if (!in.options.dump_path.empty()) {
        const RunOutcome outcome{played.passes, played.days_run, in.seed, played.end};
        if (!write_output_file(in.options.dump_path, state_dump_json(g, play, outcome), why))
            unwritten("the state dump", in.options.dump_path);
    }
    return problems;
}

// The farewell on the console, then what went wrong: the exit status.
int say_farewell(std::vector<Stop>& problems, Language language) {
    console_restore();
    console_gotoxy(1, 1);
    int farewell_error = 0;
    if (!print_farewell(stdout, farewell_error, language))
        problems.push_back(
            stop(1, std::string("cannot write the farewell: ") + std::strerror(farewell_error)));
    int status = 0;
    for (const Stop& problem : problems) status = std::max(status, report(problem));
    return status;
}

// Watching a record (--watch): its game in the window under the watcher's keys; nothing is
// recorded. The run's files are those of the record played first as --headless --keys plays it,
// so that they are the same however much is watched and however the watch ends.
int watch_program(RunInputs& in) {
    static Screen replay_screen;
    static GameState replay_g;
    PlayState replay_play;
    PlayedGame replayed;
    const bool files = !in.options.dump_path.empty() || !in.options.screenshot_path.empty();
    if (files) {
        HeadlessDisplay headless;
        SessionOptions replay;
        replay.display = &headless;
        replay.script = &in.script;
        replayed = play_in_process(replay_screen, replay, in.seed, replay_g, replay_play,
                                   game_in(game_language(in.options)));
        restorecrtmode();
    }

    static Screen screen;
    static GameState g;
    PlayState play;
    const SignTexts& signs = window_signs(in.options);
    Watch watch(in.watched->end_pass);
    const WatchTitle title(play, watch, game_language(in.options));
    std::string error;
    std::unique_ptr<Display> display = open_window_display(
        in.options, WindowDuties{&title, false, &signs, false, true}, screen, error);
    if (!display) return report(stop(1, error));
    static Screen end_sign;
    draw_record_end_sign(end_sign, signs);
    watch_record(screen, *display, *in.watched, &end_sign, watch, g, play,
                 game_in(game_language(in.options)));

    std::vector<Stop> problems;
    RunRecord none;
    if (files)
        problems = write_run_files(in, replay_screen, replay_g, replay_play, replayed, none);
    else
        restorecrtmode();
    display.reset();
    return say_farewell(problems, game_language(in.options));
}

}  // namespace

int run_program(int argc, const char* const* argv) {
    hold_standard_descriptors();
    ignore_broken_pipes();
    // From here on a signal ends the game as closing the window does; before play, at its start.
    install_quit_signals(request_quit_from_signal);
    console_read_locale();

    RunInputs in;
    if (const std::optional<Stop> stopped = read_options_and_keys(argc, argv, in))
        return report(*stopped);
    if (in.watched) return watch_program(in);

    // The screen and the record live for the whole run; nothing else is allocated in play.
    static Screen screen;
    static GameState g;
    PlayState play;
    // What the record's summaries are made of; it outlives the record.
    const SummarizedGame summarized{&g, &play};
    // A player whose state folder holds no game yet is shown where help is.
    const SignTexts& signs = window_signs(in.options);
    const bool first_start = !in.options.headless && !holds_any_record(state_folder());
    RunRecord record;
    const Language language = game_language(in.options);
    const GameStatus status(g, play, first_start ? signs.hint : nullptr, &record, language);
    std::unique_ptr<Display> display;
    if (const std::optional<Stop> stopped =
            open_display_and_record(in, screen, status, signs, first_start, record, display))
        return report(*stopped);

    // The record's summary lines tell the list of past games what the game came to.
    record.recorder().summarize_by(summary_source(summarized));
    const PlayedGame played = play_in_process(screen, session_options(in, *display, record),
                                              in.seed, g, play, game_in(language));

    if (const std::optional<Stop> refused =
            refuse_unfinished_replay(in, played, play, record, display))
        return report(*refused);
    // The run's files first, then the console: a console that cannot be written (a closed
    // stdout, a broken pipe) loses nothing else.
    std::vector<Stop> problems = write_run_files(in, screen, g, play, played, record);
    // The window closes only now: whatever its closing meets, the files are written.
    display.reset();
    return say_farewell(problems, language);
}
