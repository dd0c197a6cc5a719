#include "shell/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "host/quoting.h"
#include "shell/help.h"

namespace {

// The top of a range that has none: "0 or more".
constexpr uint64_t kEndless = std::numeric_limits<uint64_t>::max();

// A whole-number option: its range, and how a number in it is stored; and a word it may take in
// place of a number, with the flag that word sets (none: numbers only).
struct Number {
    uint64_t lowest;
    uint64_t highest;
    void (*store)(Options&, uint64_t);
    std::string_view word = {};
    bool Options::*word_flag = nullptr;
};

template <auto field, uint64_t lowest, uint64_t highest>
constexpr Number number(std::string_view word = {}, bool Options::*word_flag = nullptr) {
    using T = typename std::remove_reference_t<decltype(Options{}.*field)>::value_type;
    static_assert(lowest <= highest && highest <= std::numeric_limits<T>::max());
    return {lowest, highest, [](Options& o, uint64_t n) { o.*field = static_cast<T>(n); }, word,
            word_flag};
}

// An option that takes one of a few words: what the words are, for the error, and how a word is
// stored (false for a word that is none of them).
struct Choice {
    std::string_view words;
    bool (*store)(Options&, std::string_view);
};

constexpr Choice kLanguages{"fi or en", [](Options& o, std::string_view word) {
                                if (word != "fi" && word != "en") return false;
                                o.language = word == "en" ? Language::english : Language::finnish;
                                return true;
                            }};

// Where an option's value goes, which also says what it takes: a flag (bool) nothing, a file name
// (string), a number or a word one value, and an optional file name (optional string) a value or
// none.
using Field = std::variant<bool Options::*, std::string Options::*,
                           std::optional<std::string> Options::*, Number, Choice>;

struct Row {
    std::string_view name;
    Field field;
};

// The options, in the order of the help; when several are wrong, each kind of fault is told for
// the first of them in this order. (--help and --version end the run and are no row.)
const std::array kRows = {
    Row{"--seed", number<&Options::seed, 0, 65535>()},
    Row{"--headless", &Options::headless},
    Row{"--keys", &Options::keys_path},
    Row{"--record", &Options::record_path},
    Row{"--continue", &Options::continue_path},
    Row{"--game", number<&Options::game, 1, kEndless>()},
    Row{"--games", &Options::games},
    Row{"--remove", number<&Options::remove_game, 1, kEndless>()},
    Row{"--yes", &Options::yes},
    Row{"--window", &Options::window},
    Row{"--watch", &Options::watch_path},
    Row{"--max-days", number<&Options::max_days, 0, kEndless>()},
    Row{"--lang", kLanguages},
    Row{"--dump-state", &Options::dump_path},
#ifdef PORSSIPELI_HAVE_PNG
    // The web build has no PNG writer: its page saves the canvas instead.
    Row{"--screenshot", &Options::screenshot_path},
#endif
    Row{"--scale", number<&Options::scale, 1, 64>("fill", &Options::sharp_fill)},
    Row{"--fullscreen", &Options::fullscreen},
};

enum class Takes { nothing, value, optional_value };

Takes takes(const Row& row) {
    if (std::holds_alternative<bool Options::*>(row.field)) return Takes::nothing;
    if (std::holds_alternative<std::optional<std::string> Options::*>(row.field))
        return Takes::optional_value;
    return Takes::value;
}

bool is_file_name(const Row& row) {
    return std::holds_alternative<std::string Options::*>(row.field) ||
           std::holds_alternative<std::optional<std::string> Options::*>(row.field);
}

const Row* find_row(std::string_view name) {
    for (const Row& row : kRows)
        if (row.name == name) return &row;
    return nullptr;
}

// A word that names an option, and so is never an option's value: in every build the same
// words, so that "--keys --screenshot" reads alike where there is no --screenshot.
bool is_option_name(std::string_view word) {
#ifndef PORSSIPELI_HAVE_PNG
    if (word == "--screenshot") return true;
#endif
    return word == "--help" || word == "--version" || find_row(word) != nullptr;
}

// How an argument reads: "--" (the end of the options), a long option ("--name" or
// "--name=value"), a short one ("-h"), or anything else: a value, or a word that is no option.
// An option's name starts with neither a dash, '!', a space nor a line end, and a dash with a
// digit is a negative number.
enum class Word { end_of_options, long_option, short_option, other };

Word word_kind(std::string_view word) {
    const auto starts_name = [](char c) { return c != '-' && c != '!' && c != ' ' && c != '\n'; };
    if (word == "--") return Word::end_of_options;
    if (word.size() > 2 && word.substr(0, 2) == "--" && starts_name(word[2]))
        return Word::long_option;
    if (word.size() > 1 && word[0] == '-' && starts_name(word[1]) &&
        (word[1] < '0' || word[1] > '9'))
        return Word::short_option;
    return Word::other;
}

// A whole number within the row's range, written in decimal digits as in key scripts (so "010"
// is ten, and "0x10" is no number). The error speaks of the option by name and says what it takes.
std::string read_number(std::string_view option, std::string_view text, const Number& range,
                        uint64_t& value) {
    const std::string name(option);
    const bool negative = text.size() > 1 && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    bool all_digits = !digits.empty();
    for (const char c : digits) all_digits = all_digits && c >= '0' && c <= '9';
    // "--scale: 'x' is neither a number nor fill"
    if (!all_digits)
        return name + ": " + quote_token(text) +
               (range.word.empty() ? " is not a number"
                                   : " is neither a number nor " + std::string(range.word));
    // "0..65535" where the range has an end; "0 or more" and "at most N" where it has none; the
    // word beside the range where there is one.
    const std::string span = std::to_string(range.lowest) + ".." + std::to_string(range.highest) +
                             (range.word.empty() ? "" : " or " + std::string(range.word));
    const bool endless = range.highest == kEndless;
    const std::string not_this = ", not " + quote_token(text);
    const std::string at_least = endless ? std::to_string(range.lowest) + " or more" : span;
    if (negative) return name + " must be " + at_least + not_this;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > range.highest)
        return name + " must be " + (endless ? "at most " + std::to_string(range.highest) : span) +
               not_this;
    if (value < range.lowest) return name + " must be " + at_least + not_this;
    return "";
}

