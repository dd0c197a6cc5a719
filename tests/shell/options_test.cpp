// The command line: what each option takes, and the one line that says what was wrong.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

OptionsResult parse(std::vector<std::string> args) {
    std::vector<const char*> argv = {"porssipeli"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, GoodValuesAreTaken) {
    const OptionsResult r =
        parse({"--seed", "010", "--headless", "--keys", "k.txt", "--record", "r.txt",
               "--max-days=18446744073709551615", "--dump-state", "d.json", "--screenshot", "s.png",
               "--scale", "64", "--fullscreen"});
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
    EXPECT_FALSE(parse({}).exit_status);
    EXPECT_EQ(parse({"--seed", "0"}).options.seed, 0);
    EXPECT_EQ(parse({"--seed", "65535"}).options.seed, 65535);
    EXPECT_EQ(parse({"--max-days", "0"}).options.max_days, 0u);
}

TEST(Options, EachErrorIsOneLineInTheOptionsWords) {
    const std::string big(1 << 20, '7');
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
        {{"--scale", "0"}, "--scale must be 1..64, not '0'"},
        {{"--scale", "65"}, "--scale must be 1..64, not '65'"},
        {{"--scale", "two"}, "--scale: 'two' is not a number"},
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
        ASSERT_TRUE(r.exit_status) << c.message;
        EXPECT_EQ(*r.exit_status, 2) << c.message;
        EXPECT_EQ(r.message, "porssipeli: " + c.message + " (try --help)");
    }
}

TEST(Options, HelpAndVersionEndWithStatusZero) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        const OptionsResult r = parse({flag});
        ASSERT_TRUE(r.exit_status) << flag;
        EXPECT_EQ(*r.exit_status, 0);
        EXPECT_FALSE(r.message.empty());
    }
}

}  // namespace
