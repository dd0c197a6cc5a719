#include "shell/options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

#include "host/quoting.h"
#include "shell/help.h"

namespace {

// A whole number within lowest..highest, written in decimal digits as in key scripts (so "010"
// is ten, and "0x10" is no number). The error speaks of the option by name and says what it takes:
// low_rule below lowest (or for a sign), high_rule above highest.
template <typename T>
std::string read_number(const std::string& option, const std::string& text, T lowest, T highest,
                        const std::string& low_rule, const std::string& high_rule, T& value) {
    const bool negative = text.size() > 1 && text[0] == '-';
    const std::string_view digits = negative ? std::string_view(text).substr(1) : text;
    bool all_digits = !digits.empty();
    for (const char c : digits) all_digits = all_digits && c >= '0' && c <= '9';
    if (!all_digits) return option + ": " + quote_token(text) + " is not a number";
    const std::string not_this = ", not " + quote_token(text);
    if (negative) return option + " must be " + low_rule + not_this;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > highest)
        return option + " must be " + high_rule + not_this;
    if (value < lowest) return option + " must be " + low_rule + not_this;
    return "";
}

struct ValueOption {
    const char* name;
    std::string value{};
    CLI::Option* option = nullptr;  // null when this build has no such option

    size_t given() const { return option ? option->count() : 0; }
};

struct Flag {
    const char* name;
    bool value = false;
    CLI::Option* option = nullptr;
};

}  // namespace

OptionsResult parse_options(int argc, const char* const* argv) {
    OptionsResult result;
    Options& o = result.options;
    // The words of each option are in the help text (shell/help.cpp), written for people.
    CLI::App app{"porssipeli", "porssipeli"};
    app.set_version_flag("--version", std::string("porssipeli ") + PORSSIPELI_VERSION);
    // Unknown arguments are kept, so that the error can name the first of them.
    app.allow_extras(true);
    enum { seed, keys, record, max_days, dump, screenshot, scale, value_count };
    std::array<ValueOption, value_count> values = {{{"--seed"},
                                                    {"--keys"},
                                                    {"--record"},
                                                    {"--max-days"},
                                                    {"--dump-state"},
                                                    {"--screenshot"},
                                                    {"--scale"}}};
    std::array<Flag, 2> flags = {{{"--headless"}, {"--fullscreen"}}};
    for (ValueOption& v : values) {
#ifndef PORSSIPELI_HAVE_PNG
        // The web build has no PNG writer: its page saves the canvas instead.
        if (&v == &values[screenshot]) continue;
#endif
        v.option =
            app.add_option(v.name, v.value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    for (Flag& f : flags) f.option = app.add_flag(f.name, f.value);
    // --continue takes its file name or nothing (the last unfinished game).
    std::string continue_path;
    CLI::Option* continue_option = app.add_option("--continue", continue_path)
                                       ->expected(0, 1)
                                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // The line of a usage error; any outside text in it is already escaped.
    const auto usage_error = [&](const std::string& line) {
        result.exit_status = 2;
        result.message = "porssipeli: " + line + " (try --help)";
        return result;
    };
    // A flag takes no value ("--headless=1" is refused rather than read as true or false).
    for (int i = 1; i < argc; ++i) {
        for (const Flag& f : flags) {
            const std::string given = argv[i];
            if (given.rfind(std::string(f.name) + "=", 0) == 0)
                return usage_error(std::string(f.name) + " takes no value");
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = help_text();
        result.exit_status = 0;
        return result;
    } catch (const CLI::CallForVersion&) {
        result.message = std::string("porssipeli ") + PORSSIPELI_VERSION + "\n";
        result.exit_status = 0;
        return result;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--seed: 1 required TEXT missing": the option given without its value.
        const std::string what = e.what();
        for (const ValueOption& v : values)
            if (what.rfind(std::string(v.name) + ":", 0) == 0)
                return usage_error(std::string(v.name) + " needs a value");
        return usage_error(printable(what, 80));
    } catch (const CLI::ParseError& e) {
        return usage_error(printable(e.what(), 80));
    }

    // "--keys --seed 3": the value left out, the next option taken in its place.
    for (const ValueOption& v : values) {
        if (v.given() == 0) continue;
        bool an_option = v.value == "--help" || v.value == "--version" || v.value == "--continue";
        for (const ValueOption& w : values) an_option = an_option || v.value == w.name;
        for (const Flag& f : flags) an_option = an_option || v.value == f.name;
        if (an_option) return usage_error(std::string(v.name) + " needs a value");
    }
    for (const Flag& f : flags)
        if (f.option->count() > 1) return usage_error(std::string(f.name) + " is given twice");

    if (!app.remaining().empty()) {
        const std::string first = app.remaining().front();
        if (first.size() > 1 && first[0] == '-')
            return usage_error("unknown option " + quote_token(first));
        return usage_error("unexpected argument " + quote_token(first));
    }
    for (const ValueOption& v : values)
        if (v.given() > 1) return usage_error(std::string(v.name) + " is given twice");
    for (const int path : {keys, record, dump, screenshot}) {
        const ValueOption& v = values[static_cast<size_t>(path)];
        if (v.given() == 1 && v.value.empty())
            return usage_error(std::string(v.name) + " needs a file name");
    }
    o.keys_path = values[keys].value;
    o.record_path = values[record].value;
    o.dump_path = values[dump].value;
    o.screenshot_path = values[screenshot].value;
    o.headless = flags[0].value;
    o.fullscreen = flags[1].value;

    std::string error;
    if (values[seed].given() == 1) {
        uint16_t n = 0;
        error = read_number<uint16_t>("--seed", values[seed].value, 0, 65535, "0..65535",
                                      "0..65535", n);
        o.seed = n;
    }
    if (error.empty() && values[max_days].given() == 1) {
        uint64_t n = 0;
        const uint64_t most = std::numeric_limits<uint64_t>::max();
        error = read_number<uint64_t>("--max-days", values[max_days].value, 0, most, "0 or more",
                                      "at most " + std::to_string(most), n);
        o.max_days = n;
    }
    if (error.empty() && values[scale].given() == 1) {
        int n = 0;
        error = read_number<int>("--scale", values[scale].value, 1, 64, "1..64", "1..64", n);
        o.scale = n;
    }
    if (!error.empty()) return usage_error(error);
    if (continue_option->count() > 1) return usage_error("--continue is given twice");
    if (continue_option->count() == 1) {
        // The record holds the seed and the keys; a second record of the same game would split it.
        if (o.seed || !o.keys_path.empty() || !o.record_path.empty())
            return usage_error(
                "--continue takes the seed and the keys from its record and goes on in it: not "
                "with --seed, --keys or --record");
        o.continue_path = continue_path;
    }
    return result;
}