// What the command line gave of one row: how often, and its last value.
struct Given {
    int count = 0;
    bool has_value = false;
    std::string_view value;
};

// The words of a command line, sorted to the rows.
struct Scan {
    std::array<Given, kRows.size()> given{};
    bool help = false;
    bool version = false;
    std::optional<std::string_view> stray;  // the first word that is no option of ours
    const Row* missing_value = nullptr;     // an option that ends the line without its value
};

// Reads a row's value from word i (after its "=") or from the words after it, moving i past them.
void take_value(const Row& row, int argc, const char* const* argv, int& i, Given& g, Scan& scan) {
    const std::string_view word = argv[i];
    const size_t equals = word.find('=');
    const std::string_view attached =
        equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
    const bool more = i + 1 < argc;
    switch (takes(row)) {
        case Takes::nothing: return;
        case Takes::value:
            // The value follows the "=" or is the next word, whatever it is; "--seed=" is
            // "--seed".
            g.has_value = !attached.empty() || more;
            if (!attached.empty())
                g.value = attached;
            else if (more)
                g.value = argv[++i];
            else
                scan.missing_value = &row;
            return;
        case Takes::optional_value:
            // The value follows the "=" (which promises one, even empty), or it is the next word
            // unless that looks like an option; a "--" after it ends it.
            g.has_value = equals != std::string_view::npos;
            g.value = attached;
            if (!attached.empty()) return;
            if (more && word_kind(argv[i + 1]) == Word::other) {
                g.has_value = true;
                g.value = argv[++i];
            }
            if (i + 1 < argc && word_kind(argv[i + 1]) == Word::end_of_options) ++i;
            return;
    }
}

