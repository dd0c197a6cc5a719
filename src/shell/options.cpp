#include "shell/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "shell/help.h"

OptionsResult parse_options(int argc, const char* const* argv) {
    OptionsResult result;
    Options& o = result.options;
    // The words of each option are in the help text (shell/help.cpp), written for people.
    CLI::App app{"porssipeli", "porssipeli"};
    app.set_version_flag("--version", std::string("porssipeli ") + PORSSIPELI_VERSION);
    app.add_option("--seed", o.seed)->check(CLI::Range(0, 65535));
    app.add_flag("--headless", o.headless);
    app.add_option("--keys", o.keys_path);
    app.add_option("--record", o.record_path);
    std::string continue_path;
    CLI::Option* continue_option = app.add_option("--continue", continue_path)->expected(0, 1);
    app.add_option("--max-days", o.max_days)->check(CLI::NonNegativeNumber);
    app.add_option("--dump-state", o.dump_path);
#ifdef PORSSIPELI_HAVE_PNG
    // The web build has no PNG writer: its page saves the canvas instead.
    app.add_option("--screenshot", o.screenshot_path);
#endif
    app.add_option("--scale", o.scale)->check(CLI::Range(1, 64));
    app.add_flag("--fullscreen", o.fullscreen);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        print_help(stdout);
        result.exit_status = 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << "porssipeli " << PORSSIPELI_VERSION << "\n";
        result.exit_status = 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "porssipeli: " << e.what() << " (try --help)\n";
        result.exit_status = 2;
    }
    if (!result.exit_status && continue_option->count() > 0) {
        // The record holds the seed and the keys; a second record of the same game would split it.
        if (o.seed || !o.keys_path.empty() || !o.record_path.empty()) {
            std::cerr << "porssipeli: --continue takes the seed and the keys from its record and "
                         "goes on in it: not with --seed, --keys or --record (try --help)\n";
            result.exit_status = 2;
        }
        o.continue_path = continue_path;
    }
    return result;
}
