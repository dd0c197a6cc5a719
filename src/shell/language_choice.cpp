#include "shell/language_choice.h"

#include "game/run_game.h"

Language game_language(const Options& options) {
    return options.language.value_or(Language::finnish);
}

namespace {

void run_game_in_english(GameState& g, PlayState& play) { run_game_in(g, play, Language::english); }

}  // namespace

// Plain functions, not a capturing lambda: the page's build leaves the standard library out of
// its stack unwinding for sleeps, and a lambda's call through std::function would be cut there.
GameSteps game_in(Language language) {
    return language == Language::english ? run_game_in_english : run_game;
}

const SignTexts& window_signs(const Options& options) {
    return sign_texts(options.language.value_or(user_language()));
}
