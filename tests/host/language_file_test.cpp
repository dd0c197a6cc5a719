// The language kept between starts: where its folder is for XDG_CONFIG_HOME and HOME, the file
// written whole and read back, and a damaged or missing file passed by.
#include "host/language_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// An absolute XDG_CONFIG_HOME wins; null, empty and relative values fall through to HOME, which
// gains /.config. Without an absolute HOME either, as in the last two cases, the answer is empty
// rather than a path relative to the working directory.
TEST(LanguageFile, TheConfigFolderFollowsXdgThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/config", "/home/u", "/x/config/porssipeli"},
        {nullptr, "/home/u", "/home/u/.config/porssipeli"},
        {"", "/home/u", "/home/u/.config/porssipeli"},
        {"rel", "/home/u", "/home/u/.config/porssipeli"},  // relative: ignored
        {nullptr, nullptr, ""},
        {nullptr, "home", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null"));
        EXPECT_EQ(config_folder_for(c.xdg, c.home), c.folder);
    }
}

// Gives a path two folders below one just deleted, so neither "deep" nor "porssipeli" exists and
// keep_language has to make the parents too.
std::string fresh_folder(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    return (dir / "deep" / "porssipeli").string();
}

TEST(LanguageFile, AKeptLanguageIsReadBackAndTheLastOneWins) {
    const std::string folder = fresh_folder("language-kept");
    EXPECT_EQ(read_kept_language(folder), std::nullopt);  // no folder yet
    std::string why;
    ASSERT_TRUE(keep_language(folder, "en", why)) << why;
    EXPECT_EQ(read_kept_language(folder), "en");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds; the owner's rights must be all
    // that is left.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(keep_language(folder, "fi", why)) << why;
    EXPECT_EQ(read_kept_language(folder), "fi");
    // Replaced whole: nothing of the new file is left beside it.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "language");
    // An empty folder is what config_folder_for gives without a usable home; keeping then fails
    // with a reason.
    EXPECT_FALSE(keep_language("", "en", why));
    EXPECT_FALSE(why.empty());
}

TEST(LanguageFile, ADamagedFileIsPassedBy) {
    const std::string folder = fresh_folder("language-damaged");
    std::string why;
    // Makes the folder first: an ofstream creates a file but no missing folders.
    ASSERT_TRUE(keep_language(folder, "en", why)) << why;
    const struct {
        const char* text;
        std::optional<std::string> read;
    } cases[] = {
        {"fi\n", "fi"},
        {"en", "en"},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"EN\n", std::nullopt},
        {"en\nfi\n", std::nullopt},
        {"english-and-more\n", std::nullopt},
        {"e n\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // it is read back.
        std::ofstream(folder + "/language", std::ios::binary) << c.text;
        EXPECT_EQ(read_kept_language(folder), c.read);
    }
}

}  // namespace
