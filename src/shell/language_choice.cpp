#include "shell/language_choice.h"

#include <string>

#include "game/run_game.h"
#include "host/settings_file.h"
#include "shell/run_end.h"

namespace {

// The page keeps the player's choice itself and hands it on as --lang.
std::optional<Language> chosen(const Options& options) {
#ifdef __EMSCRIPTEN__
    return options.language;
#else
    if (options.language || options.headless) return options.language;
    // The settings file's language; a damaged file is told where the window reads it.
    Settings kept;
    std::string ignored;
    if (read_settings(settings_file(), kept, ignored) != SettingsRead::read) return std::nullopt;
    if (kept.lang == "en") return Language::english;
    if (kept.lang == "fi") return Language::finnish;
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
    // Into the settings file as it stands, the window's way in it kept; a file that is not ours
    // is never written over.
    static bool told = false;
    const std::string path = settings_file();
    Settings settings;
    std::string why;
    const bool kept = !path.empty() &&
                      read_settings(path, settings, why) != SettingsRead::damaged &&
                      (settings.lang = language == Language::english ? "en" : "fi",
                       write_settings(path, settings, why));
    if (kept || told) return;
    told = true;
    tell_in_play("the language chosen is not kept: " + (path.empty() ? "no settings folder" : why));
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
