// Key delivery of a run: script events by pass, one per pass, blocking reads at once, the end of
// a headless script, the day limit and recording; a continued game's replay, unseen and
// unrecorded until play goes live.
#include "run/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "display/headless_display.h"
#include "display/pacing.h"
#include "host/record_file.h"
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
// none, else its key_number.
std::vector<int> poll_passes(int n) {
    std::vector<int> read;
    for (int i = 0; i < n; ++i) {
        begin_pass();
        if (!kbhit()) {
            read.push_back(-1);
            continue;
        }
        const int code = getch();
        read.push_back(code != 0 ? code : key_number(Key{true, static_cast<uint8_t>(getch())}));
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
    EXPECT_EQ(getch(), kKeyDown.code);
    EXPECT_EQ(getch(), 'q');
    EXPECT_FALSE(quit_requested());
    // Nothing left: a headless blocking read ends the run as Esc would.
    EXPECT_EQ(getch(), kKeyEsc.code);
    EXPECT_TRUE(quit_requested());
    EXPECT_EQ(run.session->end_reason(), EndReason::keys_exhausted);
}

TEST(Session, ExhaustedScriptWithoutDayLimitEndsThePollingPass) {
    ScriptedRun run(std::vector<KeyEvent>{{1, Key{false, 'x'}}});
    EXPECT_EQ(poll_passes(3), (std::vector<int>{-1, 'x', kKeyEsc.code}));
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
        EXPECT_EQ(poll_passes(4), (std::vector<int>{-1, key_number(kKeyRight), '+', -1}));
    }
    ASSERT_TRUE(recorder.close());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "seed 9\n0 space\n0 space\n1 right\n2 plus\n");
    std::remove(path.c_str());
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A window as the session sees it: live keys typed in at a given pass, the passes it was shown
// and when it went live.
class FakeWindow final : public Display {
  public:
    void on_pass(Screen&, KeyQueue& keys) override {
        ++passes_seen;
        if (passes_seen == type_at_seen_pass) keys.push(typed);
        if (passes_seen == hold_at_seen_pass) held_now();
        if (passes_seen == f9_at_seen_pass) f9 = true;
    }
    void wait_for_input(Screen&, KeyQueue&) override {
        ++waits;
        if (f9_at_wait) f9 = true;
        if (close_at_wait) closing = true;
    }
    bool switches_language() const override { return true; }
    bool take_language_switch() override { return std::exchange(f9, false); }
    bool has_live_keys() const override { return true; }
    bool closed() const override { return closing; }
    void begin_live(Screen&) override {
        live_at_pass = passes_seen;
        ++lives;
    }

    int passes_seen = 0;
    int type_at_seen_pass = -1;
    int hold_at_seen_pass = -1;  // paused there, or the focus lost
    Key typed{false, 'x'};
    int live_at_pass = -1;
    int lives = 0;
    bool closing = false;
    // F9 pressed: in the pass seen so many, or in a blocking read's wait.
    int f9_at_seen_pass = -1;
    bool f9_at_wait = false;
    bool close_at_wait = false;
    bool f9 = false;
    int waits = 0;
};

struct ReplayRun {
    Screen screen;
    FakeWindow window;
    KeyScript script;
    std::optional<Session> session;

    ReplayRun(std::vector<KeyEvent> events, uint64_t resume_pass, KeyRecorder* recorder) {
        script.events = std::move(events);
        SessionOptions o;
        o.display = &window;
        o.script = &script;
        o.recorder = recorder;
        o.replay = true;
        o.resume_pass = resume_pass;
        session.emplace(screen, o);
    }
};

