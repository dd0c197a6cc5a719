// Reading a record to continue: whole lines only, the final Esc dropped with its pass, the bytes
// that new keys follow, the line of every key, and the refusals naming the record and its line.
#include "run/continue_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ContinueGame, WholeLinesAndTheFinalEscSetWhereThePlayGoesOn) {
    struct Case {
        const char* text;
        size_t events;
        uint64_t resume_pass;
        size_t keep_bytes;
        std::vector<int> event_lines;
    };
    const std::vector<Case> cases = {
        // Closed in play: the Esc goes, and play resumes at its pass.
        {"seed 7\n0 space\n0 space\n40 down\n900 esc\n", 3, 900, 31, {2, 3, 4}},
        // A crash: no Esc, play goes on after the last key.
        {"seed 7\n0 space\n0 space\n40 down\n", 3, 0, 31, {2, 3, 4}},
        // A last line cut short is dropped: a cut "900 esc" is no Esc.
        {"seed 7\n0 space\n0 space\n40 down\n900 es", 3, 0, 31, {2, 3, 4}},
        {"seed 7\n0 space\n0 space\n40 down\n9", 3, 0, 31, {2, 3, 4}},
        // An Esc that is not the last key is just a key (on the title screen it moves on).
        {"seed 7\n0 esc\n0 space\n40 down\n", 3, 0, 29, {2, 3, 4}},
        // Comments, blank lines, CRLF and a byte-order mark count as lines.
        {"\xEF\xBB\xBFseed 7\r\n# a comment\r\n\r\n0 space\r\n0 space # help\r\n12 esc\r\n",
         2,
         12,
         51,
         {4, 5}},
        {"seed 7\n", 0, 0, 7, {}},
        {"seed 7\n0 space\n0 space\n5 esc\n# after the end\n", 2, 5, 23, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ContinuedRecord r = parse_record_to_continue(c.text, "game.keys");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.script.seed, uint16_t{7});
        EXPECT_EQ(r.script.events.size(), c.events);
        EXPECT_EQ(r.resume_pass, c.resume_pass);
        EXPECT_EQ(r.keep_bytes, c.keep_bytes);
        EXPECT_EQ(r.event_lines, c.event_lines);
    }
}

TEST(ContinueGame, ARecordThatCannotBeReadIsRefusedAtItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"seed 4242", "game.keys:1: no seed line: not the record of a game"},  // cut: not 42
        {"", "game.keys:1: no seed line: not the record of a game"},
        {"0 space\n0 space\n", "game.keys:1: no seed line: not the record of a game"},
        {"seed 7\n0 space\n7 jump\n", "game.keys:3: unknown key 'jump'"},
        {"seed 7\n0 space\n9 up\n7 up\n", "game.keys:4: passes must not decrease"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ContinuedRecord r = parse_record_to_continue(c.text, "game.keys");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ContinueGame, AReplayThatNeverWentLiveIsRefusedInOneLine) {
    const ContinuedRecord r =
        parse_record_to_continue("seed 7\n0 space\n0 space\n40 down\n50 up\n", "game.keys");
    ASSERT_TRUE(r.ok);
    // The game ended with keys left: the first of them names its line.
    EXPECT_EQ(replay_refusal(r, "game.keys", ReplayEnd{3, false, true, "1.1.2000"}),
              "game.keys:5: the game ended before this key: the record does not replay "
              "(damaged, or from another version of the game)");
    EXPECT_EQ(replay_refusal(r, "game.keys", ReplayEnd{4, true, true, "27.5.2010"}),
              "game.keys: this game was won on 27.5.2010: nothing to continue");
    const ContinuedRecord short_one = parse_record_to_continue("seed 7\n0 space\n", "g.keys");
    EXPECT_EQ(replay_refusal(short_one, "g.keys", ReplayEnd{1, false, false, ""}),
              "g.keys:2: the record ends here, before play began: nothing to continue");
}

}  // namespace
