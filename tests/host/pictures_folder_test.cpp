// The screenshots' folder: porssipeli/ in the pictures folder that the user-dirs.dirs file of
// XDG_CONFIG_HOME (or of ~/.config) names, else in ~/Pictures; made with its missing parents,
// mode 0700, and refused where another user could write to it.
#include "host/pictures_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class Pictures : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) / ("porssipeli-pictures-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "home" / ".config");
        fs::create_directories(root_ / "config");
        home_ = (root_ / "home").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::string folder(const char* xdg_config_home, const char* home) {
        std::string why;
        const std::string f = pictures_folder_for(xdg_config_home, home, why);
        EXPECT_EQ(f.empty(), !why.empty()) << why;
        return f;
    }

    fs::path root_;
    std::string home_;
};

TEST_F(Pictures, TheFolderComesFromTheConfigsUserDirsElseHomesPictures) {
    const std::string config = (root_ / "config").string();
    // No file anywhere: ~/Pictures.
    EXPECT_EQ(folder(config.c_str(), home_.c_str()), home_ + "/Pictures/porssipeli");
    // ~/.config's file, read where XDG_CONFIG_HOME is unset, empty or relative.
    write(root_ / "home" / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n");
    for (const char* unset : {static_cast<const char*>(nullptr), "", "config"})
        EXPECT_EQ(folder(unset, home_.c_str()), home_ + "/Kuvat/porssipeli");
    // XDG_CONFIG_HOME's file wins; one that names no usable folder falls back to ~/Pictures.
    write(root_ / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/kuvat\"\n");
    EXPECT_EQ(folder(config.c_str(), home_.c_str()), "/srv/kuvat/porssipeli");
    write(root_ / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"kuvat\"\n");
    EXPECT_EQ(folder(config.c_str(), home_.c_str()), home_ + "/Pictures/porssipeli");
    // An absolute folder needs no home; "$HOME/..." and the fallback do.
    write(root_ / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/kuvat\"\n");
    EXPECT_EQ(folder(config.c_str(), nullptr), "/srv/kuvat/porssipeli");
    write(root_ / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n");
    EXPECT_EQ(folder(config.c_str(), "home"), "");
    EXPECT_EQ(folder(nullptr, nullptr), "");
    // A folder in the place of the file is no file.
    fs::remove(root_ / "config" / "user-dirs.dirs");
    fs::create_directories(root_ / "config" / "user-dirs.dirs");
    EXPECT_EQ(folder(config.c_str(), home_.c_str()), home_ + "/Pictures/porssipeli");
}

TEST_F(Pictures, TheFolderIsMadeTheUsersOwnAndOneOthersCanWriteIsRefused) {
    const std::string made = home_ + "/Pictures/porssipeli";
    std::string why;
    ASSERT_TRUE(make_pictures_folder(made, why)) << why;
    for (const std::string& f : {home_ + "/Pictures", made}) {
        struct stat st {};
        ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
    }
    EXPECT_TRUE(make_pictures_folder(made, why)) << "a second time: " << why;

    chmod(made.c_str(), 0770);
    EXPECT_FALSE(make_pictures_folder(made, why));
    EXPECT_NE(why.find("may be written by others"), std::string::npos) << why;
    write(root_ / "file", "");
    EXPECT_FALSE(make_pictures_folder((root_ / "file" / "porssipeli").string(), why));
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
}

}  // namespace
