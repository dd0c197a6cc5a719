#include "shell/watch_mode.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "platform/graphics.h"
#include "platform/runner.h"
#include "run/past_games.h"
#include "run/play_game.h"
#include "run/watch.h"
#include "run/watch_record.h"
#include "shell/language_choice.h"
#include "shell/overlays.h"
#include "shell/path_checks.h"
#include "shell/play_mode.h"
#include "shell/run_end.h"
#include "shell/window.h"

namespace {

// The record to watch: game N of the list, or the file --watch names. Empty when it is read.
std::optional<Stop> read_record(const Options& options, std::optional<WatchedRecord>& watched) {
    std::string error;
    const std::optional<std::string> path =
        options.game ? past_game_path(*options.game, Numbering::look, error) : options.watch_path;
    if (!path) return stop(2, error);
    // Game N's record, now found, must be no output of the run.
    if (const std::string problem = options.game ? check_paths(options, *path) : "";
        !problem.empty())
        return stop(2, problem);
    watched = read_watched_record(*path, error);
    if (!watched) return stop(2, error);
    return std::nullopt;
}

// The record's game as --headless --keys plays it, for the run's files.
struct Replayed {
    Screen& screen;
    GameState& g;
    PlayState play;
    PlayedGame played;
};

void replay_for_files(const KeyScript& script, uint16_t seed, Language language,
                      std::optional<uint64_t> max_days, Replayed& replay) {
    HeadlessDisplay headless;
    SessionOptions options;
    options.display = &headless;
    options.script = &script;
    options.max_days = max_days;
    replay.played =
        play_in_process(replay.screen, options, seed, replay.g, replay.play, game_in(language));
    restorecrtmode();
}

// What the watch's ending at a lost display writes: the run's files, where asked for and not
// written yet.
struct WatchEnding {
    const Options* options = nullptr;
    uint16_t seed = 0;
    Language language = Language::finnish;
    Replayed* replay = nullptr;
    bool files_written = true;
    std::vector<Stop>* problems = nullptr;  // those of the files written
};
WatchEnding watch_ending;

std::vector<Stop> write_watch_files(const Options& options, uint16_t seed, Replayed& replay) {
    RunRecord none;
    return write_run_files(options, seed, replay.screen, replay.g, replay.play, replay.played,
                           none);
}

// The display was lost where the watch cannot end by itself: its files, the farewell, the end.
[[noreturn]] void end_watch_at_lost_display() {
    std::vector<Stop> problems;
    if (!watch_ending.files_written) {
        watch_ending.files_written = true;
        problems =
            write_watch_files(*watch_ending.options, watch_ending.seed, *watch_ending.replay);
    } else if (watch_ending.problems) {
        problems = *watch_ending.problems;
    } else {
        restorecrtmode();
    }
    std::exit(say_farewell(problems, watch_ending.language));
}

// The watch's screens and game, the same for a watch from the command line and one from F2's list.
Screen& watch_screen() {
    static Screen screen;
    return screen;
}
GameState& watch_game() {
    static GameState g;
    return g;
}
Screen& end_sign_screen() {
    static Screen end_sign;
    return end_sign;
}

// F9: the watch goes on in the other language, its window's words too.
GameSteps switch_watch_language(Language& language, WindowDuties& duties, WatchTitle& title,
                                Display& display) {
    language = other_language(language);
    remember_language(language);
    duties.signs = &sign_texts(language);
    title.set_language(language);
    draw_record_end_sign(end_sign_screen(), *duties.signs);
    retell_window(display, duties);
    return game_in(language);
}

// A record watched in a window: the watch's state, its title and the window's duties for it.
struct WindowWatch {
    WindowWatch(const WatchedRecord& watched, std::optional<uint64_t> max_days, Language language,
                const SignTexts& signs)
        : watch(watch_end_pass(watched, max_days)),
          title(play, watch, language),
          duties{.title = &title,
                 .signs = &signs,
                 .watching = true,
                 .tell = tell_in_play,
                 .end_run = end_watch_at_lost_display} {}
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // The record played in the display, its end sign under the last screen; F9 switches the
    // language.
    void run(Display& display, const WatchedRecord& watched, Language& language,
             std::optional<uint64_t> max_days) {
        draw_record_end_sign(end_sign_screen(), *duties.signs);
        const auto other = [&] { return switch_watch_language(language, duties, title, display); };
        watch_record(watch_screen(), display, watched, &end_sign_screen(), watch, watch_game(),
                     play, game_in(language), max_days, other);
    }

    PlayState play;
    Watch watch;
    WatchTitle title;
    WindowDuties duties;
};

}  // namespace

// The run's files are those of the record played first as --headless --keys plays it, so that
// they are the same however much is watched and however the watch ends.
int watch_program(const Options& options) {
    std::optional<WatchedRecord> watched;
    if (const std::optional<Stop> stopped = read_record(options, watched)) return report(*stopped);
    const uint16_t seed = seed_for(options, watched->whole);
    Language language = game_language(options);
    static Screen replay_screen;
    static GameState replay_g;
    Replayed replay{replay_screen, replay_g, {}, {}};
    const bool files = !options.dump_path.empty() || !options.screenshot_path.empty();
    if (files) replay_for_files(watched->whole, seed, language, options.max_days, replay);

    WindowWatch watching(*watched, options.max_days, language, window_signs(options));
    watch_ending = {&options, seed, language, &replay, !files};
    std::string error;
    std::unique_ptr<Display> display =
        open_window_display(options, watching.duties, watch_screen(), error);
    if (!display) return report(stop(1, error));
    watching.run(*display, *watched, language, options.max_days);

    std::vector<Stop> problems;
    if (files)
        problems = write_watch_files(options, seed, replay);
    else
        restorecrtmode();
    watch_ending.files_written = true;
    watch_ending.problems = &problems;
    display.reset();
    return say_farewell(problems, language);
}

std::unique_ptr<Display> watch_in_window(const std::string& path, std::unique_ptr<Display> window,
                                         Language& language, const SignTexts& signs) {
    std::string error;
    const std::optional<WatchedRecord> watched = read_watched_record(path, error);
    if (!watched) {
        // Gone or damaged since the list was read: told, and back to the list.
        tell_in_play(error);
        return window;
    }
    WindowWatch watching(*watched, std::nullopt, language, signs);
    // Nothing of its own to write: the game before wrote its files as it handed the window on.
    watch_ending = {nullptr, 0, language, nullptr, true, nullptr};
    window->go_on_shown({.title = &watching.title, .end_run = end_watch_at_lost_display});
    // The guide tells the watch's keys.
    retell_window(*window, watching.duties);
    watching.run(*window, *watched, language, std::nullopt);
    restorecrtmode();
    if (window->closed() || quit_signal_received()) return nullptr;
    return window;
}
