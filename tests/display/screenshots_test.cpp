// The window's screenshots: numbered past the files already there, each file the screen as it
// was when it was taken (whatever is drawn while it is written), every one written before the
// writer goes, the whole path told on stderr (or through the writer handed in) and to the window,
// a folder that cannot be written told so, a link at a name never written through; by default in
// the pictures folder.
#include "display/sdl/screenshots.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/png_read.h"

namespace {

namespace fs = std::filesystem;

// The file's pixels as palette indexes.
std::vector<uint8_t> read_indexes(const fs::path& path) {
    return read_png_indexes(path.string(), kPalette);
}

std::vector<uint8_t> pixels_of(const Screen& screen) {
    return {screen.pixels(), screen.pixels() + Screen::kWidth * Screen::kHeight};
}

class Screenshots : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A folder of each test's own: ctest runs the tests side by side.
    const fs::path folder = fs::path(::testing::TempDir()) /
                            (std::string("screenshots_test_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(Screenshots, EachFileIsTheScreenAsTakenNumberedPastTheFilesThere) {
    // 002 is taken already: the writer goes past it and leaves it alone.
    std::ofstream(folder / "porssipeli-002.png") << "not ours";
    Screen screen;
    std::vector<std::vector<uint8_t>> taken;
    testing::internal::CaptureStderr();
    {
        ScreenshotWriter writer(folder.string());
        for (int shot = 0; shot < 3; ++shot) {
            screen.fill_rect(10 * shot, 5, 10 * shot + 30, 400, static_cast<uint8_t>(9 + shot));
            taken.push_back(pixels_of(screen));
            writer.save(screen);
            // Drawn on at once, while the file is being written: the file keeps what was taken.
            screen.clear(static_cast<uint8_t>(shot + 1));
        }
    }  // the writer writes what is pending before it goes
    const std::string told = testing::internal::GetCapturedStderr();

    const char* names[] = {"porssipeli-001.png", "porssipeli-003.png", "porssipeli-004.png"};
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(read_indexes(folder / names[i]), taken[i]) << names[i];
        EXPECT_NE(
            told.find("porssipeli: screenshot saved to " + (folder / names[i]).string() + "\n"),
            std::string::npos)
            << told;
    }
    std::ifstream kept(folder / "porssipeli-002.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not ours");
    EXPECT_FALSE(fs::exists(folder / "porssipeli-005.png"));
}

TEST_F(Screenshots, WaitReturnsOnceTheFileIsWritten) {
    Screen screen;
    screen.fill_rect(0, 0, 639, 479, 14);
    testing::internal::CaptureStderr();
    ScreenshotWriter writer(folder.string());
    writer.save(screen);
    writer.wait();
    EXPECT_EQ(read_indexes(folder / "porssipeli-001.png"), pixels_of(screen));
    testing::internal::GetCapturedStderr();
}

TEST_F(Screenshots, AFolderThatCannotBeWrittenIsToldAndTheWriterGoesOn) {
    const fs::path missing = folder / "gone";
    Screen screen;
    testing::internal::CaptureStderr();
    {
        ScreenshotWriter writer(missing.string());
        writer.save(screen);
        writer.save(screen);  // returns: the failed write is over
        writer.wait();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    // Each with the system's reason.
    for (const char* name : {"porssipeli-001.png", "porssipeli-002.png"}) {
        EXPECT_NE(told.find("porssipeli: cannot write the screenshot " + (missing / name).string() +
                            ": No such file or directory\n"),
                  std::string::npos)
            << told;
    }
}

// The lines written by the writer handed in (from the screenshots' own thread).
std::mutex g_told_mutex;
std::vector<std::string> g_told;
void keep_told(const std::string& what) {
    const std::lock_guard<std::mutex> lock(g_told_mutex);
    g_told.push_back(what);
}

// With a writer handed in, its lines go to it alone, the program's name left to the writer.
TEST_F(Screenshots, TheLinesGoThroughTheWriterHandedIn) {
    g_told.clear();
    Screen screen;
    testing::internal::CaptureStderr();
    {
        ScreenshotWriter writer(folder.string());
        writer.set_tell(keep_told);
        writer.save(screen);
        writer.wait();
        ScreenshotWriter failing((folder / "gone").string());
        failing.set_tell(keep_told);
        failing.save(screen);
        failing.wait();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::lock_guard<std::mutex> lock(g_told_mutex);
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_EQ(g_told[0], "screenshot saved to " + (folder / "porssipeli-001.png").string());
    EXPECT_EQ(g_told[1], "cannot write the screenshot " +
                             (folder / "gone" / "porssipeli-001.png").string() +
                             ": No such file or directory");
}

// A link at a screenshot's name (planted by another user in a shared folder), dangling or not,
// is never written through: it keeps its number, and the screenshot takes the next.
TEST_F(Screenshots, ALinkAtTheNameIsPassedByNeverWrittenThrough) {
    const fs::path target = folder / "elsewhere" / "victim.png";
    fs::create_directories(target.parent_path());
    fs::create_symlink(target, folder / "porssipeli-001.png");
    std::ofstream(folder / "existing.png") << "kept";
    fs::create_symlink(folder / "existing.png", folder / "porssipeli-002.png");
    Screen screen;
    testing::internal::CaptureStderr();
    {
        ScreenshotWriter writer(folder.string());
        writer.save(screen);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(folder / "porssipeli-001.png"));
    EXPECT_EQ(fs::file_size(folder / "existing.png"), 4u);
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "porssipeli-003.png")));
    EXPECT_EQ(read_indexes(folder / "porssipeli-003.png"), pixels_of(screen));
    EXPECT_NE(told.find("saved to " + (folder / "porssipeli-003.png").string()), std::string::npos)
        << told;
}

