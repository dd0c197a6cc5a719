// What a game came to, for its record's summary lines and the list of past games: the game's
// date as its clock shows it, the player's wealth and place, the winner's name.
#pragma once

#include "run/key_recorder.h"
#include "run/past_games.h"
#include "state/game_state.h"
#include "state/play_state.h"

GameSummary summary_of(const GameState& g, const PlayState& play);

// The game a recorder summarizes; it must outlive the source made of it.
struct SummarizedGame {
    const GameState* g = nullptr;
    const PlayState* play = nullptr;
};
SummarySource summary_source(const SummarizedGame& game);

// Replays the record headless, in-process, up to where it would go on live (as --continue
// replays it) and summarizes where it ended; none when it never got into play or does not
// replay.
ReplayedSummary replay_summary(const ContinuedRecord& record);
