// Reading a record to continue: whole lines only, the final Esc dropped with its pass and its
// place, the progress marks, the line of every key, whether it holds a game to continue, and the
// refusals naming the record and its line.
#include "run/continue_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/saved_games.h"

namespace {

TEST(ContinueGame, WholeLinesTheFinalEscAndTheMarksSetWhereThePlayGoesOn) {
    struct Case {
        const char* text;
        size_t events;
        uint64_t resume_pass;
        uint64_t whole_bytes;
        int esc_offset;  // the final Esc's line, or -1
        uint64_t esc_size;
        bool marked_after_esc;
        std::vector<int> event_lines;
    };
    const std::vector<Case> cases = {
        // Closed in play: the Esc goes, and play resumes at its pass.
        {"seed 7\n0 space\n0 space\n40 down\n900 esc\n", 3, 900, 39, 31, 8, false, {2, 3, 4}},
        // A crash: no Esc, play goes on after the last key.
        {"seed 7\n0 space\n0 space\n40 down\n", 3, 0, 31, -1, 0, false, {2, 3, 4}},
        // A last line cut short is dropped: a cut "900 esc" is no Esc.
        {"seed 7\n0 space\n0 space\n40 down\n900 es", 3, 0, 31, -1, 0, false, {2, 3, 4}},
        {"seed 7\n0 space\n0 space\n40 down\n9", 3, 0, 31, -1, 0, false, {2, 3, 4}},
        // An Esc that is not the last key is just a key (on the title screen it moves on).
        {"seed 7\n0 esc\n0 space\n40 down\n", 3, 0, 29, -1, 0, false, {2, 3, 4}},
        // Comments, blank lines, CRLF and a byte-order mark count as lines.
        {"\xEF\xBB\xBFseed 7\r\n# a comment\r\n\r\n0 space\r\n0 space # help\r\n12 esc\r\n",
         2,
         12,
         59,
         51,
         8,
         false,
         {4, 5}},
        {"seed 7\n", 0, 0, 7, -1, 0, false, {}},
        {"seed 7\n0 space\n0 space\n5 esc\n# after the end\n", 2, 5, 45, 23, 6, false, {2, 3}},
        // A crash after the last key: play goes on at the last progress mark.
        {"seed 7\n0 space\n0 space\n# at 0\n40 down\n# at 3450\n",
         3,
         3450,
         48,
         -1,
         0,
         false,
         {2, 3, 5}},
        // A mark after the final Esc keeps its pass; one before it does not.
        {"seed 7\n0 space\n0 space\n# at 0\n40 down\n# at 900\n950 esc\n# at 950\n",
         3,
         950,
         64,
         47,
         8,
         true,
         {2, 3, 5}},
        {"seed 7\n0 space\n0 space\n# at 0\n40 down\n# at 900\n950 esc\n",
         3,
         950,
         55,
         47,
         8,
         false,
         {2, 3, 5}},
        // Marks that are not the program's own are comments like any other.
        {"seed 7\n0 space\n0 space\n# at noon\n#at 99\n# at 9x\n", 2, 0, 48, -1, 0, false, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ContinuedRecord r = parse_record_to_continue(c.text, "game.keys");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.script.seed, uint16_t{7});
        EXPECT_EQ(r.script.events.size(), c.events);
        EXPECT_EQ(r.resume_pass, c.resume_pass);
        EXPECT_EQ(r.whole_bytes, c.whole_bytes);
        ASSERT_EQ(r.final_esc.has_value(), c.esc_offset >= 0);
        if (r.final_esc) {
            EXPECT_EQ(r.final_esc->offset, static_cast<uint64_t>(c.esc_offset));
            EXPECT_EQ(r.final_esc->size, c.esc_size);
        }
        EXPECT_EQ(r.marked_after_esc, c.marked_after_esc);
        EXPECT_EQ(r.event_lines, c.event_lines);
    }
}

// A game worth continuing got past the title screens and, begun from a key script, took a live
// key; the rest is no game of the player's.
TEST(ContinueGame, AGameToContinueGotPastTheTitleAndTookALiveKey) {
    struct Case {
        const char* text;
        bool past_title, scripted_only;
    };
    const std::vector<Case> cases = {
        {"", false, false},
        {"seed 7\n", false, false},
        {"seed 7\n0 space\n0 space\n", false, false},
        {"seed 7\n0 space\n0 space\n# at 0\n", true, false},
        {"seed 7\n0 space\n0 space\n5 up\n", true, false},  // a record made before the marks
        {"seed 7\n# keys from a script\n0 space\n0 space\n# at 0\n80 up\n", true, true},
        {"seed 7\n# keys from a script\n0 space\n0 space\n# at 0\n# live keys\n80 up\n", true,
         false},
        {"seed 7\n0 space\n0 space\n9 up\n7 up\n", true, false},  // damaged, yet played
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ContinuedRecord r = parse_record_to_continue(c.text, "game.keys");
        EXPECT_EQ(r.past_title, c.past_title);
        EXPECT_EQ(r.scripted_only, c.scripted_only);
        EXPECT_EQ(r.worth_continuing(), c.past_title && !c.scripted_only);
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

// An ASCII text as UTF-16LE with its byte-order mark.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) out += {c, '\0'};
    return out;
}

// A record saved as UTF-16 reads as its UTF-8 text, but is not continued: the game's new lines,
// written in UTF-8 at places of the UTF-8 text, would mix the two. The file stays as it was.
TEST(ContinueGame, AUtf16RecordReadsAsItsTextButIsNotContinuedInPlace) {
    const std::string text = "seed 7\n# live keys\n0 space\n0 space\n40 up\n# at 90\n";
    const ContinuedRecord utf8 = parse_record_to_continue(text, "game.keys");
    const ContinuedRecord wide = parse_record_to_continue(utf16le(text), "game.keys");
    ASSERT_TRUE(utf8.ok) << utf8.error;
    ASSERT_TRUE(wide.ok) << wide.error;
    EXPECT_FALSE(utf8.utf16);
    EXPECT_TRUE(wide.utf16);
    EXPECT_EQ(wide.script.seed, utf8.script.seed);
    EXPECT_EQ(wide.script.events.size(), utf8.script.events.size());
    EXPECT_EQ(wide.resume_pass, utf8.resume_pass);
    EXPECT_EQ(wide.worth_continuing(), utf8.worth_continuing());

    std::string dir_template =
        (std::filesystem::temp_directory_path() / "porssipeli-utf16-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
    const std::string path = dir_template + "/game.keys";
    std::ofstream(path, std::ios::binary) << utf16le(text);
    std::string error;
    EXPECT_FALSE(take_game_record(path, RecordPlace::named, error).has_value());
    EXPECT_EQ(error, utf16_refusal(path));
    std::ostringstream after;
    after << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(after.str(), utf16le(text));
    unlink(path.c_str());
    rmdir(dir_template.c_str());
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
