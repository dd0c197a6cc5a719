#include "shell/language_choice.h"

#include "game/run_game.h"

Language game_language(const Options& options) {
    return options.language.value_or(Language::finnish);
}

GameSteps game_in(Language language) {
    return [language](GameState& g, PlayState& play) { run_game_in(g, play, language); };
}

const SignTexts& window_signs(const Options& options) {
    return sign_texts(options.language.value_or(user_language()));
}
