#include "shell/continue_mode.h"

#include <optional>
#include <string>
#include <utility>

#include "run/continue_game.h"
#include "run/past_games.h"
#include "run/saved_games.h"
#include "shell/game_date.h"
#include "shell/path_checks.h"
#include "shell/play_mode.h"
#include "state/calendar.h"

namespace {

// The record to continue: game N of the list, or the one --continue names or finds. Empty when
// it is there; none_kept set when the state folder holds no game to continue.
std::optional<Stop> find_record(const Options& options, GameToPlay& run, bool& none_kept) {
    std::string error;
    none_kept = false;
    run.continued = options.game ? take_past_game(*options.game, error)
                                 : find_game_to_continue(*options.continue_path, error, &none_kept);
    if (!run.continued) return stop(2, error);
    if (!run.continued->notice.empty()) tell_in_play(run.continued->notice);
    // The record, now found, must be no output of the run.
    if (const std::string problem = check_paths(options, run.continued->path); !problem.empty())
        return stop(2, problem);
    run.script = run.continued->record.script;
    return std::nullopt;
}

// A continued game whose replay never went live (unless a signal or --max-days ended it):
// nothing was shown, and the record is left as it was. Its refusal ends the run with status 2;
// empty when play went live.
std::optional<Stop> refuse_unfinished_replay(const GameToContinue& continued, RecordedGame& game) {
    const PlayedGame& played = game.played();
    if (!played.replay_unfinished || played.end == EndReason::closed ||
        played.end == EndReason::max_days)
        return std::nullopt;
    game.leave_display();
    // A won game's date as its screen shows it.
    const PlayState& play = game.state();
    const GameDay shown = day_on_screen(play);
    char date[kDateTextSize];
    write_date(date, date_of(shown.day, shown.year));
    const ReplayEnd end{played.script_events_read, play.won(), play.in_play(), date};
    std::string ignored;
    // Nothing was written to it.
    game.record().close({.won = false, .reached_play = true}, ignored);
    if (end.won && continued.in_state_folder) finish_game_record(continued.path);
    return stop(2, replay_refusal(continued.record, continued.path, end));
}

}  // namespace

int continue_program(const Options& options) {
    GameToPlay run;
    bool none_kept = false;
    if (const std::optional<Stop> stopped = find_record(options, run, none_kept)) {
        // --continue --window, for a player from a menu: with nothing to go on with, a new game
        // begins as a plain start does, and its title screen says so. A game held by another
        // window or a damaged record is told as ever.
        if (!none_kept || !options.window) return report(*stopped);
        Options plain = options;
        plain.continue_path.reset();
        plain.window = false;
        return play_program(plain, true);
    }
    run.seed = seed_for(options, run.script);
    return play_continued(options, run, nullptr);
}

int play_continued(const Options& options, GameToPlay& run, std::unique_ptr<Display> window) {
    RecordedGame game(options, run);
    if (window) game.hand_in_display(std::move(window));
    if (const std::optional<Stop> stopped = game.open()) return report(*stopped);
    game.play();
    // Another kept game chosen in F2's list: this one is saved and that one goes on here.
    if (game.offer_taken())
        if (const std::optional<ListedGame> listed = take_listed_game())
            return go_on_with_taken(options, game, *listed);
    if (const std::optional<Stop> refused = refuse_unfinished_replay(*run.continued, game))
        return report(*refused);
    return game.finish();
}