TEST(Session, AReplayGoesLiveAtItsResumePassUnseenAndUnrecordedUntilThen) {
    const std::string path = ::testing::TempDir() + "session_replay.txt";
    struct Case {
        uint64_t resume_pass;
        int live_pass;  // the first pass the window sees
    };
    // The last key at pass 3; a dropped Esc at pass 6 holds the replay until then, and without
    // one play goes live once the keys have run out.
    for (const Case& c : {Case{6, 6}, Case{0, 4}, Case{3, 4}}) {
        SCOPED_TRACE(c.resume_pass);
        KeyRecorder recorder;
        ASSERT_TRUE(recorder.open(path, 5));
        {
            ReplayRun run({{0, {false, ' '}}, {0, {false, ' '}}, {1, kKeyDown}, {3, kKeyRight}},
                          c.resume_pass, &recorder);
            run.window.type_at_seen_pass = 2;  // a live key in the second pass live
            EXPECT_EQ(getch(), ' ');
            EXPECT_EQ(getch(), ' ');
            std::vector<int> want(static_cast<size_t>(c.live_pass) + 3, -1);
            want[1] = key_number(kKeyDown);
            want[3] = key_number(kKeyRight);
            want[static_cast<size_t>(c.live_pass) + 1] = 'x';
            EXPECT_EQ(poll_passes(c.live_pass + 3), want);
            EXPECT_EQ(run.window.lives, 1);
            EXPECT_EQ(run.window.live_at_pass, 0);  // before the first pass it saw
            EXPECT_EQ(run.window.passes_seen, 3);
            EXPECT_FALSE(run.session->replaying());
            EXPECT_EQ(run.session->end_reason(), EndReason::none);
        }
        ASSERT_TRUE(recorder.close());
        EXPECT_EQ(read_text(path), "seed 5\n" + std::to_string(c.live_pass + 1) + " 120\n");
    }
    std::remove(path.c_str());
}

TEST(Session, AReplayThatRunsOutOnAScreenEndsTheRunNeverLive) {
    ReplayRun run({{0, {false, ' '}}}, 0, nullptr);
    EXPECT_EQ(getch(), ' ');
    EXPECT_EQ(getch(), kKeyEsc.code);  // the help screen finds no key: no window, no live key
    EXPECT_TRUE(quit_requested());
    EXPECT_TRUE(run.session->replaying());
    EXPECT_EQ(run.session->end_reason(), EndReason::keys_exhausted);
    EXPECT_EQ(run.session->script_events_read(), 1u);
    EXPECT_EQ(run.window.lives, 0);
}

TEST(Session, AClosePolledInPlayIsRecordedAsEscAtItsPassAndNeverInAReplay) {
    const std::string path = ::testing::TempDir() + "session_close.txt";
    struct Case {
        bool replay;
        const char* record;
    };
    // A space read at pass 0, the window closed in pass 1. A new game records both; a replay
    // holds its keys already and, closed before it went live, adds nothing.
    for (const Case& c : {Case{false, "seed 5\n0 space\n1 esc\n"}, Case{true, "seed 5\n"}}) {
        SCOPED_TRACE(c.replay);
        KeyRecorder recorder;
        ASSERT_TRUE(recorder.open(path, 5));
        {
            Screen screen;
            FakeWindow window;
            const KeyScript script = script_of({{0, kKeySpace}});
            SessionOptions o;
            o.display = &window;
            o.script = &script;
            o.recorder = &recorder;
            o.replay = c.replay;
            o.resume_pass = 10;
            Session session(screen, o);
            EXPECT_EQ(poll_passes(1), std::vector<int>{' '});
            window.closing = true;
            EXPECT_EQ(poll_passes(1), std::vector<int>{kKeyEsc.code});
            EXPECT_EQ(session.end_reason(), EndReason::closed);
            EXPECT_EQ(session.replaying(), c.replay);
        }
        ASSERT_TRUE(recorder.close());
        EXPECT_EQ(read_text(path), c.record);
    }
    std::remove(path.c_str());
}

// A clock that shows the time it is set to.
struct SetClock final : Clock {
    uint64_t now = 0;
    uint64_t now_ns() override { return now; }
    void sleep_ns(uint64_t) override {}
};

