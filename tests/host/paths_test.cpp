// File names before writing: two names for one file, and whether a file could be written.
#include "host/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Pairs of names go through one table, covering files that exist, files not there yet, a device
// and a folder. The last two give false even for identical names.
TEST(Paths, TwoNamesForOneFileAreTheSameFile) {
    const fs::path dir = fs::path(testing::TempDir()) / ("paths_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "keys.txt") << "0 esc\n";
    fs::create_symlink("keys.txt", dir / "link.txt");
    // No resolving of paths makes these two names equal; only the identity of the file itself
    // shows that they are one.
    fs::create_hard_link(dir / "keys.txt", dir / "hard.txt");
    // The target is never created, so this pair can match only by following the link's text to the
    // place it names.
    fs::create_symlink(dir / "new.txt", dir / "dangling.txt");
    const std::string d = dir.string();
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {d + "/keys.txt", d + "/keys.txt", true},
        {d + "/keys.txt", d + "/link.txt", true},
        {d + "/keys.txt", d + "/hard.txt", true},
        {d + "/keys.txt", d + "/sub/../keys.txt", true},
        {d + "/new.txt", d + "/./new.txt", true},  // neither there yet: one place
        {d + "/new.txt", d + "/sub/../new.txt", true},
        {d + "/new.txt", d + "/dangling.txt", true},  // the link points where it would go
        {d + "/new.txt", d + "/other.txt", false},
        {d + "/keys.txt", d + "/new.txt", false},
        {"/dev/null", "/dev/null", false},  // a device twice loses nothing
        {d + "/sub", d + "/sub", false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_file(c.a, c.b), c.same) << c.a << " " << c.b;
    fs::remove_all(dir);
}

TEST(Paths, WriteProblemsInTheSystemsWords) {
    const fs::path dir = fs::path(testing::TempDir()) / ("paths_w_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Serves twice: as an existing file that can be written, and as a path component that is not a
    // folder, for "/file/new".
    std::ofstream(dir / "file") << "x";
    const std::string d = dir.string();
    // An empty result means that nothing stands in the way of writing.
    EXPECT_EQ(write_problem(d + "/file"), "");
    EXPECT_EQ(write_problem(d + "/new"), "");
    EXPECT_EQ(write_problem("/dev/null"), "");
    EXPECT_EQ(write_problem(d), "Is a directory");
    EXPECT_EQ(write_problem(d + "/missing/new"), "No such file or directory");
    EXPECT_EQ(write_problem(d + "/file/new"), "Not a directory");
    EXPECT_EQ(write_problem(""), "No such file or directory");
    if (geteuid() != 0) {  // root may write anywhere
        // Without the write bit the owner cannot add a name to the folder, so a new file is
        // refused.
        chmod(d.c_str(), 0500);
        EXPECT_EQ(write_problem(d + "/new"), "Permission denied");
        // Given back before the cleanup, because removing the file inside also needs write
        // permission on the folder.
        chmod(d.c_str(), 0700);
    }
    fs::remove_all(dir);
}

}  // namespace
