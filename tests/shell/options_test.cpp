// The command line: what each option takes, and the one line that says what was wrong.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands the words to parse_options as main would get them, with a program name in argv[0], so a
// case lists only what the user types after it. args is taken by value and lives until the return,
// which keeps the pointers in argv valid through the call. argv ends without a null pointer, so
// the count is the one mark of its end.
OptionsResult parse(std::vector<std::string> args) {
    std::vector<const char*> argv = {"porssipeli"};
    // The loop variable has to be a reference: c_str() of a copy would dangle as soon as the loop
    // went on to the next word.
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, GoodValuesAreTaken) {
    // One line mixes both forms of a value: --max-days has its number after the equals sign, the
    // others have theirs in the next argument. The numbers sit on edges: 64 is the highest scale,
    // and 18446744073709551615 is 2^64 - 1, the highest number of days; one more is refused in the
    // table of errors.
    const OptionsResult r =
        parse({"--seed", "010", "--headless", "--keys", "k.txt", "--record", "r.txt",
               "--max-days=18446744073709551615", "--dump-state", "d.json", "--screenshot", "s.png",
               "--scale", "64", "--fullscreen"});
    // An empty exit_status means that the run may go on. The assertion ends the test here if the
    // line was refused, with the parser's own message as the explanation, since the options would
    // then say nothing useful.
    ASSERT_FALSE(r.exit_status) << r.message;
    const Options& o = r.options;
    EXPECT_EQ(o.seed, 10);  // decimal, as in a key script
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.keys_path, "k.txt");
    EXPECT_EQ(o.record_path, "r.txt");
    EXPECT_EQ(o.max_days, UINT64_MAX);
    EXPECT_EQ(o.dump_path, "d.json");
    EXPECT_EQ(o.screenshot_path, "s.png");
    EXPECT_EQ(o.scale, 64);
    EXPECT_TRUE(o.fullscreen);
    // No argument at all is a good command line too: a plain game, with nothing to complain about.
    EXPECT_FALSE(parse({}).exit_status);
    // Zero is a real seed and not the same as none. The field is an optional, and an empty one is
    // not equal to 0, so this fails if a parser takes 0 for "not given". The next line tests the
    // other end of the range.
    EXPECT_EQ(parse({"--seed", "0"}).options.seed, 0);
    EXPECT_EQ(parse({"--seed", "65535"}).options.seed, 65535);
    // A limit of 0 days must likewise arrive as a limit that was given, not as no limit.
    EXPECT_EQ(parse({"--max-days", "0"}).options.max_days, 0u);
}

TEST(Options, EachErrorIsOneLineInTheOptionsWords) {
    // A million digits (1 << 20 is 1048576) fit no integer type, yet they are a number: the fault
    // told must be the range, not "is not a number". The message quotes the first 40 digits and
    // then "...", so one argument cannot fill the terminal.
    const std::string big(1 << 20, '7');
    // The messages here lack the program's name and the "(try --help)" at the end, which the loop
    // adds. Two rows look alike but differ: `--seed ""` has a value, the empty word, which is not
    // a number, while `--seed=` with nothing after it has no value. In the last row the string's
    // length is given as 6 (two dashes, the escape byte, "[2J"), and the message must show that
    // byte as the four characters \x1b, not send it to the terminal.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--seed", "abc"}, "--seed: 'abc' is not a number"},
        {{"--seed", "0x10"}, "--seed: '0x10' is not a number"},
        {{"--seed", ""}, "--seed: '' is not a number"},
        {{"--seed", "+3"}, "--seed: '+3' is not a number"},
        {{"--seed", " 3"}, "--seed: ' 3' is not a number"},
        {{"--seed", "3.0"}, "--seed: '3.0' is not a number"},
        {{"--seed", "-1"}, "--seed must be 0..65535, not '-1'"},
        {{"--seed", "65536"}, "--seed must be 0..65535, not '65536'"},
        {{"--seed", big}, "--seed must be 0..65535, not '" + std::string(40, '7') + "...'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed="}, "--seed needs a value"},
        {{"--seed", "--headless"}, "--seed needs a value"},
        {{"--seed", "1", "--seed", "1"}, "--seed is given twice"},
        {{"--max-days", "-3"}, "--max-days must be 0 or more, not '-3'"},
        {{"--max-days", "18446744073709551616"},
         "--max-days must be at most 18446744073709551615, not '18446744073709551616'"},
        {{"--max-days", "1e3"}, "--max-days: '1e3' is not a number"},
        {{"--max-days"}, "--max-days needs a value"},
        {{"--scale", "0"}, "--scale must be 1..64 or fill, not '0'"},
        {{"--scale", "65"}, "--scale must be 1..64 or fill, not '65'"},
        {{"--scale", "two"}, "--scale: 'two' is neither a number nor fill"},
        {{"--scale", "Fill"}, "--scale: 'Fill' is neither a number nor fill"},
        {{"--scale", "fill", "--scale", "2"}, "--scale is given twice"},
        {{"--keys"}, "--keys needs a value"},
        {{"--keys", "--seed", "3"}, "--keys needs a value"},
        {{"--keys", ""}, "--keys needs a file name"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--dump-state", ""}, "--dump-state needs a file name"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--keys", "a", "--keys", "b"}, "--keys is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--fullscreen=" + std::string(3000, '\xff')}, "--fullscreen takes no value"},
        {{"--fullscreen", "--fullscreen"}, "--fullscreen is given twice"},
        {{"-s", "3"}, "unknown option '-s'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "extra"}, "unexpected argument 'extra'"},
        {{"--seed", "1", "2"}, "unexpected argument '2'"},
        {{std::string("--\x1b[2J", 6)}, "unknown option '--\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parse(c.args);
        // This has to be an ASSERT: the next line dereferences the optional, which must not be
        // done while it is empty.
        ASSERT_TRUE(r.exit_status) << c.message;
        // Status 2 stands for a faulty command line; help and the version end with 0, so a script
        // can tell them apart.
        EXPECT_EQ(*r.exit_status, 2) << c.message;
        // The whole message is compared, not a part of it, so a second fault told after the first,
        // or a missing hint at the end, fails the row.
        EXPECT_EQ(r.message, "porssipeli: " + c.message + " (try --help)");
    }
}

