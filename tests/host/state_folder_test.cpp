// The state folder: where it is for XDG_STATE_HOME and HOME, made with mode 0700 with its missing
// parents; new records; the last unfinished record, passing by finished ones and those a running
// game holds.
#include "host/state_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(GameRecords, TheStateFolderFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const std::vector<Case> cases = {
        {"/x/state", "/home/u", "/x/state/porssipeli"},
        {nullptr, "/home/u", "/home/u/.local/state/porssipeli"},
        {"", "/home/u", "/home/u/.local/state/porssipeli"},           // empty: unset
        {"rel/state", "/home/u", "/home/u/.local/state/porssipeli"},  // relative: ignored
        {nullptr, nullptr, ""},
        {nullptr, "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null"));
        EXPECT_EQ(state_folder_for(c.xdg, c.home), c.folder);
    }
}

class Records : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) / ("porssipeli-records-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    static unsigned mode_of(const fs::path& p) {
        struct stat st {};
        return stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
    // A record with the given modification time, seconds after a fixed moment.
    void record(const std::string& name, int seconds) const {
        const fs::path p = root_ / name;
        std::ofstream(p) << "seed 1\n";
        const timespec times[2] = {{1'700'000'000 + seconds, 0}, {1'700'000'000 + seconds, 0}};
        utimensat(AT_FDCWD, p.c_str(), times, 0);
    }

    fs::path root_;
};

TEST_F(Records, TheFolderAndItsMissingParentsAreMadeWithMode0700) {
    fs::create_directories(root_ / "kept");
    fs::permissions(root_ / "kept", fs::perms(0755));
    const fs::path folder = root_ / "kept" / "a" / "b" / "porssipeli";
    std::string why;
    ASSERT_TRUE(make_state_folder(folder.string(), why)) << why;
    EXPECT_EQ(mode_of(root_ / "kept"), 0755u);  // an existing folder keeps its mode
    EXPECT_EQ(mode_of(root_ / "kept" / "a"), 0700u);
    EXPECT_EQ(mode_of(root_ / "kept" / "a" / "b"), 0700u);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_TRUE(make_state_folder(folder.string(), why)) << "a second time";
    // A file in the way is an error naming it.
    std::ofstream(root_ / "file") << "x";
    EXPECT_FALSE(make_state_folder((root_ / "file" / "porssipeli").string(), why));
    EXPECT_NE(why.find((root_ / "file").string()), std::string::npos) << why;
    EXPECT_FALSE(make_state_folder("", why));
}

TEST_F(Records, NewRecordsGetNamesOfTheirOwn) {
    std::string why;
    const std::string first = create_record(root_.string(), why);
    const std::string second = create_record(root_.string(), why);
    ASSERT_FALSE(first.empty()) << why;
    ASSERT_FALSE(second.empty()) << why;
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(fs::path(first).extension(), ".keys");
    EXPECT_TRUE(create_record((root_ / "missing").string(), why).empty());
}

TEST_F(Records, TheLastUnfinishedRecordIsTheNewestNotFinishedNotHeld) {
    EXPECT_EQ(last_unfinished_record(root_.string()), "");
    EXPECT_EQ(last_unfinished_record((root_ / "missing").string()), "");
    record("game-a.keys", 10);
    record("game-b.keys", 30);
    record("game-c.keys", 20);
    record("notes.txt", 50);
    const std::string b = (root_ / "game-b.keys").string();
    EXPECT_EQ(last_unfinished_record(root_.string()), b);
    // Won: renamed, and passed by.
    ASSERT_TRUE(mark_record_finished(b));
    EXPECT_TRUE(fs::exists(root_ / "game-b.finished.keys"));
    EXPECT_FALSE(mark_record_finished((root_ / "game-b.finished.keys").string()));
    const std::string c = (root_ / "game-c.keys").string();
    EXPECT_EQ(last_unfinished_record(root_.string()), c);
    // Held by a game running now: passed by too.
    const int fd = open(c.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(last_unfinished_record(root_.string()), (root_ / "game-a.keys").string());
    close(fd);
    EXPECT_EQ(last_unfinished_record(root_.string()), c);
}

}  // namespace
