// Fuzzing the option parser: the input is the argument list, split at NUL bytes. Whatever it
// holds, the parser ends in a set of options within their ranges, or in help, or in one usage
// error of plain text with exit status 2; never a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/options.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size && args.size() < 24; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> argv = {"porssipeli"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    const OptionsResult r = parse_options(static_cast<int>(argv.size()), argv.data());
    if (!r.exit_status) {
        const Options& o = r.options;
        require(!o.scale || (*o.scale >= 1 && *o.scale <= 64));
        for (const std::string* path :
             {&o.keys_path, &o.record_path, &o.dump_path, &o.screenshot_path})
            require(path->find('\0') == std::string::npos);
        require(!o.watch_path || o.watch_path->find('\0') == std::string::npos);
        // The record to continue is never named by an option ("--continue=--seed" is refused).
        if (o.continue_path && !o.continue_path->empty())
            for (const char* name : {"--seed", "--keys", "--record", "--continue", "--help"})
                require(*o.continue_path != name);
        // A watch is never headless, seeded, scripted, recorded or continued.
        if (o.watch_path)
            require(!o.headless && !o.seed && o.keys_path.empty() && o.record_path.empty() &&
                    !o.continue_path && !o.max_days);
        // --games plays nothing and takes nothing but --remove; --game names a game to continue.
        if (o.games)
            require(!o.seed && !o.headless && o.keys_path.empty() && o.record_path.empty() &&
                    !o.continue_path && !o.game && !o.max_days && o.dump_path.empty() &&
                    o.screenshot_path.empty() && !o.scale && !o.fullscreen);
        require(!o.remove_game || o.games);
        require(!o.game || (o.continue_path && o.continue_path->empty()));
        return 0;
    }
    require(*r.exit_status == 0 || *r.exit_status == 2);
    require(!r.message.empty());
    if (*r.exit_status == 2) {
        require(r.message.rfind("porssipeli: ", 0) == 0);
        require(r.message.size() < 600);
        for (const char c : r.message) require(c >= 0x20 && c <= 0x7E);
    }
    return 0;
}
