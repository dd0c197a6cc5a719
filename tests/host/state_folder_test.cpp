// The state folder: where it is for XDG_STATE_HOME and HOME (and why there is none), made with
// mode 0700 with its missing parents and checked as a private folder; new records, never through
// a link; the list of records, newest first; when a record's game began, from its name.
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

#include "host/record_names.h"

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

TEST_F(Records, TheFolderMustBeTheUsersOwnAndWrittenByNobodyElse) {
    const fs::path folder = root_ / "porssipeli";
    std::string why;
    EXPECT_EQ(check_state_folder(folder.string(), why), FolderCheck::missing);
    ASSERT_TRUE(make_state_folder(folder.string(), why)) << why;
    EXPECT_EQ(check_state_folder(folder.string(), why), FolderCheck::fit) << why;
    // Open to others: refused, with the way to mend it.
    for (const unsigned mode : {0777u, 0720u, 0702u}) {
        SCOPED_TRACE(mode);
        fs::permissions(folder, fs::perms(mode));
        EXPECT_EQ(check_state_folder(folder.string(), why), FolderCheck::unfit);
        EXPECT_NE(why.find("chmod 700 " + folder.string()), std::string::npos) << why;
        EXPECT_FALSE(make_state_folder(folder.string(), why));
    }
    fs::permissions(folder, fs::perms(0750));
    EXPECT_EQ(check_state_folder(folder.string(), why), FolderCheck::fit) << why;
    // A link of the user's own to a folder of the user's own is followed.
    const fs::path link = root_ / "link";
    fs::create_directory_symlink(folder, link);
    EXPECT_EQ(check_state_folder(link.string(), why), FolderCheck::fit) << why;
    // A file in the folder's place is no folder.
    std::ofstream(root_ / "file") << "x";
    EXPECT_EQ(check_state_folder((root_ / "file").string(), why), FolderCheck::unfit);
    // Another user's link, or folder (root only: the test hands them to nobody).
    if (geteuid() != 0) GTEST_SKIP() << "handing a file to another user needs root";
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    EXPECT_EQ(check_state_folder(link.string(), why), FolderCheck::unfit);
    EXPECT_NE(why.find("link of another user's"), std::string::npos) << why;
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_EQ(check_state_folder(folder.string(), why), FolderCheck::unfit);
    EXPECT_NE(why.find("belongs to another user"), std::string::npos) << why;
}

TEST_F(Records, NewRecordsGetNamesOfTheirOwnMode0600NeverThroughALink) {
    std::string why;
    RecordFile a, b;
    const std::string first = create_record(root_.string(), a, why);
    const std::string second = create_record(root_.string(), b, why);
    ASSERT_FALSE(first.empty()) << why;
    ASSERT_FALSE(second.empty()) << why;
    EXPECT_TRUE(a.is_open() && b.is_open());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(mode_of(first), 0600u);
    EXPECT_EQ(fs::path(first).extension(), ".keys");
    RecordFile c;
    EXPECT_TRUE(create_record((root_ / "missing").string(), c, why).empty());
    // A link at the name, dangling or not, is a name taken: nothing is made where it points.
    const fs::path target = root_ / "elsewhere";
    fs::create_symlink(target, root_ / "planted.keys");
    RecordFile planted;
    EXPECT_FALSE(planted.create_new((root_ / "planted.keys").string(), why));
    EXPECT_TRUE(planted.exists());
    EXPECT_FALSE(fs::exists(target));
}

TEST(NoStateFolder, TheLineSaysWhichVariableFailsAndWhy) {
    EXPECT_EQ(no_state_folder_for(nullptr, nullptr),
              "no state folder: XDG_STATE_HOME is not set and HOME is not set");
    EXPECT_EQ(no_state_folder_for("", "relhome"),
              "no state folder: XDG_STATE_HOME is not set and HOME ('relhome') is not an "
              "absolute path");
    EXPECT_EQ(no_state_folder_for("rel\x1b[2J", nullptr),
              "no state folder: XDG_STATE_HOME ('rel\\x1b[2J') is not an absolute path and HOME "
              "is not set");
}

TEST_F(Records, TheListIsNewestFirstOfRegularRecordsOnly) {
    EXPECT_TRUE(list_records(root_.string()).empty());
    EXPECT_TRUE(list_records((root_ / "missing").string()).empty());
    record("game-a.keys", 10);
    record("game-b.keys", 30);
    record("game-c.keys", 20);
    record("notes.txt", 50);
    fs::create_symlink(root_ / "game-a.keys", root_ / "game-link.keys");
    fs::create_directory(root_ / "game-dir.keys");
    const std::string b = (root_ / "game-b.keys").string();
    ASSERT_TRUE(mark_record_finished(b));
    EXPECT_FALSE(mark_record_finished((root_ / "game-b.finished.keys").string()));
    const std::vector<SavedRecord> list = list_records(root_.string());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, (root_ / "game-b.finished.keys").string());
    EXPECT_TRUE(list[0].finished);
    EXPECT_EQ(list[0].modified, 1'700'000'030);
    EXPECT_EQ(list[1].path, (root_ / "game-c.keys").string());
    EXPECT_FALSE(list[1].finished);
    EXPECT_EQ(list[2].path, (root_ / "game-a.keys").string());
}

TEST(GameRecords, ARecordsNameTellsWhenItsGameBegan) {
    const struct {
        const char* path;
        const char* began;
    } cases[] = {
        {"/s/porssipeli/game-2026-12-26_02-08-24.keys", "2026-12-26 02:08"},
        {"/s/porssipeli/game-2026-12-26_02-08-24-2.keys", "2026-12-26 02:08"},
        {"game-2001-01-09_23-59-00.finished.keys", "2001-01-09 23:59"},
        {"C:\\s\\porssipeli\\game-2026-12-26_02-08-24.keys", "2026-12-26 02:08"},
        {"/s/porssipeli/game-2026-12-26_02-08-24", ""},  // no record's end
        {"/s/porssipeli/game-2026-12-26_02-08.keys", ""},
        {"/s/porssipeli/game-2026-12-2x_02-08-24.keys", ""},
        {"/s/porssipeli/play-2026-12-26_02-08-24.keys", ""},
        {"/s/game-2026-12-26_02-08-24.keys/other.keys", ""},  // the folder's name is not its own
    };
    for (const auto& c : cases) EXPECT_EQ(began_text_of(c.path), c.began) << c.path;
}

}  // namespace
