// The language of a run: the game's own text in the language chosen on the command line
// (Finnish when none was), the window's words in that language or else the user's.
#pragma once

#include "run/play_game.h"
#include "shell/guide_text.h"
#include "shell/options.h"
#include "state/language.h"

Language game_language(const Options& options);

// The game's steps, writing its text in that language.
GameSteps game_in(Language language);

// The window's own words: the language chosen, else the user's.
const SignTexts& window_signs(const Options& options);