// The options a run ends up with, in one line, for comparing with a table.
std::string described(const Options& o) {
    // The items follow the order of the lines below, not the order on the command line:
    // `--continue --headless` is described as "headless continue=[]". Expected texts in the tables
    // must be written in this order.
    std::string s;
    // Puts a space before each item but the first, so a single option gives "seed=3" with no blank
    // around it, and no options give an empty string.
    const auto add = [&s](const std::string& item) { s += (s.empty() ? "" : " ") + item; };
    // This asks whether a seed was given, not whether it is nonzero: a seed of 0 would still be
    // shown as "seed=0".
    if (o.seed) add("seed=" + std::to_string(*o.seed));
    if (o.headless) add("headless");
    // The plain paths are strings in which empty means not given. That works because the parser
    // refuses an empty file name for them.
    if (!o.keys_path.empty()) add("keys=" + o.keys_path);
    if (!o.record_path.empty()) add("record=" + o.record_path);
    // Here empty and absent differ: the optional is set but empty for --continue without a file,
    // and unset when the option is not there. The brackets make the first case visible, as
    // "continue=[]". The watch's path works the same way.
    if (o.continue_path) add("continue=[" + *o.continue_path + "]");
    if (o.watch_path) add("watch=[" + *o.watch_path + "]");
    if (o.game) add("game=" + std::to_string(*o.game));
    if (o.max_days) add("max-days=" + std::to_string(*o.max_days));
    if (!o.dump_path.empty()) add("dump=" + o.dump_path);
    if (!o.screenshot_path.empty()) add("screenshot=" + o.screenshot_path);
    if (o.scale) add("scale=" + std::to_string(*o.scale));
    // "fill" is kept in a flag of its own beside the number. A row that expects just "scale=fill"
    // therefore also checks that no number was stored with it.
    if (o.sharp_fill) add("scale=fill");
    if (o.fullscreen) add("fullscreen");
    // The language, --games, --remove, --yes and --window are not part of this line. A test that
    // needs them must look at their fields itself, as the later tests do.
    return s;
}

