// The key record: a key script of the keys read, written in whole lines; the progress marks of
// live play; a continued record mended in place before its new lines, whatever fails.
#include "run/key_recorder.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/keyscript.h"

namespace {

KeyScript parse_ok(const std::string& text) {
    const KeyScriptResult r = parse_key_script(text, "keys.txt");
    EXPECT_TRUE(r.ok) << r.error;
    return r.script;
}

TEST(KeyRecorder, WritesSeedThenOneLinePerKeyReadableAsAScript) {
    const std::string path = ::testing::TempDir() + "record_test.txt";
    {
        KeyRecorder rec;
        ASSERT_TRUE(rec.open(path, 321));
        rec.write(0, Key{false, ' '});
        rec.write(5, kKeyUp);
        rec.write(5, Key{false, 'K'});
        rec.write(9, Key{true, 59});
        rec.write(12, kKeyEsc);
        EXPECT_TRUE(rec.close());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "seed 321\n0 space\n5 up\n5 75\n9 ext:59\n12 esc\n");
    const KeyScript s = parse_ok(text.str());
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[3].key, (Key{true, 59}));
    std::remove(path.c_str());
}

TEST(KeyRecorder, UnwritablePathFailsToOpen) {
    KeyRecorder rec;
    EXPECT_FALSE(rec.open("/nonexistent/dir/rec.txt", 1));
    EXPECT_FALSE(rec.is_open());
}

TEST(KeyRecorder, OpeningAndWritingFailuresSayWhy) {
    KeyRecorder rec;
    EXPECT_FALSE(rec.open(::testing::TempDir(), 1));
    EXPECT_EQ(rec.error(), "Is a directory");
    // A full device of the test's own (root only), never the machine's.
    const std::string full = ::testing::TempDir() + "record_full_device";
    std::remove(full.c_str());
    if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root)";
    ASSERT_TRUE(rec.open(full, 1));
    rec.write(0, kKeyEsc);
    EXPECT_FALSE(rec.close());
    EXPECT_EQ(rec.error(), "No space left on device");
    std::remove(full.c_str());
}

// A file that stops growing part way (here a file size limit, as a full disk does) keeps only
// whole lines: the record still replays up to its last one.
TEST(KeyRecorder, ARecordThatStopsEarlyEndsOnAWholeLine) {
    const std::string path = ::testing::TempDir() + "record_full.txt";
    std::remove(path.c_str());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1000, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    KeyRecorder rec;
    const bool opened = rec.open(path, 7);
    for (uint64_t pass = 0; pass < 2000; ++pass) {
        rec.write(pass, Key{true, static_cast<uint8_t>(pass % 256)});
        if (pass % 100 == 99) rec.flush();  // a day start now and then
    }
    const bool closed = rec.close();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    ASSERT_TRUE(opened) << rec.error();
    EXPECT_FALSE(closed);
    EXPECT_EQ(rec.error(), "File too large");

    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string record = text.str();
    ASSERT_FALSE(record.empty());
    EXPECT_LE(record.size(), 1000u);
    EXPECT_EQ(record.back(), '\n');
    const KeyScript s = parse_ok(record);
    ASSERT_FALSE(s.events.empty());
    EXPECT_EQ(*s.seed, 7);
    for (size_t i = 0; i < s.events.size(); ++i) EXPECT_EQ(s.events[i].pass, i);
    std::remove(path.c_str());
}

