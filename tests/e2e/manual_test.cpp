// The manual page, --help and the README name the same options. The option list below is the
// table; each source is read loosely (any "--name" in the part of it that lists the options), so
// a change of wording never matters, only an option that a source lacks or names beyond the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "e2e_util.h"

namespace {

const char* const kOptions[] = {"--seed",       "--headless",   "--keys",       "--record",
                                "--continue",   "--watch",      "--game",       "--games",
                                "--remove",     "--yes",        "--window",     "--max-days",
                                "--lang",       "--dump-state", "--screenshot", "--scale",
                                "--fullscreen", "--help",       "--version"};

std::set<std::string> long_options(const std::string& text) {
    static const std::regex option(R"((^|[^-\w])(--[a-z][a-z0-9-]*[a-z0-9]))");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[2].str());
    return found;
}

// The text from the line that starts with `heading` to the next line that starts with `next`.
std::string section(const std::string& text, const std::string& heading, const std::string& next) {
    const size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    const size_t end = text.find("\n" + next, start + heading.size() + 2);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The manual page's source with its escaped hyphens ("\-") plain.
std::string manual_page() {
    std::string roff = read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/docs/porssipeli.6");
    return std::regex_replace(roff, std::regex(R"(\\-)"), "-");
}

struct Source {
    const char* name;
    std::set<std::string> options;
};

class OptionList : public ::testing::Test {
  protected:
    void SetUp() override {
        const RunResult help = run_porssipeli({"--help"});
        ASSERT_EQ(help.status, 0);
        const std::string man = manual_page();
        const std::string readme = read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/README.md");
        sources = {
            {"--help", long_options(help.out)},
            {"the manual page's SYNOPSIS", long_options(section(man, ".SH SYNOPSIS", ".SH "))},
            {"the manual page's OPTIONS", long_options(section(man, ".SH OPTIONS", ".SH "))},
            {"the README's Options", long_options(section(readme, "## Options", "## "))},
        };
        for (const Source& s : sources) ASSERT_FALSE(s.options.empty()) << s.name << " is missing";
    }

    std::vector<Source> sources;
};

TEST_F(OptionList, EverySourceNamesEveryOption) {
    for (const char* option : kOptions) {
        for (const Source& s : sources)
            EXPECT_TRUE(s.options.count(option)) << s.name << " does not name " << option;
    }
}

TEST_F(OptionList, NoSourceNamesAnOptionBeyondTheList) {
    const std::set<std::string> list(std::begin(kOptions), std::end(kOptions));
    for (const Source& s : sources) {
        for (const std::string& option : s.options)
            EXPECT_TRUE(list.count(option)) << s.name << " names " << option << ", not in the list";
    }
}

// The part of text from the first `from` on, up to the next `to` after it.
std::string part(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    if (start == std::string::npos) return "";
    return text.substr(start, text.find(to, start + from.size()) - start);
}

TEST(Synopsis, ContinueGoesWithMaxDaysInEverySource) {
    const RunResult help = run_porssipeli({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string readme = read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/README.md");
    const std::string automation =
        read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/docs/automation.md");
    const struct {
        const char* name;
        std::string text;  // where --continue's own options are listed
    } sources[] = {
        {"--help", part(help.out, "\n  --continue [FILE]", "\n  --")},
        {"the manual page", part(manual_page(), ".B --continue\n.RI [ FILE", ".YS")},
        {"the README", part(readme, "    porssipeli --continue [FILE", "\n")},
        {"automation.md", part(automation, "    porssipeli --continue [FILE", "\n")},
    };
    for (const auto& s : sources) {
        ASSERT_FALSE(s.text.empty()) << s.name << " has no --continue synopsis";
        EXPECT_NE(s.text.find("--max-days N"), std::string::npos) << s.name << ": " << s.text;
    }
}

// A watch takes --max-days, the options of the window and of the run's files and no other: every
// source's synopsis of it says so.
TEST(Synopsis, WatchGoesOnlyWithMaxDaysTheWindowsAndTheFilesOptionsInEverySource) {
    const RunResult help = run_porssipeli({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string readme = read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/README.md");
    const std::string automation =
        read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/docs/automation.md");
    const std::string man = manual_page();
    const struct {
        const char* name;
        std::string text;  // where --watch's own options are listed
    } sources[] = {
        {"--help", part(help.out, "\n  --watch FILE", "\n  --max-days")},
        {"the manual page", part(man, ".B --watch\n.RI ( FILE", ".YS")},
        {"the README", part(readme, "    porssipeli --watch (FILE", "\n")},
        {"automation.md", part(automation, "    porssipeli --watch (FILE", "\n")},
    };
    const std::set<std::string> taken = {"--watch", "--game",       "--max-days",
                                         "--lang",  "--dump-state", "--screenshot",
                                         "--scale", "--fullscreen"};
    for (const auto& s : sources) {
        ASSERT_FALSE(s.text.empty()) << s.name << " has no --watch synopsis";
        EXPECT_EQ(long_options(s.text), taken) << s.name << ": " << s.text;
    }
}

// The menus' Continue (--continue --window) takes the window's options alone, as --games --window
// does: the synopsis of each in the manual page, the README and automation.md says so.
TEST(Synopsis, TheMenusWaysGoOnlyWithTheWindowsOptionsInEverySource) {
    const std::string readme = read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/README.md");
    const std::string automation =
        read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/docs/automation.md");
    const std::string man = manual_page();
    for (const std::string mode : {"--games", "--continue"}) {
        const struct {
            const char* name;
            std::string text;  // where the mode's options with --window are listed
        } sources[] = {
            {"the manual page", part(man, ".B " + mode + " --window\n", ".YS")},
            {"the README", part(readme, "    porssipeli " + mode + " --window", "\n")},
            {"automation.md", part(automation, "    porssipeli " + mode + " --window", "\n")},
        };
        const std::set<std::string> taken = {mode, "--window", "--lang", "--scale", "--fullscreen"};
        for (const auto& s : sources) {
            ASSERT_FALSE(s.text.empty()) << s.name << " has no " << mode << " --window synopsis";
            EXPECT_EQ(long_options(s.text), taken) << s.name << ": " << s.text;
        }
    }
}

TEST(Help, NamesTheManualPage) {
    const RunResult help = run_porssipeli({"--help"});
    EXPECT_NE(help.out.find("man 6 porssipeli"), std::string::npos) << help.out;
}

// A player who reads only --help learns every key of the window and that a gamepad plays.
TEST(Help, TellsEveryWindowKeyAndThePad) {
    const RunResult help = run_porssipeli({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string window = part(help.out, "Keys of the window", "\n\n");
    for (const char* key : {"  F1 ", "  P, Pause ", "  F10 ", "  F11, Alt+Enter ", "  F12 "})
        EXPECT_NE(window.find(key), std::string::npos) << key << " in:\n" << window;
    const std::string pad = part(help.out, "A gamepad", "\n\n");
    for (const char* button : {"d-pad", "shoulders", "A and B", "Y ", "Start", "Back", "Guide"})
        EXPECT_NE(pad.find(button), std::string::npos) << button << " in:\n" << pad;
}

// Every environment variable that the program reads on this system is in the manual's
// ENVIRONMENT section: the names are taken from the sources' getenv calls, so a new one that
// the manual lacks fails here. Names read only by the Windows build are that build's README's.
TEST(Environment, TheManualNamesEveryVariableTheProgramReads) {
    static const std::regex read_call(
        R"re((?:SDL_getenv|std::getenv|getenv)\("([A-Z_][A-Z0-9_]*)"\))re");
    std::set<std::string> names;
    const std::filesystem::path src = std::filesystem::path(PORSSIPELI_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string file = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (file.find("_windows.") != std::string::npos) continue;
        const std::string text = read_file(entry.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), read_call);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
    }
    ASSERT_GE(names.size(), 5u) << "the sources' getenv calls were not found under " << src;
    const std::string environment = section(manual_page(), ".SH ENVIRONMENT", ".SH ");
    ASSERT_FALSE(environment.empty());
    for (const std::string& name : names)
        EXPECT_TRUE(std::regex_search(environment, std::regex("\\b" + name + "\\b")))
            << "the manual's ENVIRONMENT section does not name " << name;
    // Read by SDL for the game's pads, and the way to map an unknown one.
    EXPECT_NE(environment.find("SDL_GAMECONTROLLERCONFIG"), std::string::npos);
}

}  // namespace