TEST(Options, AValueIsTheNextArgumentOrWhatFollowsTheEqualsSign) {
    // The split is at the first equals sign, and the rest belongs to the value: `--keys=a=b` names
    // the file "a=b", and `--keys==a` the file "=a". Only an exact option name is refused as a
    // value, so `--keys --seed=3` takes "--seed=3" as a file, while `--keys --seed` is an error in
    // the tables of faults. --continue is stricter with the next word, because it can do without
    // one: `--continue --headless` leaves --headless to be read as an option.
    const struct {
        std::vector<std::string> args;
        std::string options;
    } cases[] = {
        {{"--seed=3"}, "seed=3"},
        {{"--seed=", "3"}, "seed=3"},  // an empty "=" value: the next argument is the value
        {{"--seed", "00000000000000000000000000003"}, "seed=3"},
        {{"--scale", "064"}, "scale=64"},
        {{"--scale", "fill"}, "scale=fill"},
        {{"--scale=fill", "--fullscreen"}, "scale=fill fullscreen"},
        // A file name is taken as it is, however it looks, unless it is an option's name.
        {{"--keys", "-x"}, "keys=-x"},
        {{"--keys", "-"}, "keys=-"},
        {{"--keys", "--"}, "keys=--"},
        {{"--keys", "---"}, "keys=---"},
        {{"--keys", "--bogus"}, "keys=--bogus"},
        {{"--keys", "-h"}, "keys=-h"},
        {{"--keys=-h"}, "keys=-h"},
        {{"--keys", "--seed=3"}, "keys=--seed=3"},
        {{"--keys", "--continue="}, "keys=--continue="},
        {{"--keys", "--help=1"}, "keys=--help=1"},
        {{"--keys", "=x"}, "keys==x"},
        {{"--keys==a"}, "keys==a"},
        {{"--keys=a=b"}, "keys=a=b"},
        {{"--keys", "a b"}, "keys=a b"},
        {{"--screenshot=--fullscreen=1"}, "screenshot=--fullscreen=1"},
        {{"--keys", "--", "--record", "r"}, "keys=-- record=r"},
        // --continue takes the next argument only when it does not look like an option.
        {{"--continue"}, "continue=[]"},
        {{"--continue", "a"}, "continue=[a]"},
        {{"--continue=a"}, "continue=[a]"},
        {{"--continue", "-"}, "continue=[-]"},
        {{"--continue", "-1"}, "continue=[-1]"},
        {{"--continue", "!x"}, "continue=[!x]"},
        {{"--continue", "---x"}, "continue=[---x]"},
        {{"--continue", "=x"}, "continue=[=x]"},
        {{"--continue", "--headless"}, "headless continue=[]"},
        {{"--continue", "--max-days", "3"}, "continue=[] max-days=3"},
        {{"--continue", "a", "--max-days", "3"}, "continue=[a] max-days=3"},
        // A "--" after it ends its value, and is gone.
        {{"--continue", "--"}, "continue=[]"},
        {{"--continue", "a", "--"}, "continue=[a]"},
        {{"--continue", "--", "--max-days", "3"}, "continue=[] max-days=3"},
        // As for the others, an empty "=" value is the next word, and a name is read as it is.
        {{"--continue=", "a"}, "continue=[a]"},
        {{"--continue=--seed=3"}, "continue=[--seed=3]"},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parse(c.args);
        // The expected options are printed first to show which row failed, then the parser's
        // reason for refusing it.
        ASSERT_FALSE(r.exit_status) << c.options << ": " << r.message;
        // Comparing the whole description also catches an option that was set though nobody asked
        // for it, which checks of single fields would miss.
        EXPECT_EQ(described(r.options), c.options);
    }
}

