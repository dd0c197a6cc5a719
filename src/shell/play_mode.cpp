#include "shell/play_mode.h"

#include <cstdlib>
#include <utility>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "host/state_folder.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "run/saved_games.h"
#include "shell/continue_mode.h"
#include "shell/language_choice.h"
#include "shell/summarize.h"
#include "shell/watch_mode.h"
#include "state/calendar.h"

namespace {

Screen& game_screen() {
    static Screen screen;
    return screen;
}

GameState& game_state() {
    static GameState g;
    return g;
}

// The game whose display is open, for its ending at a lost display.
RecordedGame* game_on_display = nullptr;

}  // namespace

uint16_t seed_for(const Options& options, const KeyScript& script) {
    return options.seed  ? *options.seed
           : script.seed ? *script.seed
                         : static_cast<uint16_t>(time_seconds() & 0xFFFF);
}

RecordedGame::RecordedGame(const Options& options, GameToPlay& run)
    : options_(options),
      run_(run),
      screen_(game_screen()),
      g_(game_state()),
      summarized_{&g_, &play_},
      language_(game_language(options)),
      signs_(&window_signs(options)),
      first_start_(!options.headless && !holds_any_record(state_folder())),
      status_(g_, play_, first_start_ ? signs_->hint : nullptr, &record_, language_) {
    // The record is the run's: a game played after another in the same process starts afresh.
    g_ = GameState{};
}

void RecordedGame::offer(std::string facts) {
    offered_ = true;
    offer_facts_ = std::move(facts);
}

void RecordedGame::hand_in_display(std::unique_ptr<Display> display) {
    display_ = std::move(display);
    // A display lost from now on ends this game's run.
    game_on_display = this;
}

bool RecordedGame::offer_taken() const { return display_ && display_->offer_taken(); }

std::unique_ptr<Display> RecordedGame::hand_over_display(std::vector<Stop>& problems) {
    problems = write_run_files(options_, run_.seed, screen_, g_, play_, played_, record_);
    files_written_ = true;
    game_on_display = nullptr;
    return std::move(display_);
}

std::optional<Stop> RecordedGame::open() {
    if (display_ && run_.continued) {
        display_->go_on_with_offer(&status_);
    } else if (display_) {
        // After a watch in this window: the new game shows itself at once, the list over it.
        duties_ = WindowDuties{.title = &status_,
                               .signs = signs_,
                               .game_list = true,
                               .tell = tell_in_play,
                               .end_run = end_at_lost_display,
                               .facts = &facts_};
        display_->go_on_shown({.title = &status_,
                               .end_run = end_at_lost_display,
                               .list = true,
                               .list_at_start = options_.games});
        // The guide is the game's again.
        retell_window(*display_, duties_);
    } else if (options_.headless) {
        display_ = std::make_unique<HeadlessDisplay>();
    } else {
        std::string error;
        // A continued game's window shows itself once the replay is over.
        duties_ = WindowDuties{.title = &status_,
                               .hidden = run_.continued.has_value(),
                               .signs = signs_,
                               .first_start = first_start_,
                               .offer = offered_,
                               .offer_facts = offer_facts_.empty() ? nullptr : offer_facts_.c_str(),
                               .no_saved_game = no_saved_game_,
                               .game_list = true,
                               .list_at_start = options_.games && !run_.continued,
                               .tell = tell_in_play,
                               .end_run = end_at_lost_display,
                               .facts = &facts_};
        game_on_display = this;
        display_ = open_window_display(options_, duties_, screen_, error);
        if (!display_) {
            game_on_display = nullptr;
            release_named_record(run_.named_record);
            return stop(1, error);
        }
    }
    std::string error;
    int exit_status = 0;
    const RecordedRun recorded{
        .headless = options_.headless, .scripted = !options_.keys_path.empty(), .seed = run_.seed};
    record_.tell_loss_by(tell_in_play);
    if (!record_.open(options_.record_path, std::move(run_.named_record), run_.continued, recorded,
                      error, exit_status))
        return stop(exit_status, error);
    record_opened_ = true;
    list_playing(record_.recorder().path());
    if (!record_.warning().empty()) report(stop(0, record_.warning()));
    return std::nullopt;
}

