/*
 * Replays the record in a loop, one turn for each restart the watch asks for, and holds at the end
 * when a run finishes by itself.
 */
#include "run/watch_record.h"

#include "platform/runner.h"

void watch_record(Screen& screen, Display& display, const WatchedRecord& record,
                  const Screen* end_sign, Watch& watch, GameState& g, PlayState& play,
                  const GameSteps& game, std::optional<uint64_t> max_days,
                  const std::function<GameSteps()>& other_language) {
    GameSteps steps = game;
    SessionOptions options;
    options.max_days = max_days;
    options.display = &display;
    options.script = &record.shown;
    options.watch = &watch;
    options.end_sign = end_sign;
    for (;;) {
        // Every run starts from fresh state and the same seed, or the recorded keys would meet
        // another game.
        g = GameState{};
        play = PlayState{};
        watch.restarted();
        const PlayedGame played = play_in_process(screen, options, record.seed, g, play, steps);
        if (!watch.ends_game() && !display.closed() && !quit_signal_received()) {
            KeyQueue keys;
            hold_at_end(watch, display, screen, keys, end_sign, played.days_run);
        }
        // Stands after the hold, which can itself ask for the switch.
        if (watch.language_due()) {
            watch.language_switched();
            if (other_language) steps = other_language();
        }
        if (!watch.restart_due()) return;
    }
}