TEST(Options, TheFirstFaultInAFixedOrderIsTheOneTold) {
    // Most rows hold two faults or more, and the message shows which check runs first. The last
    // value of a repeated option is the one looked at: `--seed 1 --seed --keys` ends on an
    // option's name and "needs a value", while `--seed --keys --seed 1` ends on a good value, so
    // the repetition is told. In `--seed -- 3` the "--" is the seed's value, which leaves 3 as a
    // stray, and strays come before bad numbers. Moving a check in the parser changes which of
    // these messages the user sees.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        // A flag with a value, wherever it stands, even where a value was due.
        {{"--bogus", "--headless=1"}, "--headless takes no value"},
        {{"extra", "--headless=1"}, "--headless takes no value"},
        {{"--keys", "--headless=1"}, "--headless takes no value"},
        {{"--seed", "--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--headless="}, "--headless takes no value"},
        {{"--help", "--headless=1"}, "--headless takes no value"},
        // A value missing at the end, even after --help.
        {{"--help", "--keys"}, "--keys needs a value"},
        {{"--version", "--keys"}, "--keys needs a value"},
        {{"--help", "--seed="}, "--seed needs a value"},
        {{"--keys=", "--help"}, "--keys needs a value"},
        // An option's name where the value should be (the last value counts).
        {{"--keys", "--help"}, "--keys needs a value"},
        {{"--keys", "--version"}, "--keys needs a value"},
        {{"--keys", "--continue"}, "--keys needs a value"},
        {{"--keys", "--keys"}, "--keys needs a value"},
        {{"--keys", "--screenshot"}, "--keys needs a value"},
        {{"--keys=--seed"}, "--keys needs a value"},
        {{"--seed=--headless"}, "--seed needs a value"},
        {{"--max-days", "--continue"}, "--max-days needs a value"},
        {{"--scale", "--seed", "2"}, "--scale needs a value"},
        {{"--seed", "1", "--seed", "--keys"}, "--seed needs a value"},
        {{"--seed", "--seed", "1"}, "--seed needs a value"},
        // Then a flag given twice, before anything unknown.
        {{"--headless", "--headless", "--bogus"}, "--headless is given twice"},
        {{"--fullscreen", "--headless", "--headless", "--fullscreen"}, "--headless is given twice"},
        {{"--seed", "1", "--seed", "1", "--headless", "--headless"}, "--headless is given twice"},
        // Then the first argument that is no option of ours.
        {{"--bogus", "extra"}, "unknown option '--bogus'"},
        {{"extra", "--bogus"}, "unexpected argument 'extra'"},
        {{"--seed", "x", "--bogus"}, "unknown option '--bogus'"},
        {{"--keys", "a", "--keys", "b", "extra"}, "unexpected argument 'extra'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--he"}, "unknown option '--he'"},
        {{"--seedx"}, "unknown option '--seedx'"},
        {{"--SEED", "3"}, "unknown option '--SEED'"},
        {{"--seed:3"}, "unknown option '--seed:3'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        {{"--=x"}, "unknown option '--=x'"},
        {{"---seed", "3"}, "unknown option '---seed'"},
        {{"-xh"}, "unknown option '-xh'"},
        {{"-1"}, "unknown option '-1'"},
        {{"--continue", "-x"}, "unknown option '-x'"},
        {{"--continue", "--bogus"}, "unknown option '--bogus'"},
        {{"--continue", "a", "b"}, "unexpected argument 'b'"},
        {{"--continue", "--", "x"}, "unexpected argument 'x'"},
        {{"--continue=a", "--"}, "unknown option '--'"},
        {{"--seed", "--", "3"}, "unexpected argument '3'"},
        // "--" ends the options: it and all after it are strays.
        {{"--"}, "unknown option '--'"},
        {{"--", "extra"}, "unknown option '--'"},
        {{"--seed", "3", "--"}, "unknown option '--'"},
        {{"--", "--help"}, "unknown option '--'"},
        {{"--", "-h"}, "unknown option '--'"},
        {{"--seed", "1", "--", "--seed", "2"}, "unknown option '--'"},
        {{"extra", "--"}, "unexpected argument 'extra'"},
        {{"--continue", "--", "--"}, "unknown option '--'"},
        // Then a value option given twice.
        {{"--seed", "1", "--seed", "x"}, "--seed is given twice"},
        {{"--seed=1", "--seed=2"}, "--seed is given twice"},
        {{"--keys", "", "--keys", ""}, "--keys is given twice"},
        {{"--keys", "--", "--keys", "b"}, "--keys is given twice"},
        {{"--seed", "--keys", "--seed", "1"}, "--seed is given twice"},
        {{"--seed", "1", "--seed", "1", "--continue"}, "--seed is given twice"},
        {{"--scale", "1", "--scale", "2"}, "--scale is given twice"},
        // Then an empty file name, then the numbers, each in the order of the help.
        {{"--seed", "x", "--keys", ""}, "--keys needs a file name"},
        {{"--scale", "0", "--keys", ""}, "--keys needs a file name"},
        {{"--keys=", ""}, "--keys needs a file name"},
        {{"--continue", "--screenshot", ""}, "--screenshot needs a file name"},
        {{"--scale", "x", "--seed", "y"}, "--seed: 'y' is not a number"},
        {{"--max-days", "x", "--seed", "y"}, "--seed: 'y' is not a number"},
        {{"--scale", "x", "--max-days", "y"}, "--max-days: 'y' is not a number"},
        {{"--max-days", "", "--scale", "x"}, "--max-days: '' is not a number"},
        {{"--seed", "--"}, "--seed: '--' is not a number"},
        {{"--seed", "-"}, "--seed: '-' is not a number"},
        {{"--seed", "-h"}, "--seed: '-h' is not a number"},
        {{"--seed", "--continue=a"}, "--seed: '--continue=a' is not a number"},
        {{"--seed==3"}, "--seed: '=3' is not a number"},
        {{"--seed=3="}, "--seed: '3=' is not a number"},
        {{"--seed", "-1x"}, "--seed: '-1x' is not a number"},
        {{"--seed", "-0"}, "--seed must be 0..65535, not '-0'"},
        {{"--seed=-1"}, "--seed must be 0..65535, not '-1'"},
        {{"--scale", "00"}, "--scale must be 1..64 or fill, not '00'"},
        {{"--scale", "-0"}, "--scale must be 1..64 or fill, not '-0'"},
        {{"--scale", "-99999999999999999999999999"},
         "--scale must be 1..64 or fill, not '-99999999999999999999999999'"},
        {{"--scale", "99999999999999999999999999"},
         "--scale must be 1..64 or fill, not '99999999999999999999999999'"},
        {{"--max-days", "-0"}, "--max-days must be 0 or more, not '-0'"},
        // Then --continue given twice, and last what it cannot go with.
        {{"--continue", "--continue"}, "--continue is given twice"},
        {{"--continue", "--continue", "extra"}, "--continue is given twice"},
        {{"--continue", "a", "--continue=b"}, "--continue is given twice"},
        {{"--continue", "--continue", "--seed", "x"}, "--seed: 'x' is not a number"},
        {{"--continue", "--continue", "--seed", "3"}, "--continue is given twice"},
        {{"--continue", "a", "--seed", "x"}, "--seed: 'x' is not a number"},
        {{"--continue", "--seed=3"},
         "--continue takes the seed and the keys from its record and goes on in it: not with "
         "--seed, --keys or --record"},
        {{"--continue", "--", "--seed", "3"},
         "--continue takes the seed and the keys from its record and goes on in it: not with "
         "--seed, --keys or --record"},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parse(c.args);
        ASSERT_TRUE(r.exit_status) << c.message;
        EXPECT_EQ(*r.exit_status, 2) << c.message;
        // An exact match also proves that the later faults of the row stay untold: for `--scale x
        // --seed y` the text must speak of the seed alone, although the scale was typed first.
        EXPECT_EQ(r.message, "porssipeli: " + c.message + " (try --help)");
    }
}