SessionOptions RecordedGame::session_options() {
    // A window's run hands the record's new lines to the file once a second.
    static SystemClock clock;
    SessionOptions options;
    options.display = display_.get();
    options.clock = options_.headless ? nullptr : &clock;
    options.script = run_.continued || !options_.keys_path.empty() ? &run_.script : nullptr;
    options.recorder = record_.recorder().is_open() ? &record_.recorder() : nullptr;
    options.max_days = options_.max_days;
    options.replay = run_.continued.has_value();
    options.resume_pass = run_.continued ? run_.continued->record.resume_pass : 0;
    return options;
}

void RecordedGame::play() {
    // The record's summary lines tell the list of past games what the game came to.
    record_.recorder().summarize_by(summary_source(summarized_));
    played_ = play_in_process(screen_, session_options(), run_.seed, g_, play_, game_in(language_));
    while (played_.end == EndReason::language) switch_language();
}

void RecordedGame::switch_language() {
    language_ = other_language(language_);
    remember_language(language_);
    signs_ = &sign_texts(language_);
    status_.set_language(language_, signs_->hint);
    duties_.signs = signs_;
    retell_window(*display_, duties_);

    // The replay, then what is left of the script the last run read from.
    const KeyScript* was =
        switched_options_.script ? switched_options_.script : session_options().script;
    KeyScript next;
    next.seed = run_.seed;
    next.events = std::move(played_.keys_read);
    const size_t replayed = next.events.size();
    if (was)
        next.events.insert(
            next.events.end(),
            was->events.begin() + static_cast<std::ptrdiff_t>(played_.script_events_read),
            was->events.end());
    switched_ = std::move(next);

    SessionOptions options = session_options();
    options.script = &switched_;
    options.replay = true;
    options.resume_pass = played_.switch_pass;
    options.replay_events = replayed;
    options.live_at_read = played_.switch_at_read;
    switched_options_ = options;
    g_ = GameState{};
    play_ = PlayState{};
    played_ = play_in_process(screen_, switched_options_, run_.seed, g_, play_, game_in(language_));
}

int RecordedGame::finish() {
    problems_ = write_run_files(options_, run_.seed, screen_, g_, play_, played_, record_);
    files_written_ = true;
    display_.reset();
    game_on_display = nullptr;
    return say_farewell(problems_, language_);
}

void RecordedGame::leave_display() {
    restorecrtmode();
    files_written_ = true;
    display_.reset();
    game_on_display = nullptr;
}

void RecordedGame::end_at_lost_display() {
    RecordedGame* game = game_on_display;
    game_on_display = nullptr;
    if (game && !game->files_written_) {
        game->files_written_ = true;
        restorecrtmode();
        std::string error;
        if (!game->record_opened_)
            release_named_record(game->run_.named_record);
        else if (!game->record_.close(
                     {.won = game->play_.won(), .reached_play = game->play_.in_play()}, error))
            game->problems_.push_back(stop(1, error));
    }
    std::vector<Stop> none;
    std::exit(game ? say_farewell(game->problems_, game->language_)
                   : say_farewell(none, Language::finnish));
}

