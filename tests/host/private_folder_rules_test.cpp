// How a Windows folder path splits into the part that is there by definition (a drive's root, a
// network share, a \\?\ prefix with what it names) and the folders made below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/private_folder.h"

namespace {

TEST(FolderSteps, OnlyTheFoldersBelowTheDriveOrTheShareAreMade) {
    const struct {
        const char* folder;
        std::string root;
        std::vector<std::string> made;
    } cases[] = {
        {R"(C:\Users\me\Pictures\porssipeli)",
         R"(C:\)",
         {R"(C:\Users)", R"(C:\Users\me)", R"(C:\Users\me\Pictures)",
          R"(C:\Users\me\Pictures\porssipeli)"}},
        {R"(\\server\share\Pictures\porssipeli)",
         R"(\\server\share\)",
         {R"(\\server\share\Pictures)", R"(\\server\share\Pictures\porssipeli)"}},
        {"//server/share/porssipeli", "//server/share/", {"//server/share/porssipeli"}},
        {R"(\\server\share)", R"(\\server\share)", {}},
        {R"(\\server)", R"(\\server)", {}},
        {R"(\\server\share\\a)", R"(\\server\share\\)", {R"(\\server\share\\a)"}},
        {R"(\\server\share\)", R"(\\server\share\)", {}},
        {R"(\\?\UNC\server\share\a\b)",
         R"(\\?\UNC\server\share\)",
         {R"(\\?\UNC\server\share\a)", R"(\\?\UNC\server\share\a\b)"}},
        {R"(\\?\unc\server\share\a)", R"(\\?\unc\server\share\)", {R"(\\?\unc\server\share\a)"}},
        {R"(\\?\C:\a\b)", R"(\\?\C:\)", {R"(\\?\C:\a)", R"(\\?\C:\a\b)"}},
        // After \\?\ a slash is a letter of the name, as Windows takes it.
        {R"(\\?\C:\a/b)", R"(\\?\C:\)", {R"(\\?\C:\a/b)"}},
        {R"(\\.\C:\a)", R"(\\.\C:\)", {R"(\\.\C:\a)"}},
        {R"(\\?\Volume{1234}\a)", R"(\\?\Volume{1234}\)", {R"(\\?\Volume{1234}\a)"}},
        {"C:/a/b", "C:/", {"C:/a", "C:/a/b"}},
        {R"(C:\a\\b\)", R"(C:\)", {R"(C:\a)", R"(C:\a\\b)"}},
        {R"(C:a\b)", "C:", {"C:a", R"(C:a\b)"}},
        {R"(\a\b)", R"(\)", {R"(\a)", R"(\a\b)"}},
        {R"(a\b)", "", {"a", R"(a\b)"}},
        {R"(C:\)", R"(C:\)", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const FolderSteps steps = windows_folder_steps(c.folder);
        EXPECT_EQ(steps.root, c.root);
        EXPECT_EQ(steps.made, c.made);
    }
}

}  // namespace
