// --games --remove's question on a terminal: only y or yes (in any case) removes the game; any
// other answer, an empty line or the input's end keeps it.
#include "shell/games_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The answer given on the input, and what the question wrote.
struct Asked {
    bool yes = false;
    std::string question;
};

Asked ask(const std::string& answer) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    EXPECT_TRUE(in && out);
    Asked asked;
    if (!in || !out) return asked;
    std::fputs(answer.c_str(), in);
    std::rewind(in);
    asked.yes = removal_confirmed("game 2 (started 2026-01-01 09:00)", in, out);
    std::rewind(out);
    char text[256] = {};
    asked.question = std::fgets(text, sizeof text, out) ? text : "";
    std::fclose(in);
    std::fclose(out);
    return asked;
}

TEST(GamesCommand, OnlyAYesRemovesAnUnfinishedGame) {
    const struct {
        const char* answer;
        bool yes;
    } cases[] = {
        {"y\n", true},     {"yes\n", true},   {"YES\r\n", true}, {"Y", true},
        {"n\n", false},    {"no\n", false},   {"\n", false},     {"", false},
        {"yess\n", false}, {" y x\n", false}, {"ye\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const Asked asked = ask(c.answer);
        EXPECT_EQ(asked.yes, c.yes);
        EXPECT_EQ(asked.question.rfind("remove game 2 (started 2026-01-01 09:00), an unfinished "
                                       "game? [y/N] ",
                                       0),
                  0u)
            << asked.question;
    }
}

}  // namespace
