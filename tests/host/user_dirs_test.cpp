// The user's folders in user-dirs.dirs: a value of "$HOME/..." or an absolute path counts, quoted
// or not, the last line that gives one winning; anything else is passed by.
#include "host/user_dirs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserDirs, OnlyAHomeOrAbsoluteValueOfTheNamedFolderCounts) {
    const struct {
        const char* text;
        const char* home;
        const char* folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u", "/home/u/Pictures"},
        {"XDG_PICTURES_DIR=\"/data/kuvat\"\n", "/home/u", "/data/kuvat"},
        {"  XDG_PICTURES_DIR = \"$HOME/Kuvat\"  # ours\n", "/home/u", "/home/u/Kuvat"},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", "/home/u", "/home/u/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/My\\\"Pics\\\\\"\r\n", "/home/u", "/home/u/My\"Pics\\"},
        {"XDG_PICTURES_DIR=\"$HOME/kuvat/\"", "/home/u", "/home/u/kuvat"},  // no line end
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/u", "/home/u"},
        {"XDG_PICTURES_DIR=\"/\"\n", "/home/u", "/"},
        // Passed by: a relative path, a home without its slash, a tilde, other variables, a
        // value left open, words after it, other names, comments, a relative home.
        {"XDG_PICTURES_DIR=\"Pictures\"\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"$HOMEX/p\"\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"~/Pictures\"\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"$XDG_DATA_HOME/p\"\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"/data/kuvat\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"/a\" /b\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\n", "/home/u", ""},
        {"XDG_PICTURES_DIRS=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/home/u", ""},
        {"# XDG_PICTURES_DIR=\"/a\"\n", "/home/u", ""},
        {"export XDG_PICTURES_DIR=\"/a\"\n", "/home/u", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "home/u", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", ""},
        {"", "/home/u", ""},
        // The last line that counts wins; one that does not count changes nothing.
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/home/u", "/b"},
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"b\"\n", "/home/u", "/a"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/P\"\nXDG_MUSIC_DIR=\"/m\"\n",
         "/home/u", "/home/u/P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " with HOME " << c.home);
        EXPECT_EQ(user_dir_in(c.text, "XDG_PICTURES_DIR", c.home), c.folder);
    }
}

}  // namespace