// Sorts the words to the rows, up to an option that misses its value at the end.
Scan scan_words(int argc, const char* const* argv) {
    Scan scan;
    bool options_ended = false;
    for (int i = 1; i < argc && !scan.missing_value; ++i) {
        const std::string_view word = argv[i];
        const Word kind = options_ended ? Word::other : word_kind(word);
        options_ended = options_ended || kind == Word::end_of_options;
        const std::string_view name = word.substr(0, word.find('='));
        const Row* row = kind == Word::long_option ? find_row(name) : nullptr;
        if (kind == Word::short_option && word[1] == 'h') {
            // -h is the only short option, so a word that begins with it (-hx) asks for help.
            scan.help = true;
        } else if (kind == Word::long_option && name == "--help") {
            scan.help = true;
        } else if (kind == Word::long_option && name == "--version") {
            scan.version = true;
        } else if (row) {
            Given& g = scan.given[static_cast<size_t>(row - kRows.data())];
            ++g.count;
            take_value(*row, argc, argv, i, g, scan);
        } else if (!scan.stray) {
            scan.stray = word;
        }
    }
    return scan;
}

std::string name_of(const Row& row) { return std::string(row.name); }

// A flag takes no value ("--headless=1" is refused rather than read as true or false), and that
// is told first, wherever the word stands. The first such flag; none when there is none.
const Row* flag_with_value(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        for (const Row& row : kRows)
            if (takes(row) == Takes::nothing && word.size() > row.name.size() &&
                word.substr(0, row.name.size()) == row.name && word[row.name.size()] == '=')
                return &row;
    }
    return nullptr;
}

// The first row of this kind given more than once.
const Row* given_twice(const Scan& scan, Takes kind) {
    for (size_t r = 0; r < kRows.size(); ++r)
        if (takes(kRows[r]) == kind && scan.given[r].count > 1) return &kRows[r];
    return nullptr;
}

// The first option given that is none of allowed; none when there is none.
const Row* given_beyond(const Scan& scan, std::initializer_list<std::string_view> allowed) {
    for (size_t r = 0; r < kRows.size(); ++r)
        if (scan.given[r].count > 0 &&
            std::find(allowed.begin(), allowed.end(), kRows[r].name) == allowed.end())
            return &kRows[r];
    return nullptr;
}

// The faults of the words themselves in a fixed order (a flag given twice before a stray word, a
// value given twice after it), each for the first row with it. Empty when there is none.
std::string word_fault(const Scan& scan) {
    const auto& given = scan.given;
    // "--keys --seed 3": the value left out, the next option taken in its place.
    for (size_t r = 0; r < kRows.size(); ++r)
        if (given[r].has_value && is_option_name(given[r].value))
            return name_of(kRows[r]) + " needs a value";
    if (const Row* row = given_twice(scan, Takes::nothing))
        return name_of(*row) + " is given twice";
    if (scan.stray) {
        const std::string_view stray = *scan.stray;
        if (stray.size() > 1 && stray[0] == '-') return "unknown option " + quote_token(stray);
        return "unexpected argument " + quote_token(stray);
    }
    if (const Row* row = given_twice(scan, Takes::value)) return name_of(*row) + " is given twice";
    for (size_t r = 0; r < kRows.size(); ++r)
        if (is_file_name(kRows[r]) && given[r].count == 1 && given[r].has_value &&
            given[r].value.empty())
            return name_of(kRows[r]) + " needs a file name";
    return "";
}

// Stores the values given in o. The fault of a number out of its row's range; empty when none.
std::string store_values(const Scan& scan, Options& o) {
    for (size_t r = 0; r < kRows.size(); ++r) {
        const Given& g = scan.given[r];
        if (g.count == 0) continue;
        const Field& field = kRows[r].field;
        if (const auto* flag = std::get_if<bool Options::*>(&field)) o.*(*flag) = true;
        if (const auto* file = std::get_if<std::string Options::*>(&field))
            o.*(*file) = std::string(g.value);
        if (const auto* file = std::get_if<std::optional<std::string> Options::*>(&field))
            o.*(*file) = std::string(g.value);
        if (const auto* choice = std::get_if<Choice>(&field)) {
            // "--lang must be fi or en, not 'de'"
            if (!choice->store(o, g.value))
                return name_of(kRows[r]) + " must be " + std::string(choice->words) + ", not " +
                       quote_token(g.value);
        }
        if (const auto* number = std::get_if<Number>(&field)) {
            if (!number->word.empty() && g.value == number->word) {
                o.*(number->word_flag) = true;
                continue;
            }
            uint64_t n = 0;
            const std::string error = read_number(kRows[r].name, g.value, *number, n);
            if (!error.empty()) return error;
            number->store(o, n);
        }
    }
    return "";
}

