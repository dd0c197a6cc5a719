// The summary line a record of live play carries beside its progress marks: written and read
// back alike, names in UTF-8 without control characters, fields a later reader does not know
// passed by, malformed lines refused; a comment to key scripts, written only with the marks.
#include "run/game_summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "run/continue_game.h"
#include "run/key_recorder.h"
#include "run/keyscript.h"

namespace {

GameSummary summary(int day, int month, int year, int64_t wealth, int place,
                    const std::string& winner_utf8 = "") {
    GameSummary s;
    s.date = {day, month, year};
    s.wealth = wealth;
    s.place = place;
    s.won = !winner_utf8.empty();
    const std::string cp437 = utf8_to_cp437(winner_utf8);
    cp437.copy(s.winner.data(), s.winner.size() - 1);
    return s;
}

std::string line_of(const GameSummary& s) {
    char line[kSummaryLineSize];
    return std::string(line, write_summary_line(s, line, sizeof line));
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void expect_same(const GameSummary& a, const GameSummary& b) {
    EXPECT_EQ(a.date.day, b.date.day);
    EXPECT_EQ(a.date.month, b.date.month);
    EXPECT_EQ(a.date.year, b.date.year);
    EXPECT_EQ(a.wealth, b.wealth);
    EXPECT_EQ(a.place, b.place);
    EXPECT_EQ(a.won, b.won);
    EXPECT_STREQ(a.winner.data(), b.winner.data());
}

TEST(GameSummary, LinesReadBackAsTheSummaryTheyWereWrittenFrom) {
    struct Case {
        GameSummary summary;
        const char* line;
    };
    const Case cases[] = {
        {summary(1, 1, 2000, 0, 10), "# summary date=1.1.2000 wealth=0 place=10\n"},
        {summary(30, 12, 2010, -2147483648LL, 1),
         "# summary date=30.12.2010 wealth=-2147483648 place=1\n"},
        {summary(26, 5, 2010, 192902, 3, "Hirvi Peruna"),
         "# summary date=26.5.2010 wealth=192902 place=3 winner=\"Hirvi Peruna\"\n"},
        // Dotted letters as UTF-8; a quote and a backslash escaped.
        {summary(2, 3, 2001, 5, 2, "Äijä \"Iso\" \\Öhkö"),
         "# summary date=2.3.2001 wealth=5 place=2 winner=\"\xC3\x84ij\xC3\xA4 \\\"Iso\\\" "
         "\\\\\xC3\x96hk\xC3\xB6\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = line_of(c.summary);
        EXPECT_EQ(line, c.line);
        ASSERT_EQ(line.substr(0, kSummaryComment.size()), kSummaryComment);
        const std::string fields =
            line.substr(kSummaryComment.size(), line.size() - kSummaryComment.size() - 1);
        const std::optional<GameSummary> read = parse_summary_fields(fields);
        ASSERT_TRUE(read.has_value());
        expect_same(*read, c.summary);
    }
}

TEST(GameSummary, ControlCharactersOfANameAreNeverWritten) {
    GameSummary s = summary(1, 1, 2000, 1, 1, "A");
    const char name[] =
        "A\nB\rC\x1b"
        "D\x7f"
        "E";
    std::copy(std::begin(name), std::end(name), s.winner.begin());
    const std::string line = line_of(s);
    EXPECT_EQ(line, "# summary date=1.1.2000 wealth=1 place=1 winner=\"ABCDE\"\n");
    // The longest name, every character of it three bytes long in UTF-8, still fits whole.
    s.winner.fill('\xB0');  // a shade block, U+2591
    s.winner.back() = '\0';
    std::string shades;
    for (int i = 0; i < kInvestorNameSize - 1; ++i) shades += "\xE2\x96\x91";
    EXPECT_EQ(line_of(s), "# summary date=1.1.2000 wealth=1 place=1 winner=\"" + shades + "\"\n");
}

TEST(GameSummary, FieldsALaterReaderAddsArePassedByAndMalformedOnesRefused) {
    const auto read = parse_summary_fields(
        "speed=3450 place=4 note=\"a b=c\" date=7.8.2003 wealth=12 winner=\"Q\" extra=1");
    ASSERT_TRUE(read.has_value());
    expect_same(*read, summary(7, 8, 2003, 12, 4, "Q"));
    for (const char* bad : {
             "",                                           // nothing
             "date=1.1.2000 wealth=1",                     // no place
             "date=1.1.2000 place=1",                      // no wealth
             "wealth=1 place=1",                           // no date
             "date=31.1.2000 wealth=1 place=1",            // no such day
             "date=1.13.2000 wealth=1 place=1",            // no such month
             "date=1.1 wealth=1 place=1",                  // no year
             "date=1.1.2000 wealth=x place=1",             // no number
             "date=1.1.2000 wealth=1 place=11",            // past the ten investors
             "date=1.1.2000 wealth=1 place=0",             //
             "date=1.1.2000 wealth=1 place=1 winner=Q",    // a name unquoted
             "date=1.1.2000 wealth=1 place=1 winner=\"Q",  // unclosed
             "date=1.1.2000  wealth=1 place=1",            // two spaces
             "date=1.1.2000 wealth=\"1\" place=1",         // a number quoted
             "date=1.1.2000 wealth=1 place=1 =3",          // no name
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_summary_fields(bad).has_value());
    }
}

// A record's summary lines are comments: its keys, its resume pass and its marks read as without
// them, whatever the name holds; the last one is the record's.
TEST(GameSummary, ARecordReadsItsKeysAndResumePassAsWithoutItsSummaries) {
    const std::string plain = "seed 7\n0 space\n0 space\n# at 10\n40 down\n# at 3450\n";
    const std::string summed =
        "seed 7\n0 space\n0 space\n# at 10\n# summary date=1.1.2000 wealth=1 place=2 "
        "winner=\"5 esc\"\n40 down\n# at 3450\n# summary date=2.1.2000 wealth=3 place=4\n";
    const ContinuedRecord a = parse_record_to_continue(plain, "a.keys");
    const ContinuedRecord b = parse_record_to_continue(summed, "b.keys");
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    ASSERT_EQ(b.script.events.size(), a.script.events.size());
    for (size_t i = 0; i < a.script.events.size(); ++i) {
        EXPECT_EQ(b.script.events[i].pass, a.script.events[i].pass);
        EXPECT_EQ(b.script.events[i].key, a.script.events[i].key);
    }
    EXPECT_EQ(b.resume_pass, a.resume_pass);
    EXPECT_TRUE(a.summary.empty());
    EXPECT_EQ(b.summary, "date=2.1.2000 wealth=3 place=4");
    // As a key script too.
    const KeyScriptResult script = parse_key_script(summed, "b.keys");
    ASSERT_TRUE(script.ok) << script.error;
    EXPECT_EQ(script.script.events.size(), 3u);
}

// The recorder writes the summary after each progress mark, its source asked each time, and none
// where it writes no marks (a headless --record).
TEST(GameSummary, TheRecorderWritesASummaryAfterEveryMarkAndOnlyThen) {
    struct Source {
        int asked = 0;
    };
    for (const bool marks : {true, false}) {
        SCOPED_TRACE(marks);
        const std::string path = ::testing::TempDir() + "record_summary.txt";
        RecordFile file;
        std::string why;
        ASSERT_TRUE(file.open_for_record(path, why)) << why;
        KeyRecorder rec;
        ASSERT_TRUE(rec.start(std::move(file), 4, RecordStyle{marks, false}));
        Source source;
        rec.summarize_by({&source, [](const void* context, GameSummary& out) {
                              auto* s = static_cast<Source*>(const_cast<void*>(context));
                              ++s->asked;
                              out = GameSummary{};
                              out.date = {s->asked, 1, 2000};
                              out.wealth = 100 * s->asked;
                              out.place = s->asked;
                          }});
        rec.write(0, Key{false, ' '});
        rec.reached(0);
        rec.flush_if_due(0);
        rec.reached(3000);
        rec.flush_if_due(KeyRecorder::kFlushPeriodNs);
        rec.write(3100, kKeyDown, true);
        rec.reached(3200);
        EXPECT_TRUE(rec.close());
        const std::string text = read_text(path);
        if (marks)
            EXPECT_EQ(text,
                      "seed 4\n0 space\n# at 0\n# summary date=1.1.2000 wealth=100 place=1\n"
                      "# at 3000\n# summary date=2.1.2000 wealth=200 place=2\n3100 down\n"
                      "# at 3200\n# summary date=3.1.2000 wealth=300 place=3\n");
        else
            EXPECT_EQ(text, "seed 4\n0 space\n3100 down\n");
        EXPECT_EQ(source.asked, marks ? 3 : 0);
        std::remove(path.c_str());
    }
}

}  // namespace
