/*
 * Plays one game from start to end and gathers what it came to. The session is made first and the
 * graphics and generator are set up before the caller's steps run on g and play; the result is
 * then read from both session and play.
 */
#include "run/play_game.h"

#include "platform/crt.h"
#include "platform/graphics.h"

PlayedGame play_in_process(Screen& screen, const SessionOptions& options, uint16_t seed,
                           GameState& g, PlayState& play, const GameSteps& game) {
    Session session(screen, options);
    initgraph(screen);
    random_seed(seed);
    game(g, play);

    PlayedGame played;
    played.passes = session.passes();
    played.days_run = session.days_run();
    // The session's own reason outranks a win: a won game whose session ended for max days reports
    // max days. Esc is what remains when neither applies.
    played.end = session.end_reason() != EndReason::none ? session.end_reason()
                 : play.won()                            ? EndReason::winner
                                                         : EndReason::esc;
    played.replay_unfinished = session.replaying();
    played.script_events_read = session.script_events_read();
    if (played.end == EndReason::language) {
        played.keys_read = session.keys_read();
        played.switch_pass = session.switch_pass();
        played.switch_at_read = session.switch_at_read();
    }
    return played;
}