// The options that do not go together (--continue given twice first). The fault; empty when
// there is none.
std::string combination_fault(const Scan& scan, const Options& o) {
    if (const Row* row = given_twice(scan, Takes::optional_value))
        return name_of(*row) + " is given twice";
    // A watch plays its record as it was played, seen and never recorded.
    if (o.watch_path &&
        (o.headless || o.seed || !o.keys_path.empty() || !o.record_path.empty() || o.continue_path))
        return "--watch plays its record in the window as it was played: not with --headless, "
               "--seed, --keys, --record or --continue";
    // --window is the window's way for a player from a menu, with the window's options alone:
    // --games --window opens the window on the list, --continue --window goes on with the last
    // game or begins a new one.
    if (o.window && !o.games && !o.continue_path)
        return "--window is for a player from a menu: only as --games --window or --continue "
               "--window";
    if (o.window && o.continue_path && !o.games) {
        const std::string not_with =
            "--continue --window goes on with the last game or begins a new one: not with ";
        if (const Row* row =
                given_beyond(scan, {"--continue", "--window", "--scale", "--fullscreen", "--lang"}))
            return not_with + name_of(*row);
        if (!o.continue_path->empty()) return not_with + "a record FILE";
    }
    if (o.games && o.window) {
        if (const Row* row =
                given_beyond(scan, {"--games", "--window", "--scale", "--fullscreen", "--lang"}))
            return "--games --window opens the window on the list: not with " + name_of(*row);
    } else if (o.games) {
        // --games plays no game: it takes nothing but --remove (and its --yes), and --remove
        // nothing but it.
        if (const Row* row = given_beyond(scan, {"--games", "--remove", "--yes"}))
            return "--games lists the games kept and plays none: not with " + name_of(*row);
    } else if (o.remove_game) {
        return "--remove N removes game N of the list: only as --games --remove N";
    }
    if (o.yes && !o.remove_game)
        return "--yes answers the question of --games --remove N: only with it";
    if (o.game && !o.continue_path && !o.watch_path)
        return "--game N names a game of the list for --continue or --watch: not alone";
    if (o.game && o.continue_path && !o.continue_path->empty())
        return "--continue takes a record FILE or --game N, not both";
    if (o.watch_path && o.game && !o.watch_path->empty())
        return "--watch takes a record FILE or --game N, not both";
    if (o.watch_path && !o.game && o.watch_path->empty())
        return "--watch takes a record FILE or --game N";
    // The record holds the seed and the keys; a second record of the same game would split it.
    if (o.continue_path && (o.seed || !o.keys_path.empty() || !o.record_path.empty()))
        return "--continue takes the seed and the keys from its record and goes on in it: not "
               "with --seed, --keys or --record";
    return "";
}

}  // namespace

OptionsResult parse_options(int argc, const char* const* argv) {
    OptionsResult result;
    // The line of a usage error; any outside text in it is already escaped.
    const auto usage_error = [&result](const std::string& line) {
        result.exit_status = 2;
        result.message = "porssipeli: " + line + " (try --help)";
        return result;
    };
    if (const Row* row = flag_with_value(argc, argv))
        return usage_error(name_of(*row) + " takes no value");
    const Scan scan = scan_words(argc, argv);
    if (scan.missing_value) return usage_error(name_of(*scan.missing_value) + " needs a value");
    // --version and --help end the run wherever they stand (--version first).
    const auto ends_the_run = [&result](std::string text) {
        result.exit_status = 0;
        result.message = std::move(text);
        return result;
    };
    if (scan.version) return ends_the_run(std::string("porssipeli ") + PORSSIPELI_VERSION + "\n");
    if (scan.help) return ends_the_run(help_text());
    // Then the faults in a fixed order, each for the first row with it.
    if (const std::string fault = word_fault(scan); !fault.empty()) return usage_error(fault);
    if (const std::string fault = store_values(scan, result.options); !fault.empty())
        return usage_error(fault);
    if (const std::string fault = combination_fault(scan, result.options); !fault.empty())
        return usage_error(fault);
    return result;
}
