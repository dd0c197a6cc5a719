// The settings file: its place for XDG_CONFIG_HOME and HOME; its text read back as written; a
// damaged or foreign file told and passed by, all its values the defaults; a write replaces the
// file whole, so that a write killed half way leaves the old file or the new one.
#include "host/settings_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests the settings code at two levels: path choice, formatting and parsing on plain strings,
// then reads and writes of real files. The file tests share a fixture whose folder is emptied
// before each test and removed after it. Expected values are compared as whole objects, so a stale
// field fails a test just as a wrong one does. The last test forks a child that writes without
// pause, kills it and reads what is left.
std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Settings settings_of(std::optional<bool> fill, std::optional<bool> fullscreen = std::nullopt,
                     std::optional<WindowSize> window = std::nullopt, std::string lang = "") {
    Settings s;
    s.fill = fill;
    s.fullscreen = fullscreen;
    s.window = window;
    s.lang = std::move(lang);
    return s;
}

// The stream is a temporary, so it is flushed and closed before the function returns and the
// caller can read the file at once.
void write_whole(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFile, ItsPlaceFollowsXdgConfigHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* file;
    };
    // An XDG value that is null, empty or relative gives way to HOME plus .config. HOME must be
    // absolute too, or the path is empty.
    const std::vector<Case> cases = {
        {"/x/config", "/home/u", "/x/config/porssipeli/settings"},
        {nullptr, "/home/u", "/home/u/.config/porssipeli/settings"},
        {"", "/home/u", "/home/u/.config/porssipeli/settings"},
        {"rel/config", "/home/u", "/home/u/.config/porssipeli/settings"},
        {nullptr, "home", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null"));
        EXPECT_EQ(settings_file_for(c.xdg, c.home), c.file);
    }
}

TEST(SettingsFile, TextIsReadBackAsWritten) {
    const std::vector<Settings> cases = {
        {},
        settings_of(true, false, WindowSize{1200, 900}, "en"),
        settings_of(false, true),
        settings_of(std::nullopt, std::nullopt, WindowSize{1, kMaxWindowSide}, "fi_FI"),
    };
    for (const Settings& s : cases) {
        const std::string text = settings_text(s);
        SCOPED_TRACE(text);
        Settings back;
        // Parsing must replace the whole object: in the cases with an empty lang this value has to
        // go.
        back.lang = "stale";
        std::string why;
        ASSERT_TRUE(parse_settings(text, back, why)) << why;
        EXPECT_EQ(back, s);
    }
}

TEST(SettingsFile, LinesOfOursAndLaterVersionsKeysAreTakenAnythingElseDamagesTheFile) {
    struct Case {
        const char* text;
        bool ok;
        const char* why;  // the start of what is told
    };
    // An unknown key passes, but a known key with a bad value fails the whole text. A window side
    // of 0 or 16385 is out of range, and 99999999999 exceeds 32 bits and must not wrap into range.
    // The \x7F literal is split because the E after it would be read as another hex digit.
    const std::vector<Case> cases = {
        {"", true, ""},
        {"# a comment\n\npicture=whole\r\nfullscreen=yes", true, ""},
        {"picture=fill\nsound=loud\n", true, ""},  // a later version's key
        {"window=640x480\nwindow=800x600\n", true, ""},
        {"picture=sharp\n", false, "line 1 is 'picture=sharp'"},
        {"picture=fill\nfullscreen=1\n", false, "line 2 is"},
        {"window=0x480\n", false, "line 1"},
        {"window=16385x480\n", false, "line 1"},
        {"window=99999999999x480\n", false, "line 1"},
        {"window=640x\n", false, "line 1"},
        {"window=640*480\n", false, "line 1"},
        {"window=-640x480\n", false, "line 1"},
        {"lang=\n", false, "line 1"},
        {"lang=fi;rm\n", false, "line 1"},
        {"[window]\n", false, "line 1"},
        {"=fill\n", false, "line 1"},
        {"\x7F"
         "ELF\x01=x\n",
         false, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        s.fill = true;  // left as it is when the text is damaged
        std::string why;
        EXPECT_EQ(parse_settings(c.text, s, why), c.ok);
        if (!c.ok) {
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
            EXPECT_EQ(s.fill, true);
        }
    }
    // Nothing longer than a few lines can be ours.
    std::string why;
    Settings s;
    // A # line is accepted above, so only the length, one byte over the limit, can be the cause
    // here.
    EXPECT_FALSE(parse_settings(std::string(kMaxSettingsBytes + 1, '#'), s, why));
}

// Only root_ exists after SetUp: write_settings has to make the two folders above file_ itself,
// and a test that plants a file there makes them first.
class SettingsFolder : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) / ("porssipeli-settings-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        file_ = (root_ / "config" / "porssipeli" / "settings").string();
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
    std::string file_;
};

