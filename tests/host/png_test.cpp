// The PNG writer: the whole screen by default, or its top-left corner at a size, with colour 0
// see-through for an icon; a frame that does not fit the screen writes nothing.
#include "host/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/png_read.h"

namespace {

class PngWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.fill_rect(1, 0, 1, 0, 12);         // (1, 0) light red
        screen.fill_rect(0, 1, 0, 1, 15);         // (0, 1) white
        screen.fill_rect(639, 479, 639, 479, 9);  // the last pixel light blue
    }
    void TearDown() override { std::remove(path.c_str()); }

    Screen screen;
    // A file of each test's own: ctest runs the tests side by side.
    const std::string path = ::testing::TempDir() + "png_writer_test_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".png";
};

TEST_F(PngWriter, WritesTheWholeScreenOpaqueByDefault) {
    ASSERT_TRUE(write_png(screen, path));
    const PngPixels image = read_png(path, PNG_FORMAT_RGBA);
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    EXPECT_EQ(image.at(0, 0), 0x000000FFu);
    EXPECT_EQ(image.at(1, 0), 0xFF5555FFu);
    EXPECT_EQ(image.at(639, 479), 0x5555FFFFu);
}

TEST_F(PngWriter, WritesTheCornerOfAFrameWithAClearBackground) {
    ASSERT_TRUE(write_png(screen, path, PngFrame{3, 2, true}));
    const PngPixels image = read_png(path, PNG_FORMAT_RGBA);
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    EXPECT_EQ(image.at(0, 0) & 0xFF, 0u);  // colour 0: see-through
    EXPECT_EQ(image.at(1, 0), 0xFF5555FFu);
    EXPECT_EQ(image.at(0, 1), 0xFFFFFFFFu);
}

TEST_F(PngWriter, RefusesAFrameOutsideTheScreenAndLeavesNoFile) {
    for (const PngFrame frame : {PngFrame{0, 10, false}, PngFrame{10, -1, false},
                                 PngFrame{641, 10, false}, PngFrame{10, 481, true}}) {
        EXPECT_FALSE(write_png(screen, path, frame)) << frame.width << "x" << frame.height;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_EQ(f, nullptr);
        if (f) std::fclose(f);
    }
}

}  // namespace