TEST(KeyRecorder, WholeLinesReachTheFileAtEachFlushBeforeTheEnd) {
    const std::string path = ::testing::TempDir() + "record_flush.txt";
    KeyRecorder rec;
    ASSERT_TRUE(rec.open(path, 3));
    rec.write(4, kKeyUp);
    const auto on_disk = [&] {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(on_disk(), "");  // buffered
    rec.flush();
    EXPECT_EQ(on_disk(), "seed 3\n4 up\n");
    // Far more than the buffer holds: it is handed on in whole lines as it fills.
    for (uint64_t pass = 5; pass < 20000; ++pass) rec.write(pass, Key{false, 'k'});
    const std::string part = on_disk();
    EXPECT_GT(part.size(), 20u);
    EXPECT_EQ(part.back(), '\n');
    EXPECT_TRUE(rec.close());
    EXPECT_EQ(parse_ok(on_disk()).events.size(), 19996u);
    std::remove(path.c_str());
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record of live play: a mark as soon as play begins, then at each flush, once a second, in
// which the game went on, and a last one at the end; none while the game stands still.
TEST(KeyRecorder, ProgressMarksFollowLivePlayOnceASecond) {
    const std::string path = ::testing::TempDir() + "record_marks.txt";
    RecordFile file;
    std::string why;
    ASSERT_TRUE(file.open_for_record(path, why)) << why;
    KeyRecorder rec;
    ASSERT_TRUE(rec.start(std::move(file), 4, RecordStyle{true, false}));
    constexpr uint64_t kSecond = KeyRecorder::kFlushPeriodNs;
    rec.write(0, Key{false, ' '});
    rec.flush_if_due(0);  // the first lines go at once; no play yet, no mark
    EXPECT_EQ(read_text(path), "seed 4\n0 space\n");
    rec.write(0, Key{false, ' '});
    rec.reached(0);
    rec.flush_if_due(kSecond / 10);  // play began: its first mark at once
    EXPECT_EQ(read_text(path), "seed 4\n0 space\n0 space\n# at 0\n");
    rec.reached(2000);
    rec.flush_if_due(kSecond);  // not yet a second since the last flush
    EXPECT_EQ(read_text(path), "seed 4\n0 space\n0 space\n# at 0\n");
    rec.flush_if_due(kSecond / 10 + kSecond);
    rec.reached(2000);
    rec.flush_if_due(3 * kSecond);  // stood still (the pause): no mark
    EXPECT_EQ(read_text(path), "seed 4\n0 space\n0 space\n# at 0\n# at 2000\n");
    rec.reached(2500);
    rec.write(2500, kKeyDown, true);
    rec.reached(2600);
    EXPECT_TRUE(rec.close());
    const std::string text = read_text(path);
    EXPECT_EQ(text, "seed 4\n0 space\n0 space\n# at 0\n# at 2000\n2500 down\n# at 2600\n");
    // Comments to a key script: the keys replay as before.
    EXPECT_EQ(parse_ok(text).events.size(), 3u);
    std::remove(path.c_str());
}

// A game begun from a key script says so, and says where the first live key comes.
TEST(KeyRecorder, AScriptedGameSaysWhereItsLiveKeysBegin) {
    const std::string path = ::testing::TempDir() + "record_scripted.txt";
    RecordFile file;
    std::string why;
    ASSERT_TRUE(file.open_for_record(path, why)) << why;
    KeyRecorder rec;
    ASSERT_TRUE(rec.start(std::move(file), 4, RecordStyle{false, true}));
    rec.write(0, Key{false, ' '});
    rec.write(9, kKeyUp);
    EXPECT_TRUE(rec.awaiting_live());
    rec.write(30, kKeyDown, true);
    rec.write(31, kKeyDown, true);
    EXPECT_FALSE(rec.awaiting_live());
    EXPECT_TRUE(rec.close());
    EXPECT_EQ(read_text(path),
              "seed 4\n# keys from a script\n0 space\n9 up\n# live keys\n30 down\n31 down\n");
    std::remove(path.c_str());
}

// Going on in a record changes nothing of it before the first new line; then the final Esc
// becomes a comment of its length (its pass kept by a mark), a part line goes, and the new lines
// follow: the record replays the whole game, no Esc in its middle.
TEST(KeyRecorder, GoingOnInARecordMendsItOnlyWithTheFirstNewLine) {
    const std::string path = ::testing::TempDir() + "record_continue.txt";
    struct Case {
        std::string old;
        uint64_t pass;  // of the first new key
        std::string after;
    };
    const std::vector<Case> cases = {
        {"seed 5\n0 space\n0 space\n7 esc\n", 9, "seed 5\n0 space\n0 space\n# esc\n# at 7\n9 up\n"},
        {"seed 5\n0 space\n0 space\n# at 0\n1234 esc\n# at 1234\n12", 1300,
         "seed 5\n0 space\n0 space\n# at 0\n# esc   \n# at 1234\n1300 up\n"},
        {"seed 5\n0 space\n0 space\n# at 0\n12 esc\r\n", 13,
         "seed 5\n0 space\n0 space\n# at 0\n# esc  \n# at 12\n13 up\n"},
        {"seed 5\n0 space\n0 space\n40 down\n# at 90\n", 91,
         "seed 5\n0 space\n0 space\n40 down\n# at 90\n91 up\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        std::ofstream(path, std::ios::binary) << c.old;
        const ContinuedRecord record = parse_record_to_continue(c.old, path);
        ASSERT_TRUE(record.ok) << record.error;
        RecordFile file;
        std::string why;
        ASSERT_TRUE(file.open_existing(path, RecordFile::Links::follow, why)) << why;
        {
            KeyRecorder rec;
            RecordFile same;
            ASSERT_TRUE(same.open_existing(path, RecordFile::Links::follow, why)) << why;
            rec.go_on_in(std::move(same), record, {});
            rec.flush();
            EXPECT_TRUE(rec.close());
            EXPECT_EQ(read_text(path), c.old);  // nothing new: the record is as it was
        }
        KeyRecorder rec;
        rec.go_on_in(std::move(file), record, {});
        rec.write(c.pass, kKeyUp);
        rec.flush();
        EXPECT_TRUE(rec.close());
        const std::string after = read_text(path);
        EXPECT_EQ(after, c.after);
        const ContinuedRecord again = parse_record_to_continue(after, path);
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_GE(again.resume_pass, record.resume_pass);
        EXPECT_EQ(again.script.events.size(), record.script.events.size() + 1);
    }
    std::remove(path.c_str());
}

// A disk that fills at any write of the mending (here a file size limit, as a full disk does):
// the record stays one that continues at the pass it stood at, whatever step failed.
TEST(KeyRecorder, AFullDiskWhileMendingLeavesARecordThatContinuesWhereItStood) {
    const std::string path = ::testing::TempDir() + "record_continue_full.txt";
    const std::string old = "seed 5\n0 space\n0 space\n40 down\n50000 esc\n";
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Room for nothing, for part of the mark, for the mark, for part of the new line.
    for (const size_t room : {size_t{0}, size_t{4}, size_t{11}, size_t{15}}) {
        SCOPED_TRACE(room);
        std::ofstream(path, std::ios::binary) << old;
        const ContinuedRecord record = parse_record_to_continue(old, path);
        RecordFile file;
        std::string why;
        ASSERT_TRUE(file.open_existing(path, RecordFile::Links::follow, why)) << why;
        KeyRecorder rec;
        rec.go_on_in(std::move(file), record, {});
        const rlimit small{old.size() + room, limit.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        rec.write(50001, kKeyUp);
        rec.write(50002, kKeyDown);
        const bool closed = rec.close();
        setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_FALSE(closed);
        EXPECT_EQ(rec.error(), "File too large");
        const std::string after = read_text(path);
        const ContinuedRecord again = parse_record_to_continue(after, path);
        ASSERT_TRUE(again.ok) << after;
        EXPECT_EQ(again.resume_pass, 50000u) << after;
        EXPECT_EQ(again.script.events.size(), 3u) << after;
        EXPECT_EQ(after.back(), '\n');
    }
    std::signal(SIGXFSZ, old_handler);
    std::remove(path.c_str());
}

TEST(KeyRecorder, FlushIfDueHandsLinesOnAtMostOnceASecondOfTheTimeGiven) {
    const std::string path = ::testing::TempDir() + "record_flush_if_due.txt";
    KeyRecorder rec;
    ASSERT_TRUE(rec.open(path, 3));
    const auto on_disk = [&] {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    constexpr uint64_t kSecond = KeyRecorder::kFlushPeriodNs;
    // Each step writes a key at its pass (or none), then asks for a flush at its time.
    struct Step {
        uint64_t pass;  // 0: no key
        uint64_t now_ns;
        const char* on_disk;
    };
    const Step steps[] = {
        {0, 40 * kSecond, "seed 3\n"},                        // the first line goes at once
        {4, 40 * kSecond + kSecond / 2, "seed 3\n"},          // within the second: kept
        {0, 41 * kSecond - 1, "seed 3\n"},                    // a nanosecond short of it
        {0, 41 * kSecond, "seed 3\n4 up\n"},                  // a second after the last flush
        {6, 41 * kSecond + 1, "seed 3\n4 up\n"},              // kept again
        {0, 90 * kSecond, "seed 3\n4 up\n6 up\n"},            // long after
        {0, 95 * kSecond, "seed 3\n4 up\n6 up\n"},            // nothing new waits
        {9, 95 * kSecond + 1, "seed 3\n4 up\n6 up\n9 up\n"},  // the last flush was long ago
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now_ns);
        if (step.pass) rec.write(step.pass, kKeyUp);
        rec.flush_if_due(step.now_ns);
        EXPECT_EQ(on_disk(), step.on_disk);
    }
    EXPECT_TRUE(rec.close());
    std::remove(path.c_str());
}

// A key the player typed reaches the file at once, with whatever waited before it, in whole
// lines; a script's keys, a close's Esc and the marks wait for the run's flush.
TEST(KeyRecorder, ALiveKeyReachesTheFileAtOnceAndOtherLinesWaitForTheFlush) {
    const std::string path = ::testing::TempDir() + "record_live.txt";
    RecordFile file;
    std::string why;
    ASSERT_TRUE(file.open_for_record(path, why)) << why;
    KeyRecorder rec;
    ASSERT_TRUE(rec.start(std::move(file), 5, RecordStyle{true, true}));
    constexpr uint64_t kSecond = KeyRecorder::kFlushPeriodNs;
    rec.flush_if_due(0);
    struct Step {
        uint64_t pass;
        Key key;
        bool live;
        const char* on_disk;  // after the key is written, before any flush
    };
    const Step steps[] = {
        {0, Key{false, ' '}, false, "seed 5\n# keys from a script\n"},
        {0, Key{false, ' '}, false, "seed 5\n# keys from a script\n"},
        {40, kKeyDown, true,
         "seed 5\n# keys from a script\n0 space\n0 space\n# live keys\n40 down\n"},
        {41, kKeyUp, true,
         "seed 5\n# keys from a script\n0 space\n0 space\n# live keys\n40 down\n41 up\n"},
        {50, kKeyEsc, false,
         "seed 5\n# keys from a script\n0 space\n0 space\n# live keys\n40 down\n41 up\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pass);
        rec.reached(step.pass);
        rec.write(step.pass, step.key, step.live);
        EXPECT_EQ(read_text(path), step.on_disk);
    }
    // The run's flush hands on the rest, with the first mark.
    rec.flush_if_due(kSecond / 2);
    EXPECT_TRUE(rec.close());
    EXPECT_EQ(read_text(path),
              "seed 5\n# keys from a script\n0 space\n0 space\n# live keys\n40 down\n41 up\n"
              "50 esc\n# at 50\n");
    std::remove(path.c_str());
}

}  // namespace