TEST(Options, ContinueTakesAFileNameOrNothingButNeverAnEmptyOneOrAnOption) {
    // Bare --continue is fine, but `--continue=` promises a name. It takes the next word only if
    // that does not look like an option, so with `--headless` or `--` after it the name stays
    // empty and is refused. An exact option name after the equals sign "needs a value" instead,
    // though `--continue=--seed=3` is accepted elsewhere as a file name. When --keys and
    // --continue share a fault, as in the row with two empty names, --keys is told first.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--continue", ""}, "--continue needs a file name"},
        {{"--continue="}, "--continue needs a file name"},
        {{"--continue=", ""}, "--continue needs a file name"},
        {{"--continue=", "--"}, "--continue needs a file name"},
        {{"--continue=", "--headless"}, "--continue needs a file name"},
        {{"--max-days", "3", "--continue", ""}, "--continue needs a file name"},
        {{"--continue=--seed"}, "--continue needs a value"},
        {{"--continue=--seed", "3"}, "--continue needs a value"},
        {{"--continue=--help"}, "--continue needs a value"},
        {{"--continue=--version"}, "--continue needs a value"},
        {{"--continue=--continue"}, "--continue needs a value"},
        {{"--continue=--headless", "--keys", "k"}, "--continue needs a value"},
        // The other faults keep their turn.
        {{"--continue", "", "--bogus"}, "unknown option '--bogus'"},
        {{"--continue", "", "--keys", "a", "--keys", "b"}, "--keys is given twice"},
        {{"--keys", "", "--continue", ""}, "--keys needs a file name"},
        {{"--continue", "a", "--continue", ""}, "--continue is given twice"},
        {{"--continue=--seed", "--keys", "--record"}, "--keys needs a value"},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parse(c.args);
        ASSERT_TRUE(r.exit_status) << c.message;
        EXPECT_EQ(*r.exit_status, 2) << c.message;
        // Rows of two different messages, "needs a file name" and "needs a value", stand close
        // together here, so the exact text is what keeps the two checks apart.
        EXPECT_EQ(r.message, "porssipeli: " + c.message + " (try --help)");
    }
}