TEST(Session, AWindowsRunHandsTheRecordOnOnceASecondByTheClockItIsGiven) {
    const std::string path = ::testing::TempDir() + "session_clock_record.txt";
    constexpr uint64_t kSecond = 1'000'000'000;
    // The file after each pass: the key of a pass is recorded as it is read and handed on at
    // the start of a pass, at most once a second of the clock (the seed line at once); without a
    // clock only at the end.
    struct Pass {
        uint64_t now_ns;
        const char* with_clock;
    };
    const Pass passes[] = {
        {10 * kSecond, "seed 9\n"},                                 // pass 0 reads "right"
        {10 * kSecond + kSecond / 2, "seed 9\n"},                   // within the second
        {11 * kSecond - 1, "seed 9\n"},                             // pass 2 reads "left"
        {11 * kSecond, "seed 9\n0 right\n2 left\n"},                // a second after the first
        {11 * kSecond + kSecond / 2, "seed 9\n0 right\n2 left\n"},  // pass 4 reads "up"
        {12 * kSecond - 1, "seed 9\n0 right\n2 left\n"},
    };
    const std::string whole = "seed 9\n0 right\n2 left\n4 up\n";
    for (const bool with_clock : {true, false}) {
        SCOPED_TRACE(with_clock);
        KeyRecorder recorder;
        ASSERT_TRUE(recorder.open(path, 9));
        {
            Screen screen;
            HeadlessDisplay display;
            const KeyScript script = script_of({{0, kKeyRight}, {2, kKeyLeft}, {4, kKeyUp}});
            SetClock clock;
            SessionOptions o;
            o.display = &display;
            o.script = &script;
            o.recorder = &recorder;
            o.max_days = 1;
            o.clock = with_clock ? &clock : nullptr;
            Session session(screen, o);
            for (const Pass& pass : passes) {
                clock.now = pass.now_ns;
                poll_passes(1);
                EXPECT_EQ(read_text(path), with_clock ? pass.with_clock : "") << clock.now;
            }
        }
        ASSERT_TRUE(recorder.close());
        EXPECT_EQ(read_text(path), whole);
    }
    std::remove(path.c_str());
}

// The window holds the game (a pause, the guide) or loses its focus: the record's lines and a
// mark of the pass reach the file at once, not at the next second of the clock, which a hold
// never comes to.
TEST(Session, AHoldWritesTheRecordAndAMarkAtOnce) {
    const std::string path = ::testing::TempDir() + "session_hold_record.txt";
    struct Case {
        int hold_at_seen_pass;
        const char* record;  // after 8 passes, the clock standing still
    };
    const Case cases[] = {
        {-1, "seed 4\n0 space\n0 space\n# at 0\n"},
        {6, "seed 4\n0 space\n0 space\n# at 0\n3 right\n# at 5\n"},
        {2, "seed 4\n0 space\n0 space\n# at 0\n# at 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold_at_seen_pass);
        RecordFile file;
        std::string why;
        ASSERT_TRUE(file.open_for_record(path, why)) << why;
        KeyRecorder recorder;
        ASSERT_TRUE(recorder.start(std::move(file), 4, RecordStyle{true, false}));
        {
            Screen screen;
            FakeWindow window;
            window.hold_at_seen_pass = c.hold_at_seen_pass;
            const KeyScript script = script_of({{0, kKeySpace}, {0, kKeySpace}, {3, kKeyRight}});
            SetClock clock;
            SessionOptions o;
            o.display = &window;
            o.script = &script;
            o.recorder = &recorder;
            o.clock = &clock;
            Session session(screen, o);
            EXPECT_EQ(getch(), ' ');
            EXPECT_EQ(getch(), ' ');
            poll_passes(8);
            EXPECT_EQ(read_text(path), c.record);
        }
        recorder.close();
    }
    std::remove(path.c_str());
}

}  // namespace

