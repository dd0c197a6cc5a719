// End files: a regular file replaced whole with its permissions kept, a new one with the usual
// ones, a link written through, a FIFO and a device written in place and never replaced, and
// every failure reported in the system's words with nothing left behind.
#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory named after the process id and the test, so tests running
// side by side never share files. The tests compare the directory's whole list of names, so any
// leftover temporary file fails them.
class OutputFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) /
               ("output_file_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would put extra entries into
        // names().
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Sorted because directory iteration has no fixed order, while the tests compare against a
    // list in alphabetical order.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename());
        std::sort(n.begin(), n.end());
        return n;
    }

    fs::path dir_;
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses lstat, not stat, so a link reports its own type; with stat the S_ISLNK checks would see the
// target. If the call fails, the expectation is recorded and the zeroed struct gives mode 0.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

bool write(const std::string& path, const std::string& text, std::string& error) {
    return write_output_file(path, text, error);
}

TEST_F(OutputFileTest, NewFileGetsTheUsualPermissionsAndOldFileKeepsItsOwn) {
    // The mask is fixed because it decides a new file's mode: 0666 with 022 taken away is 0644,
    // whatever mask the test was started with. It belongs to the whole process, hence the restore
    // below.
    const mode_t old_mask = umask(022);
    std::string error;
    ASSERT_TRUE(write(path("new.json"), "{}\n", error)) << error;
    EXPECT_EQ(contents(path("new.json")), "{}\n");
    EXPECT_EQ(mode_of(path("new.json")) & 0777, 0644u);

    std::ofstream(path("old.json")) << "old";
    // 0640 differs from the 0644 a new file gets here, so the check below can tell kept
    // permissions from default ones.
    chmod(path("old.json").c_str(), 0640);
    ASSERT_TRUE(write(path("old.json"), "new", error)) << error;
    EXPECT_EQ(contents(path("old.json")), "new");
    EXPECT_EQ(mode_of(path("old.json")) & 0777, 0640u);
    umask(old_mask);
    EXPECT_EQ(names(), (std::vector<std::string>{"new.json", "old.json"}));  // no temporaries
}

TEST_F(OutputFileTest, ALinkIsWrittenThroughAndStaysALink) {
    std::ofstream(path("target.json")) << "old";
    // This target is relative and counts from the link's own folder, not the working directory.
    // The second link holds an absolute path to a file that does not exist until it is written
    // through the link.
    fs::create_symlink("target.json", path("link.json"));
    fs::create_symlink(path("missing.json"), path("dangling.json"));
    std::string error;
    ASSERT_TRUE(write(path("link.json"), "through", error)) << error;
    ASSERT_TRUE(write(path("dangling.json"), "made", error)) << error;
    EXPECT_TRUE(S_ISLNK(mode_of(path("link.json"))));
    EXPECT_TRUE(S_ISLNK(mode_of(path("dangling.json"))));
    EXPECT_EQ(contents(path("target.json")), "through");
    EXPECT_EQ(contents(path("missing.json")), "made");
}

TEST_F(OutputFileTest, AFifoIsWrittenInPlaceAndOneThatNothingReadsFailsAtOnce) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    std::string error;
    // A plain blocking open for writing would wait here until a reader came; the call has to
    // return false instead.
    EXPECT_FALSE(write(path("fifo"), "lost", error));
    EXPECT_EQ(error, "nothing reads from it");

    std::string read;
    // The open waits for a writer, and the loop ends when read returns 0, once the writer has
    // closed its end. The string hides the system call's name, hence ::read.
    std::thread reader([&] {
        const int fd = open(path("fifo").c_str(), O_RDONLY);
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            read.append(buffer, static_cast<size_t>(n));
        close(fd);
    });
    // The writer may come before the reader has opened its end: try until it is there.
    bool written = false;
    // At most 500 tries with 10 ms between them, so about five seconds of waiting.
    for (int i = 0; i < 500 && !written; ++i) {
        written = write(path("fifo"), "through the fifo", error);
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The thread fills the string without a lock, so it may be looked at only after the join.
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(read, "through the fifo");
    EXPECT_TRUE(S_ISFIFO(mode_of(path("fifo"))));
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo"}));
}

TEST_F(OutputFileTest, ADeviceIsWrittenInPlaceNeverReplaced) {
    // A null device of the test's own (root only): the machine's /dev is not touched.
    if (mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root): " << std::strerror(errno);
    std::string error;
    const bool ok = write(path("null"), "gone", error);
    EXPECT_TRUE(S_ISCHR(mode_of(path("null"))));
    struct stat st {};
    ASSERT_EQ(stat(path("null").c_str(), &st), 0);
    // The device number shows that the node is still the one made above, not merely some character
    // device.
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    // Where device nodes are not honoured (a nodev mount) the write fails; it never replaces.
    if (!ok) {
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"null"}));
}

TEST_F(OutputFileTest, FailuresSayWhyAndLeaveNothing) {
    fs::create_directory(path("taken"));
    // A full device of the test's own where it may make one (root).
    const bool full = mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {path("taken"), "Is a directory"},
        {path("no/such/folder.json"), "No such file or directory"},
        {path("full"), "No space left on device"},
        {"", "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Without the node this path would be an ordinary new file, and writing it would succeed.
        if (c.path == path("full") && !full) continue;
        std::string error;
        EXPECT_FALSE(write(c.path, std::string(100000, 'x'), error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    EXPECT_EQ(names(), full ? (std::vector<std::string>{"full", "taken"})
                            : (std::vector<std::string>{"taken"}));
    EXPECT_TRUE(fs::is_empty(path("taken")));
}

// Covers both ways to abandon a file: a reported failure followed by a refused commit, and no
// commit at all. The inner scopes matter, since each destructor has to run before the contents and
// names are checked.
TEST_F(OutputFileTest, AnAbandonedFileLeavesTheOldOneAsItWas) {
    std::ofstream(path("dump.json")) << "old";
    {
        OutputFile file(path("dump.json"));
        ASSERT_TRUE(file.stream());
        std::fputs("half", file.stream());
        // Takes an errno value, which error() then gives as the system's text; the disk need not
        // be full.
        file.fail(ENOSPC);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.error(), "No space left on device");
    }
    {
        OutputFile never_committed(path("dump.json"));
        std::fputs("half", never_committed.stream());
    }
    EXPECT_EQ(contents(path("dump.json")), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"dump.json"}));
}

}  // namespace
