// The command line: reproducible play, tests, replays and continuing a game. None of it changes
// the game when absent. Numbers are decimal digits only, as in key scripts; file names must not
// be empty; no option may be given twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/language.h"

struct Options {
    std::optional<uint16_t> seed;
    bool headless = false;
    std::string keys_path;
    std::string record_path;
    // --continue: the record to go on with; empty for the last unfinished game (or game N).
    std::optional<std::string> continue_path;
    // --watch: the record to watch; empty for game N.
    std::optional<std::string> watch_path;
    // --game N: game N of the state folder's list, for --continue or --watch.
    std::optional<uint64_t> game;
    // --games: the state folder's games listed; with --remove N, game N removed instead.
    bool games = false;
    std::optional<uint64_t> remove_game;
    bool yes = false;  // --yes: --remove asks nothing, even on a terminal
    // --window (with --games): the window opens on the list of kept games, to go on with one.
    bool window = false;
    std::optional<uint64_t> max_days;
    std::string dump_path;
    std::string screenshot_path;
    std::optional<int> scale;
    bool sharp_fill = false;  // --scale fill: the picture fills the window, sharp at its edges
    bool fullscreen = false;
    // --lang fi|en: the language of the game's own text, and of the window's words; none given,
    // the game is Finnish and the window's words follow the locale.
    std::optional<Language> language;
};

struct OptionsResult {
    Options options;
    // Set when the program must end now: 0 after --help or --version (message is for stdout),
    // 2 after a usage error (message is its one line for stderr, without the line end).
    std::optional<int> exit_status;
    std::string message;
};

// Parses the arguments; prints nothing.
OptionsResult parse_options(int argc, const char* const* argv);
