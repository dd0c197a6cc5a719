/*
 * Times the program's --games listing from outside, as a shell command run against state folders
 * made up for the purpose. Two folders of 100 records are written under one temporary root, one
 * with summaries and one without, and the second is listed twice so that the later run finds the
 * cache filled by the earlier. The root is removed before the results are judged.
 */
#include "games_figures.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// An hour of play at the start speed: a mark and a summary a second, a key now and then.
std::string hour_of_play(int seed) {
    // The two keys at pass 0 leave the title and help screens.
    std::string text = "seed " + std::to_string(seed) + "\n0 space\n0 space\n";
    for (int second = 0; second < 3600; ++second) {
        const long pass = 3450L * second;
        if (second % 7 == 0) text += std::to_string(pass + 5) + (second % 2 ? " up\n" : " right\n");
        text += "# at " + std::to_string(pass + 3449) + "\n";
        // The date moves a day a second in months of 30 days: second 0 gives 1.1.2000 and second
        // 3599 gives 30.12.2000.
        text += "# summary date=" + std::to_string(second % 30 + 1) + "." +
                std::to_string(second / 30 % 12 + 1) +
                ".2000 wealth=" + std::to_string(100000 + second) +
                " place=" + std::to_string(second % 10 + 1) + "\n";
    }
    return text;
}

// A game closed on its second day, as records were before they had summaries.
std::string short_game(int seed) {
    // At 3450 passes a day the second day starts at pass 3450, so the Esc at 5300 falls within it.
    return "seed " + std::to_string(seed) +
           "\n0 space\n0 space\n# at 0\n40 down\n300 right\n# at 3450\n5300 esc\n# at 5300\n";
}

double listing_ms(const std::string& binary, const std::string& home) {
    const std::string command = "XDG_STATE_HOME='" + home + "' '" + binary + "' --games >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A failed run becomes -1, so its time is not mistaken for a figure.
    return status == 0 ? ms : -1;
}

std::string make_folder(const std::string& home, bool summed) {
    const std::string folder = home + "/porssipeli";
    std::filesystem::create_directories(folder);
    // create_directories leaves the modes to the umask, so both folders are set to owner-only
    // here.
    chmod(home.c_str(), 0700);
    chmod(folder.c_str(), 0700);
    for (int i = 0; i < 100; ++i) {
        char name[64];
        // Day and minute repeat together only after 420 records, so the 100 names are distinct:
        // records 0 and 28 share day 01 but differ in the minute.
        std::snprintf(name, sizeof name, "/game-2026-01-%02d_10-%02d-00.keys", i % 28 + 1, i % 60);
        std::ofstream(folder + name) << (summed ? hour_of_play(i) : short_game(i));
    }
    return folder;
}

}  // namespace

GamesFigures measure_games(const std::string& binary) {
    GamesFigures figures;
    char pattern[] = "/tmp/porssipeli-bench-games-XXXXXX";
    // mkdtemp writes the real name into the array, which is why it is not a constant string.
    if (!mkdtemp(pattern)) {
        figures.missing = "no temporary folder";
        return figures;
    }
    const std::string root = pattern;
    std::fprintf(stderr, "bench: the list of 100 past games, a few seconds\n");
    make_folder(root + "/summed", true);
    make_folder(root + "/unsummed", false);
    figures.summed_ms = listing_ms(binary, root + "/summed");
    // Must come before the cached listing and after no other on this folder, or it would not
    // measure the replays.
    figures.first_unsummed_ms = listing_ms(binary, root + "/unsummed");
    figures.cached_unsummed_ms = listing_ms(binary, root + "/unsummed");
    std::filesystem::remove_all(root);
    if (figures.summed_ms < 0 || figures.first_unsummed_ms < 0 || figures.cached_unsummed_ms < 0)
        figures.missing = "the program's --games failed";
    return figures;
}