// F9 ends the run for the other language where it came: at the start of a pass, or at a blocking
// read of the pass that comes next; the keys read so far are kept at their passes, and nothing of
// the ending reaches the record.
TEST(Session, F9EndsTheRunAtItsPassWithTheKeysReadAndNothingRecorded) {
    const std::string path = ::testing::TempDir() + "session_f9.txt";
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.open(path, 5));
    {
        Screen screen;
        FakeWindow window;
        window.type_at_seen_pass = 3;  // a live key in pass 2
        window.f9_at_seen_pass = 4;    // F9 in pass 3
        const KeyScript script = script_of({{0, kKeySpace}, {1, kKeyDown}});
        SessionOptions o;
        o.display = &window;
        o.script = &script;
        o.recorder = &recorder;
        Session session(screen, o);
        EXPECT_EQ(poll_passes(3), (std::vector<int>{' ', key_number(kKeyDown), 'x'}));
        EXPECT_EQ(poll_passes(1), std::vector<int>{kKeyEsc.code});
        EXPECT_TRUE(quit_requested());
        EXPECT_EQ(session.end_reason(), EndReason::language);
        EXPECT_EQ(session.switch_pass(), 3u);
        EXPECT_FALSE(session.switch_at_read());
        const std::vector<KeyEvent> read = session.keys_read();
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[1].pass, 1u);
        EXPECT_EQ(read[1].key, kKeyDown);
        EXPECT_EQ(read[2].pass, 2u);
        EXPECT_EQ(read[2].key, window.typed);
    }
    ASSERT_TRUE(recorder.close());
    EXPECT_EQ(read_text(path), "seed 5\n0 space\n1 down\n2 120\n");
    {
        Screen screen;
        FakeWindow window;
        window.f9_at_wait = true;
        const KeyScript script = script_of({{0, kKeySpace}});
        SessionOptions o;
        o.display = &window;
        o.script = &script;
        Session session(screen, o);
        EXPECT_EQ(getch(), ' ');
        EXPECT_EQ(getch(), kKeyEsc.code);  // the help screen's read: F9 while it waits
        EXPECT_EQ(session.end_reason(), EndReason::language);
        EXPECT_EQ(session.switch_pass(), 0u);
        EXPECT_TRUE(session.switch_at_read());
        EXPECT_EQ(window.waits, 1);
    }
    std::remove(path.c_str());
}

// The run after F9: the keys read replayed unseen and unrecorded, live at the pass of F9 even
// while a key script's keys remain, which are then read at their passes and recorded; at a
// blocking read of that pass when F9 came in one, where a continued game would end instead.
TEST(Session, AfterF9TheReplayGoesLiveAtItsPassAndTheScriptGoesOnRecorded) {
    const std::string path = ::testing::TempDir() + "session_f9_replay.txt";
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.open(path, 5));
    {
        Screen screen;
        FakeWindow window;
        // Replayed: space at 0, Down at 1; the script's rest: Right at 4.
        const KeyScript script = script_of({{0, kKeySpace}, {1, kKeyDown}, {4, kKeyRight}});
        SessionOptions o;
        o.display = &window;
        o.script = &script;
        o.recorder = &recorder;
        o.replay = true;
        o.resume_pass = 3;
        o.replay_events = 2;
        Session session(screen, o);
        EXPECT_EQ(poll_passes(6),
                  (std::vector<int>{' ', key_number(kKeyDown), -1, -1, key_number(kKeyRight), -1}));
        EXPECT_EQ(window.lives, 1);
        EXPECT_EQ(window.passes_seen, 3);  // passes 3, 4 and 5
        EXPECT_FALSE(session.replaying());
    }
    ASSERT_TRUE(recorder.close());
    EXPECT_EQ(read_text(path), "seed 5\n4 right\n");
    for (const bool live_at_read : {false, true}) {
        SCOPED_TRACE(live_at_read);
        Screen screen;
        FakeWindow window;
        window.type_at_seen_pass = -1;
        const KeyScript script = script_of({{0, kKeySpace}});
        SessionOptions o;
        o.display = &window;
        o.script = &script;
        o.replay = true;
        o.resume_pass = 0;
        o.replay_events = 1;
        o.live_at_read = live_at_read;
        Session session(screen, o);
        EXPECT_EQ(getch(), ' ');
        if (!live_at_read) {
            EXPECT_EQ(getch(), kKeyEsc.code);
            EXPECT_EQ(session.end_reason(), EndReason::keys_exhausted);
            EXPECT_EQ(window.lives, 0);
            continue;
        }
        EXPECT_FALSE(kbhit());
        // The read waits live for the window's keys, until the window closes.
        window.close_at_wait = true;
        EXPECT_EQ(getch(), kKeyEsc.code);
        EXPECT_EQ(window.lives, 1);
        EXPECT_EQ(window.waits, 1);
        EXPECT_EQ(session.end_reason(), EndReason::closed);
    }
    std::remove(path.c_str());
}