// --game N goes with --continue in place of its FILE; --games takes only --remove N.
TEST(Options, PastGamesAreNamedByTheirNumberOfTheList) {
    // One result is reused through the test, and each step assigns a fresh one, so nothing carries
    // over from the command line before it.
    OptionsResult r = parse({"--continue", "--game", "2", "--headless"});
    ASSERT_FALSE(r.exit_status) << r.message;
    // Comparing with "" checks two things: --continue was seen, since an unset optional is not
    // equal to "", and no file was named. The game's number is then what says which record is
    // meant.
    EXPECT_EQ(r.options.continue_path, "");
    EXPECT_EQ(r.options.game, 2u);
    // The number may stand before the option it belongs to, so the pair can be judged only after
    // the whole line has been read.
    r = parse({"--game=3", "--continue"});
    ASSERT_FALSE(r.exit_status) << r.message;
    EXPECT_EQ(r.options.game, 3u);
    r = parse({"--games"});
    ASSERT_FALSE(r.exit_status) << r.message;
    EXPECT_TRUE(r.options.games);
    // Listing the games must leave the removal unset; a number here would turn a harmless look at
    // the list into a request to delete.
    EXPECT_FALSE(r.options.remove_game);
    r = parse({"--remove", "1", "--games", "--yes"});
    ASSERT_FALSE(r.exit_status) << r.message;
    EXPECT_EQ(r.options.remove_game, 1u);
    EXPECT_TRUE(r.options.yes);
    // --games --window: the window on the list, with the window's options alone.
    r = parse({"--window", "--games", "--lang", "en", "--scale", "2", "--fullscreen"});
    ASSERT_FALSE(r.exit_status) << r.message;
    // --fullscreen is accepted beside --games only because --window is there as well; without it
    // the same pair is among the refused lines at the end of this test.
    EXPECT_TRUE(r.options.games && r.options.window && r.options.fullscreen);
    EXPECT_EQ(r.options.scale, 2);
    // --continue --window: the last game, or a new one, for a player from a menu; the window's
    // options alone beside it.
    for (const std::vector<std::string>& right : std::vector<std::vector<std::string>>{
             {"--continue", "--window"},
             {"--window", "--continue"},
             {"--continue", "--window", "--lang", "fi", "--scale", "fill", "--fullscreen"},
         }) {
        r = parse(right);
        ASSERT_FALSE(r.exit_status) << r.message;
        // The empty path is required here: with --window, --continue means the last game, and a
        // named record is refused below.
        EXPECT_TRUE(r.options.window && r.options.continue_path == "");
        // Both window forms set the window flag, so the games flag is what tells the list from the
        // game that goes on.
        EXPECT_FALSE(r.options.games);
    }
    // --window with anything else is refused, each with its line.
    const std::string only =
        "porssipeli: --window is for a player from a menu: only as --games --window or "
        "--continue --window (try --help)";
    // The sentence is left open at its end; each row adds the thing that does not fit and the
    // closing hint, for example "--game (try --help)".
    const std::string continuing =
        "porssipeli: --continue --window goes on with the last game or begins a new one: not with ";
    // These messages are complete, program name included, unlike those in the other tables, so the
    // loop compares them as they are. A lone --window gets the general line. With --continue
    // beside it the line names the option that does not fit, and when --games is there too, the
    // answer comes from the rule for --games.
    const struct {
        std::vector<std::string> words;
        std::string message;
    } refused[] = {
        {{"--window"}, only},
        {{"--window", "--seed", "3"}, only},
        {{"--window", "--headless"}, only},
        {{"--window", "--watch", "r.txt"}, only},
        {{"--continue", "r.txt", "--window"}, continuing + "a record FILE (try --help)"},
        {{"--continue=r.txt", "--window"}, continuing + "a record FILE (try --help)"},
        {{"--continue", "--window", "--game", "2"}, continuing + "--game (try --help)"},
        {{"--continue", "--window", "--headless"}, continuing + "--headless (try --help)"},
        {{"--continue", "--window", "--max-days", "3"}, continuing + "--max-days (try --help)"},
        {{"--continue", "--window", "--dump-state", "d.txt"},
         continuing + "--dump-state (try --help)"},
        {{"--continue", "--window", "--games"},
         "porssipeli: --games --window opens the window on the list: not with --continue (try "
         "--help)"},
    };
    for (const auto& c : refused) {
        r = parse(c.words);
        // Comparing the optional itself with 2 needs no check before it: an empty one is simply
        // unequal, and the loop goes on to the remaining rows.
        EXPECT_EQ(r.exit_status, 2) << c.words[0];
        EXPECT_EQ(r.message, c.message);
    }
    // Game numbers start at 1, in every message.
    for (const char* option : {"--game", "--remove"}) {
        // --game and --remove stand alone here, which is a fault of its own, as the list below
        // shows for 1. The expected message speaks of the number, so the range is checked before
        // the options are checked against each other.
        for (const char* number : {"0", "-1"}) {
            r = parse({option, number});
            EXPECT_EQ(r.exit_status, 2);
            EXPECT_EQ(r.message, "porssipeli: " + std::string(option) +
                                     " must be 1 or more, not '" + number + "' (try --help)");
        }
    }
    // A FILE of digits is a file.
    r = parse({"--continue", "3"});
    ASSERT_FALSE(r.exit_status) << r.message;
    EXPECT_EQ(r.options.continue_path, "3");
    // The digits must not be taken for a number of the list; that needs --game.
    EXPECT_FALSE(r.options.game);
    // Each line is made of known options in a combination that has no meaning, or lacks a usable
    // value. --yes goes with a removal, so it is refused with --games alone, though `--remove 1
    // --games --yes` is accepted above. --game needs --continue or --watch without a file beside
    // it.
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--game", "1"},
             {"--continue", "f", "--game", "1"},
             {"--games", "--max-days", "3"},
             {"--games", "--fullscreen"},
             {"--remove", "1"},
             {"--games", "--remove"},
             {"--games", "--remove", "x"},
             {"--games", "--yes"},
             {"--yes"},
             {"--continue", "--yes"},
             {"--games", "--window", "--remove", "1"},
             {"--games", "--window", "--seed", "1"},
             {"--games", "--window", "--headless"},
         }) {
        EXPECT_EQ(parse(wrong).exit_status, 2) << wrong[0] << " " << wrong[1];
    }
}

