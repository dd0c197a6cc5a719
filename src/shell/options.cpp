#include "shell/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

OptionsResult parse_options(int argc, const char* const* argv) {
    OptionsResult result;
    Options& o = result.options;
    CLI::App app{"porssipeli: a real-time stock-market game", "porssipeli"};
    app.set_version_flag("--version", std::string("porssipeli ") + PORSSIPELI_VERSION);
    app.footer("The keys, key scripts and exit statuses: man 6 porssipeli");
    app.add_option("--seed", o.seed, "seed the generator with N (0..65535) instead of the time")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--headless", o.headless,
                 "no window: draw into memory, no pacing, keys from --keys");
    app.add_option("--keys", o.keys_path, "play the key script FILE");
    app.add_option("--record", o.record_path, "write the keys the game reads to FILE");
    app.add_option("--max-days", o.max_days, "end after N whole days")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--dump-state", o.dump_path, "write the game state as JSON to FILE at the end");
#ifdef PORSSIPELI_HAVE_PNG
    // The web build has no PNG writer: its page saves the canvas instead.
    app.add_option("--screenshot", o.screenshot_path, "write the screen as PNG to FILE at the end");
#endif
    app.add_option("--scale", o.scale, "window scale N (whole pixels)")->check(CLI::Range(1, 64));
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        result.exit_status = 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << "porssipeli " << PORSSIPELI_VERSION << "\n";
        result.exit_status = 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "porssipeli: " << e.what() << " (try --help)\n";
        result.exit_status = 2;
    }
    return result;
}
