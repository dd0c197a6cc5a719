// Key delivery of a run: script events by pass, one per pass, blocking reads at once, the end of
// a headless script, the day limit and recording.
#include "platform/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/headless_display.h"
#include "platform/keyboard.h"
#include "platform/run_control.h"
#include "platform/screen.h"

namespace {

KeyScript script_of(std::vector<KeyEvent> events) {
    KeyScript s;
    s.events = std::move(events);
    return s;
}

struct ScriptedRun {
    Screen screen;
    HeadlessDisplay display;
    KeyScript script;
    std::optional<Session> session;

    explicit ScriptedRun(std::vector<KeyEvent> events,
                         std::optional<uint64_t> max_days = std::nullopt,
                         KeyRecorder* recorder = nullptr)
        : script(script_of(std::move(events))) {
        SessionOptions o;
        o.display = &display;
        o.script = &script;
        o.max_days = max_days;
        o.recorder = recorder;
        session.emplace(screen, o);
    }
};

// Polls once in each of n passes, as the tick loop does; returns the key of each pass: -1 for
// none, 256 + the scan code for an extended key.
std::vector<int> poll_passes(int n) {
    std::vector<int> read;
    for (int i = 0; i < n; ++i) {
        begin_pass();
        if (!kbhit()) {
            read.push_back(-1);
            continue;
        }
        const int code = getch();
        read.push_back(code != 0 ? code : 256 + getch());
    }
    return read;
}

TEST(Session, EventsArriveAtTheirPassOnePerPass) {
    ScriptedRun run({{2, {false, 'a'}}, {2, {false, 'b'}}, {3, {false, 'c'}}, {7, {false, 'd'}}},
                    uint64_t{100});
    // 'b' and 'c' pile up behind 'a' and come one per pass, in order.
    EXPECT_EQ(poll_passes(9), (std::vector<int>{-1, -1, 'a', 'b', 'c', -1, -1, 'd', -1}));
    EXPECT_EQ(run.session->passes(), 9u);
    EXPECT_EQ(run.session->end_reason(), EndReason::none);
}

TEST(Session, ExtendedKeyReadsAsZeroThenScanCodeInOnePass) {
    ScriptedRun run({{0, kKeyUp}, {0, {false, 'k'}}}, uint64_t{1});
    begin_pass();
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 0);
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 72);
    EXPECT_FALSE(kbhit());  // the next event waits for the next pass
    begin_pass();
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'k');
}

TEST(Session, BlockingReadsTakeTheNextEventWhateverItsPass) {
    ScriptedRun run({{0, {false, ' '}}, {500, kKeyDown}, {900, {false, 'q'}}});
    EXPECT_EQ(getch(), ' ');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 80);
    EXPECT_EQ(getch(), 'q');
    EXPECT_FALSE(quit_requested());
    // Nothing left: a headless blocking read ends the run as Esc would.
    EXPECT_EQ(getch(), 27);
    EXPECT_TRUE(quit_requested());
    EXPECT_EQ(run.session->end_reason(), EndReason::keys_exhausted);
}

TEST(Session, ExhaustedScriptWithoutDayLimitEndsThePollingPass) {
    ScriptedRun run(std::vector<KeyEvent>{{1, Key{false, 'x'}}});
    EXPECT_EQ(poll_passes(3), (std::vector<int>{-1, 'x', 27}));
    EXPECT_EQ(run.session->end_reason(), EndReason::keys_exhausted);
}

TEST(Session, ExhaustedScriptWithDayLimitFindsNoKey) {
    ScriptedRun run({}, uint64_t{2});
    EXPECT_EQ(poll_passes(4), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_FALSE(quit_requested());
    EXPECT_TRUE(begin_day());
    EXPECT_TRUE(begin_day());
    EXPECT_FALSE(begin_day());
    EXPECT_EQ(run.session->days_run(), 2u);
    EXPECT_EQ(run.session->end_reason(), EndReason::max_days);
}

TEST(Session, ZeroDaysEndsBeforeTheFirstDay) {
    ScriptedRun run({}, uint64_t{0});
    EXPECT_FALSE(begin_day());
    EXPECT_EQ(run.session->days_run(), 0u);
}

TEST(Session, RecordsPollsAtTheirPassAndBlockingReadsAtTheNextPass) {
    const std::string path = ::testing::TempDir() + "session_record.txt";
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.open(path, 9));
    {
        ScriptedRun run({{0, {false, ' '}}, {0, {false, ' '}}, {1, kKeyRight}, {1, {false, '+'}}},
                        uint64_t{5}, &recorder);
        EXPECT_EQ(getch(), ' ');  // a title screen before play: recorded at pass 0
        EXPECT_EQ(getch(), ' ');
        EXPECT_EQ(poll_passes(4), (std::vector<int>{-1, 256 + 77, '+', -1}));
    }
    ASSERT_TRUE(recorder.close());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "seed 9\n0 space\n0 space\n1 right\n2 plus\n");
    std::remove(path.c_str());
}

}  // namespace