// --watch takes its record, --max-days and only the options of the window and of the run's files;
// the record brings the seed and the keys, and the watch is neither headless, recorded nor
// continued.
TEST(Options, WatchTakesOnlyTheWindowsAndTheFilesOptions) {
    // With `--watch --game 2` the watch's path is set but empty and the number says which record
    // to play, so the description reads "watch=[] game=2". The expected texts follow the order of
    // described(), whatever the order of the arguments.
    const struct {
        std::vector<std::string> args;
        std::string options;
    } taken[] = {
        {{"--watch", "r.keys"}, "watch=[r.keys]"},
        {{"--watch=r.keys", "--dump-state", "d", "--screenshot", "s", "--scale", "2",
          "--fullscreen"},
         "watch=[r.keys] dump=d screenshot=s scale=2 fullscreen"},
        // Game N of the list in place of FILE, as for --continue; a FILE of digits is a file.
        {{"--watch", "--game", "2"}, "watch=[] game=2"},
        {{"--game=1", "--watch", "--fullscreen"}, "watch=[] game=1 fullscreen"},
        {{"--watch", "3"}, "watch=[3]"},
        // --max-days ends the watch where --keys with it ends.
        {{"--watch", "r", "--max-days", "0"}, "watch=[r] max-days=0"},
    };
    for (const auto& c : taken) {
        const OptionsResult r = parse(c.args);
        ASSERT_FALSE(r.exit_status) << c.options << ": " << r.message;
        EXPECT_EQ(described(r.options), c.options);
    }
    // One sentence serves for all five options, so the user learns the whole rule at once,
    // whichever of them was typed.
    const std::string refused =
        "--watch plays its record in the window as it was played: not with --headless, --seed, "
        "--keys, --record or --continue";
    // A forbidden companion is told before a missing record: `--watch --headless` gets the
    // refusal, while `--watch --fullscreen`, whose second option is allowed, is told that a record
    // is needed. Unlike --keys, a --watch at the end of the line does not say "needs a value",
    // because --game could have taken the file's place.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } faults[] = {
        {{"--watch", "r", "--headless"}, refused},
        {{"--headless", "--watch", "r"}, refused},
        {{"--watch", "r", "--seed", "3"}, refused},
        {{"--watch", "r", "--keys", "k"}, refused},
        {{"--watch", "r", "--record", "k"}, refused},
        {{"--watch", "r", "--continue"}, refused},
        {{"--continue", "c", "--watch", "r"}, refused},
        {{"--watch", "--game", "1", "--headless"}, refused},
        {{"--watch"}, "--watch takes a record FILE or --game N"},
        {{"--watch", "--fullscreen"}, "--watch takes a record FILE or --game N"},
        {{"--watch", "r", "--game", "1"}, "--watch takes a record FILE or --game N, not both"},
        {{"--watch", ""}, "--watch needs a file name"},
        {{"--watch", "--headless"}, refused},
        {{"--watch", "a", "--watch", "b"}, "--watch is given twice"},
    };
    for (const auto& c : faults) {
        const OptionsResult r = parse(c.args);
        ASSERT_TRUE(r.exit_status) << c.message;
        EXPECT_EQ(*r.exit_status, 2) << c.message;
        EXPECT_EQ(r.message, "porssipeli: " + c.message + " (try --help)");
    }
}

