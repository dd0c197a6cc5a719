// The key record: a key script of the keys read, written in whole lines.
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

// Live play's progress marks: at each due flush in which the game went on, "# at PASS" after the
// keys; no mark while the game stands (the same pass) or before play began; due even without
// keys; not before the period is over; and a script that ignores them.
TEST(KeyRecorder, ProgressMarksFollowTheKeysOfEachFlushInWhichTheGameWentOn) {
    const std::string path = ::testing::TempDir() + "record_marks.txt";
    const auto on_disk = [&] {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    constexpr uint64_t kSecond = KeyRecorder::kFlushPeriodNs;
    KeyRecorder rec;
    ASSERT_TRUE(rec.open(path, 9));
    rec.mark_progress(true);
    rec.write(0, Key{false, ' '});
    rec.flush_if_due(0);  // on the title screen: no pass played yet
    EXPECT_EQ(on_disk(), "seed 9\n0 space\n");
    rec.write(40, kKeyRight);
    rec.flush_if_due(kSecond / 2, 70);  // within the second: nothing yet
    EXPECT_EQ(on_disk(), "seed 9\n0 space\n");
    rec.flush_if_due(kSecond, 3450);
    EXPECT_EQ(on_disk(), "seed 9\n0 space\n40 right\n# at 3450\n");
    rec.flush_if_due(3 * kSecond, 3450);  // a screen that waits: the game did not go on
    rec.flush_if_due(4 * kSecond, 7000);  // no key, but the game went on
    rec.write(7100, kKeyEsc);
    EXPECT_TRUE(rec.close());
    const std::string text = on_disk();
    EXPECT_EQ(text, "seed 9\n0 space\n40 right\n# at 3450\n# at 7000\n7100 esc\n");
    const KeyScript s = parse_ok(text);
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[2].pass, 7100u);

    // Without marks, a flush with no key writes nothing.
    KeyRecorder unmarked;
    ASSERT_TRUE(unmarked.open(path, 9));
    unmarked.flush_if_due(0, 100);
    EXPECT_TRUE(unmarked.close());
    EXPECT_EQ(on_disk(), "seed 9\n");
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

}  // namespace
