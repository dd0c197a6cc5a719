#include "shell/language_choice.h"

#include <string>

#include "game/run_game.h"
#include "host/language_file.h"
#include "shell/run_end.h"

namespace {

// The page keeps the player's choice itself and hands it on as --lang.
std::optional<Language> chosen(const Options& options) {
#ifdef __EMSCRIPTEN__
    return options.language;
#else
    if (options.language || options.headless) return options.language;
    const std::optional<std::string> kept = read_kept_language(config_folder());
    if (kept == "en") return Language::english;
    if (kept == "fi") return Language::finnish;
    return std::nullopt;
#endif
}

}  // namespace

Language game_language(const Options& options) {
    return chosen(options).value_or(Language::finnish);
}

void remember_language(Language language) {
#ifdef __EMSCRIPTEN__
    (void)language;
#else
    static bool told = false;
    std::string why;
    if (keep_language(config_folder(), language == Language::english ? "en" : "fi", why) || told)
        return;
    told = true;
    tell_in_play("the language chosen is not kept: " + why);
#endif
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
    return sign_texts(chosen(options).value_or(user_language()));
}