TEST(Options, HelpAndVersionWinWhereverTheyStand) {
    // Help and the version pass over unknown options, strays and bad numbers, but not over a flag
    // with a value or a value missing at the end, which the table of the fixed order covers. The
    // word must also be read as an option: in `--keys -h --help` the -h is a file name and the
    // --help after it is what counts. When both are asked for, the version wins in either order.
    const struct {
        std::vector<std::string> args;
        bool version;
    } cases[] = {
        {{"--seed", "3", "--help"}, false},
        {{"--help", "--bogus"}, false},
        {{"--bogus", "--help"}, false},
        {{"--seed", "x", "--help"}, false},
        {{"extra", "-h"}, false},
        {{"--help=1"}, false},
        {{"-h=1"}, false},
        {{"-hx"}, false},
        {{"-hh"}, false},
        {{"-h", "--"}, false},
        {{"--help", "--help"}, false},
        {{"--help", "--seed", "--seed"}, false},
        {{"--keys", "a", "-h"}, false},
        {{"--keys", "-h", "--help"}, false},
        {{"--continue", "--help"}, false},
        {{"--continue", "-h"}, false},
        {{"--continue", "--", "--help"}, false},
        {{"--bogus", "--continue", "--help"}, false},
        {{"--version=1"}, true},
        {{"--version=0"}, true},  // no flag takes a value, but these two end the run anyway
        {{"--version=a", "--help"}, true},
        {{"--version", "--version"}, true},
        {{"--help", "--version"}, true},
        {{"--version", "--help"}, true},
        {{"--seed", "3", "--version"}, true},
        {{"--continue", "--version"}, true},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parse(c.args);
        ASSERT_TRUE(r.exit_status) << c.args.front();
        // The status is 0 even when the rest of the line is wrong, as in `--bogus --help`: the
        // user got what was asked for.
        EXPECT_EQ(*r.exit_status, 0) << c.args.front();
        // The version is one line, "porssipeli 0.1.0"; the help begins with what the game is.
        const bool one_line = r.message.find('\n') == r.message.size() - 1;
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". The version has a space after the program's name where the help has a colon, so
        // neither text can pass for the other.
        EXPECT_EQ(r.message.rfind(c.version ? "porssipeli " : "porssipeli: a real-time", 0), 0u)
            << c.args.front();
        // A message is one line if its first newline is also its last character, so the version
        // must end with a newline. The help must have a newline before its end. An empty message
        // would pass for one line here, because npos equals size() - 1 for size 0, but the check
        // of the beginning catches it.
        EXPECT_EQ(one_line, c.version) << c.args.front();
    }
}

// Each flag stands alone here, -h included, so a failure points at the flag itself and not at how
// it is ranked against other arguments.
TEST(Options, HelpAndVersionEndWithStatusZero) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        const OptionsResult r = parse({flag});
        ASSERT_TRUE(r.exit_status) << flag;
        EXPECT_EQ(*r.exit_status, 0);
        EXPECT_FALSE(r.message.empty());
    }
}

}  // namespace

// --lang takes fi or en, in either form of the value, with a game, --continue or --watch; none
// given is no language at all, so that the window's words follow the locale.
TEST(Options, LangTakesFiOrEnWithEveryGame) {
    // This test stands outside the unnamed namespace but can still call parse, whose name is
    // visible through the rest of the same source file. The expected language is an optional so
    // that the first row can ask for none.
    const struct {
        std::vector<std::string> args;
        std::optional<Language> want;
    } cases[] = {
        {{}, std::nullopt},
        {{"--lang", "fi"}, Language::finnish},
        {{"--lang", "en"}, Language::english},
        {{"--lang=en", "--headless"}, Language::english},
        {{"--continue", "--lang", "en"}, Language::english},
        {{"--continue", "r.keys", "--lang", "fi"}, Language::finnish},
        {{"--watch", "r.keys", "--lang", "en"}, Language::english},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parse(c.args);
        ASSERT_FALSE(r.exit_status) << r.message;
        // Two empty optionals are equal, so the first row passes only if no language was stored; a
        // default of English put in by the parser would fail it, and would keep the locale from
        // deciding.
        EXPECT_EQ(r.options.language, c.want) << c.args.size();
    }
    // The two codes are matched whole and in lower case. "en_US" is refused although the locale
    // variables hold such names, and "e" shows that a beginning of a code is not enough.
    for (const char* bad : {"de", "EN", "Fi", "en_US", "e"}) {
        const OptionsResult r = parse({"--lang", bad});
        EXPECT_EQ(r.exit_status, 2) << bad;
        EXPECT_EQ(r.message, std::string("porssipeli: --lang must be fi or en, not '") + bad +
                                 "' (try --help)");
    }
}
