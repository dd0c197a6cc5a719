// The language of a run: the game's own text in the language chosen on the command line
// (Finnish when none was), the window's words in that language or else the user's.
#pragma once

#include "run/play_game.h"
#include "shell/guide_text.h"
#include "shell/options.h"
#include "state/language.h"

// The command line's --lang, else (in a window's run, never a --headless one) the language the
// player last chose with F9, else Finnish.
Language game_language(const Options& options);

// Keeps F9's choice for the next start; a choice that cannot be kept is told on stderr once.
void remember_language(Language language);

// The game's steps, writing its text in that language.
GameSteps game_in(Language language);

// The window's own words: the language chosen (on the command line or with F9), else the user's.
const SignTexts& window_signs(const Options& options);