namespace {

// The game offered at the start: its record, and what it came to for the sign. It is not held
// while offered, so that another window may take it up meanwhile; Enter takes it anew.
struct OfferedGame {
    std::string path;
    std::string facts;
};

// What the offered game came to, as the sign shows it: its date, wealth and place.
std::string offer_facts(const GameToContinue& game, const SignTexts& signs) {
    std::optional<GameSummary> summary = parse_summary_fields(game.record.summary);
    if (!summary) summary = replay_summary(game.record).summary;
    if (!summary) return "";
    char date[kDateTextSize];
    write_date(date, summary->date);
    return std::string(date) + "   " + signs.offer_wealth + " " + std::to_string(summary->wealth) +
           "   " + signs.offer_place + " " + std::to_string(summary->place);
}

// The newest game to continue, offered on a plain start in the window: none where the command
// line asks for a run of its own (a script, a seed, a named record, outputs to write).
std::optional<OfferedGame> game_to_offer(const Options& options) {
    if (options.headless || options.games || !window_offers_saved_games() ||
        !options.keys_path.empty() || options.seed || !options.record_path.empty() ||
        options.max_days || !options.dump_path.empty() || !options.screenshot_path.empty())
        return std::nullopt;
    const std::string folder = state_folder();
    if (folder.empty()) return std::nullopt;
    std::string ignored;  // none to offer: the new game starts as ever
    const std::optional<GameToContinue> found = newest_game_to_continue(folder, ignored);
    if (!found) return std::nullopt;
    return OfferedGame{found->path, offer_facts(*found, window_signs(options))};
}

}  // namespace

int play_program(const Options& options, bool no_saved_game) {
    GameToPlay run;
    if (!options.keys_path.empty()) {
        KeyScriptResult read = read_key_script(options.keys_path);
        if (!read.ok) return report(stop(2, read.error));
        run.script = std::move(read.script);
    }
    if (std::string error; !options.record_path.empty() &&
                           !claim_named_record(options.record_path, run.named_record, error))
        return report(stop(2, error));
    run.seed = seed_for(options, run.script);

    const std::optional<OfferedGame> offered =
        no_saved_game ? std::nullopt : game_to_offer(options);
    RecordedGame game(options, run);
    if (offered) game.offer(offered->facts);
    if (no_saved_game) game.tell_no_saved_game();
    return play_and_go_on(options, game, offered ? &offered->path : nullptr);
}

namespace {

// The new game after a watch chosen in F2's list: its title screen in the same window with the
// list over it, as --games --window opens. What the command line asked of the first game (a
// script, a named record, the run's files, a day limit) was that game's.
int play_new_in_window(const Options& options, std::unique_ptr<Display> window) {
    Options fresh = options;
    fresh.keys_path.clear();
    fresh.record_path.clear();
    fresh.dump_path.clear();
    fresh.screenshot_path.clear();
    fresh.max_days.reset();
    fresh.games = true;
    GameToPlay run;
    run.seed = seed_for(fresh, run.script);
    RecordedGame game(fresh, run);
    game.hand_in_display(std::move(window));
    return play_and_go_on(fresh, game, nullptr);
}

}  // namespace

int play_and_go_on(const Options& options, RecordedGame& game, const std::string* offered) {
    if (const std::optional<Stop> stopped = game.open()) return report(*stopped);
    game.play();
    if (!game.offer_taken()) return game.finish();
    // The game chosen in F2's list, else the one offered.
    const std::optional<ListedGame> listed = take_listed_game();
    if (!listed && !offered) return game.finish();
    return go_on_with_taken(options, game, listed ? *listed : ListedGame{*offered});
}

int go_on_with_taken(const Options& options, RecordedGame& game, const ListedGame& taken) {
    std::vector<Stop> problems;
    std::unique_ptr<Display> window = game.hand_over_display(problems);
    for (const Stop& problem : problems) report(problem);
    if (taken.watch) {
        Language language = game.language();
        window = watch_in_window(taken.path, std::move(window), language, game.signs());
        if (!window) {
            std::vector<Stop> none;
            return say_farewell(none, language);
        }
        return play_new_in_window(options, std::move(window));
    }
    GameToPlay saved;
    std::string error;
    saved.continued = take_game_record(taken.path, RecordPlace::state_folder, error);
    // Taken up by another window since, or gone: the window closes with the line why.
    if (!saved.continued) return report(stop(1, error));
    saved.script = saved.continued->record.script;
    saved.seed = seed_for(options, saved.script);
    return play_continued(options, saved, std::move(window));
}