// Without a folder of their own they go to porssipeli/ of the pictures folder, made when missing,
// each file the user's alone; the window hears of each one once, and of a failure too.
TEST_F(Screenshots, WithoutAFolderTheyGoToThePicturesFolderAndTheWindowHearsOfEach) {
    const fs::path home = folder / "home";
    const fs::path config = folder / "config";
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const fs::path shot = home / "Kuvat" / "porssipeli" / "porssipeli-001.png";
    Screen screen;
    screen.fill_rect(3, 3, 40, 40, 12);
    testing::internal::CaptureStderr();
    ScreenshotWriter writer;
    ScreenshotNews news;
    EXPECT_FALSE(writer.take_news(news));
    writer.save(screen);
    writer.wait();
    EXPECT_EQ(read_indexes(shot), pixels_of(screen));
    struct stat st {};
    ASSERT_EQ(stat(shot.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(shot.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(writer.take_news(news));
    EXPECT_TRUE(news.saved);
    EXPECT_EQ(std::string(news.path), shot.string());
    EXPECT_FALSE(writer.take_news(news)) << "told once";

    // The folder's place taken by a file: told, on stderr and to the window.
    fs::remove_all(shot.parent_path());
    std::ofstream(shot.parent_path()) << "in the way";
    writer.save(screen);
    writer.wait();
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(writer.take_news(news));
    EXPECT_FALSE(news.saved);
    const std::string why = shot.parent_path().string() + ": Not a directory";
    EXPECT_EQ(std::string(news.reason), why);
    EXPECT_NE(told.find("porssipeli: screenshot saved to " + shot.string() + "\n"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("porssipeli: cannot save the screenshot: " + why + "\n"), std::string::npos)
        << told;
}

// A write that fails in a folder given is told to the window with its path.
TEST_F(Screenshots, AFailedWriteIsToldToTheWindowWithItsPath) {
    const fs::path missing = folder / "gone";
    Screen screen;
    testing::internal::CaptureStderr();
    ScreenshotWriter writer(missing.string());
    writer.save(screen);
    writer.wait();
    testing::internal::GetCapturedStderr();
    ScreenshotNews news;
    ASSERT_TRUE(writer.take_news(news));
    EXPECT_FALSE(news.saved);
    EXPECT_EQ(std::string(news.reason),
              (missing / "porssipeli-001.png").string() + ": No such file or directory");
}

}  // namespace
