#include "shell/play_mode.h"

#include <utility>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "host/state_folder.h"
#include "platform/crt.h"
#include "platform/graphics.h"
#include "run/saved_games.h"
#include "shell/language_choice.h"

namespace {

Screen& game_screen() {
    static Screen screen;
    return screen;
}

GameState& game_state() {
    static GameState g;
    return g;
}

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
      signs_(window_signs(options)),
      first_start_(!options.headless && !holds_any_record(state_folder())),
      status_(g_, play_, first_start_ ? signs_.hint : nullptr, &record_, language_) {}

std::optional<Stop> RecordedGame::open() {
    if (options_.headless) {
        display_ = std::make_unique<HeadlessDisplay>();
    } else {
        std::string error;
        // A continued game's window shows itself once the replay is over.
        const WindowDuties duties{.title = &status_,
                                  .hidden = run_.continued.has_value(),
                                  .signs = &signs_,
                                  .first_start = first_start_,
                                  .tell = tell_in_play,
                                  .facts = &facts_};
        display_ = open_window_display(options_, duties, screen_, error);
        if (!display_) {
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
}

int RecordedGame::finish() {
    std::vector<Stop> problems =
        write_run_files(options_, run_.seed, screen_, g_, play_, played_, record_);
    display_.reset();
    return say_farewell(problems, language_);
}

void RecordedGame::leave_display() {
    restorecrtmode();
    display_.reset();
}

int play_program(const Options& options) {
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

    RecordedGame game(options, run);
    if (const std::optional<Stop> stopped = game.open()) return report(*stopped);
    game.play();
    return game.finish();
}
