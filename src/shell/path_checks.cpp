/*
 * Gathers the files a run names, looks for two that are the same file, then asks whether the key
 * record can be written and whether the outputs written at the end have a folder. The first
 * problem found is returned at once, so one line is reported even when several things are wrong.
 */
#include "shell/path_checks.h"

#include <utility>
#include <vector>

#include "host/paths.h"
#include "host/quoting.h"

std::string check_paths(const Options& o, const std::string& continued) {
    // The continued path may come from an option or from the list of games, so the message names
    // it by how it was asked for.
    const char* const continued_name = o.watch_path ? "the game to watch"
                                       : o.continue_path && !o.continue_path->empty()
                                           ? "--continue"
                                           : "the game to continue";
    // Stands in when --watch is absent, so that the table holds no null pointer; being empty, it
    // is dropped below like any file not asked for.
    static const std::string none;
    std::vector<std::pair<const char*, const std::string*>> files;
    for (const auto& [name, path] : {std::pair{continued_name, &continued},
                                     {"--watch", o.watch_path ? &*o.watch_path : &none},
                                     {"--keys", &o.keys_path},
                                     {"--record", &o.record_path},
                                     {"--dump-state", &o.dump_path},
                                     {"--screenshot", &o.screenshot_path}}) {
        if (!path->empty()) files.emplace_back(name, path);
    }
    // Each pair is compared once, inputs and outputs alike, so two inputs naming one file are
    // refused too. The message names them in the table's order, --keys before --record.
    for (size_t i = 0; i < files.size(); ++i) {
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (same_file(*files[i].second, *files[j].second))
                return std::string(files[i].first) + " and " + files[j].first +
                       " name the same file " + printable(*files[j].second);
        }
    }
    if (!o.record_path.empty()) {
        const std::string why = write_problem(o.record_path);
        if (!why.empty())
            return "cannot write the key record " + printable(o.record_path) + ": " + why;
    }
    // The outputs written at the end: a folder that is not there is told now, before the play;
    // what only the write can find (a full or read-only file system) is told at the end.
    for (const auto& [what, path] :
         {std::pair{"the state dump", &o.dump_path}, {"the screenshot", &o.screenshot_path}}) {
        const std::string why = folder_problem(*path);
        if (!why.empty())
            return std::string("cannot write ") + what + " " + printable(*path) + ": " + why;
    }
    return "";
}
