/*
 * Turns a game's state into a summary, either from a live game or by replaying its record.
 * summary_of does the reading for both: summary_source wraps it in a callback for a game still
 * running, and replay_summary calls it on a private game once the replay has ended.
 */
#include "shell/summarize.h"

#include <memory>

#include "display/headless_display.h"
#include "game/run_game.h"
#include "market/rankings.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "run/play_game.h"
#include "shell/game_date.h"

GameSummary summary_of(const GameState& g, const PlayState& play) {
    GameSummary summary;
    const GameDay shown = day_on_screen(play);
    summary.date = date_of(shown.day, shown.year);
    const WealthFigures wealth = wealth_figures(g);
    summary.wealth = wealth[0];
    // Rows count from 0 and places from 1; index 0 is the player.
    summary.place = investor_rows(wealth)[0] + 1;
    summary.won = play.won();
    // The remainder keeps the index within 0..9 whatever number winner holds.
    if (summary.won)
        summary.winner = g.investor_name[static_cast<size_t>(play.winner) % kInvestors];
    return summary;
}

SummarySource summary_source(const SummarizedGame& game) {
    // The lambda captures nothing; the game reaches it through the context pointer. Each call
    // reads the state as it is then, and both pointers in it must be set by that time.
    return {&game, [](const void* context, GameSummary& out) {
                const auto* summarized = static_cast<const SummarizedGame*>(context);
                out = summary_of(*summarized->g, *summarized->play);
            }};
}

ReplayedSummary replay_summary(const ContinuedRecord& record) {
    ReplayedSummary replayed;
    // Without a seed the game cannot be played again the same way.
    if (!record.ok || !record.script.seed) return replayed;
    const auto screen = std::make_unique<Screen>();
    const auto g = std::make_unique<GameState>();
    PlayState play;
    HeadlessDisplay display;
    SessionOptions options;
    options.display = &display;
    options.script = &record.script;
    options.replay = true;
    options.resume_pass = record.resume_pass;
    const PlayedGame played =
        play_in_process(*screen, options, *record.script.seed, *g, play, run_game);
    restorecrtmode();
    replayed.interrupted = played.end == EndReason::closed;
    // A key the game never read: the record is not this game's.
    if (played.script_events_read == record.script.events.size() && play.in_play())
        replayed.summary = summary_of(*g, play);
    return replayed;
}
