// The key record: a key script of the keys read, written in whole lines.
#include "platform/key_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/keyscript.h"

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
        // 'K' has no name of its own, so it is written as its number, 75. That is also the scan
        // code of the left arrow, which as an extended key would be written left instead.
        rec.write(5, Key{false, 'K'});
        rec.write(9, Key{true, 59});
        rec.write(12, kKeyEsc);
        // Closed before the file is read back, so that the comparison sees the whole text; a
        // failed write would also have its chance to show here.
        EXPECT_TRUE(rec.close());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "seed 321\n0 space\n5 up\n5 75\n9 ext:59\n12 esc\n");
    const KeyScript s = parse_ok(text.str());
    ASSERT_EQ(s.events.size(), 5u);
    // Index 3 is the fourth write: ext:59 has to come back with its extended flag, not as plain
    // 59.
    EXPECT_EQ(s.events[3].key, (Key{true, 59}));
    std::remove(path.c_str());
}

TEST(KeyRecorder, UnwritablePathFailsToOpen) {
    KeyRecorder rec;
    EXPECT_FALSE(rec.open("/nonexistent/dir/rec.txt", 1));
    EXPECT_FALSE(rec.is_open());
}

}  // namespace