TEST_F(SettingsFolder, AMissingFileIsTheDefaultsUntoldAndAWrittenOneIsReadBack) {
    // Fill is set first to show that a missing file resets the object, where parse_settings leaves
    // it alone on damaged text.
    Settings s = settings_of(true);
    std::string why;
    EXPECT_EQ(read_settings(file_, s, why), SettingsRead::missing);
    EXPECT_EQ(s, Settings{});
    EXPECT_EQ(why, "");
    const Settings kept = settings_of(false, true, WindowSize{900, 700});
    ASSERT_TRUE(write_settings(file_, kept, why)) << why;
    // The folder is made private, the file too.
    struct stat st {};
    ASSERT_EQ(stat((root_ / "config" / "porssipeli").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_settings(file_, s, why), SettingsRead::read);
    EXPECT_EQ(s, kept);
    EXPECT_FALSE(fs::exists(file_ + ".new"));
}

TEST_F(SettingsFolder, ADamagedFileIsToldInOneLineAndGivesTheDefaults) {
    struct Case {
        std::string text;
        const char* told;
    };
    // The last text holds NUL bytes, so its length of 10 is given; built from the literal alone it
    // would end at the first NUL.
    const std::vector<Case> cases = {
        {"picture=fill\nfullscreen=maybe\n", "line 2 is 'fullscreen=maybe'"},
        {std::string(kMaxSettingsBytes * 4, 'x'), "longer than"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "line 1"},
    };
    fs::create_directories(fs::path(file_).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        write_whole(file_, c.text);
        Settings s = settings_of(true);
        std::string why;
        EXPECT_EQ(read_settings(file_, s, why), SettingsRead::damaged);
        EXPECT_EQ(s, Settings{});
        EXPECT_NE(why.find(c.told), std::string::npos) << why;
        EXPECT_NE(why.find("using the defaults"), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
    // A folder in its place.
    fs::remove(file_);
    fs::create_directories(file_);
    Settings s;
    std::string why;
    // The name exists but holds no readable file, so the result is damaged and not missing.
    EXPECT_EQ(read_settings(file_, s, why), SettingsRead::damaged);
    EXPECT_NE(why.find("a folder"), std::string::npos) << why;
}

TEST_F(SettingsFolder, AWriteThatCannotBeMadeSaysWhyAndLeavesNothing) {
    // Where the folder should be stands a file.
    write_whole(root_ / "config", "not a folder");
    std::string why;
    EXPECT_FALSE(write_settings(file_, settings_of(true), why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(read_whole(root_ / "config"), "not a folder");
}

TEST_F(SettingsFolder, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    const Settings a = settings_of(true, false, WindowSize{1200, 900});
    const Settings b = settings_of(false, true, WindowSize{640, 480}, "en");
    std::string why;
    // A whole file stands before the first kill, so missing is never a right answer below.
    ASSERT_TRUE(write_settings(file_, a, why)) << why;
    for (int round = 0; round < 20; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(started[0]);
            std::string ignored;
            // The child stays in this loop until killed, so it cannot return into the test runner.
            // Even i writes b and odd i writes a, so neighbouring writes differ. In round 0 it
            // signals after one write, in round 19 after twenty.
            for (long i = 0;; ++i) {
                write_settings(file_, i % 2 ? a : b, ignored);
                if (i == round) (void)!write(started[1], "x", 1);  // killed from here on
            }
        }
        // With the parent's write end closed, a child that dies early makes read return 0 and fail
        // the check instead of blocking for ever.
        close(started[1]);
        char x = 0;
        ASSERT_EQ(read(started[0], &x, 1), 1);
        close(started[0]);
        kill(pid, SIGKILL);
        // The child must be gone before the read, or it could still be changing the file.
        waitpid(pid, nullptr, 0);
        Settings s;
        ASSERT_EQ(read_settings(file_, s, why), SettingsRead::read) << why;
        // Either is right, as the moment of the kill is unknown; a's window with b's lang would be
        // a mix and fail.
        EXPECT_TRUE(s == a || s == b);
    }
}

}  // namespace
