// Folders of the user's own that the program makes and writes into (the state folder, the
// screenshots' folder): made with any missing parents, mode 0700 (existing ones keep theirs), and
// checked before a file goes in: the user's own, written by nobody else.
#pragma once

#include <string>
#include <vector>

// Whether the folder may hold the user's files: a folder (a link to one only when the link is the
// user's own too) that belongs to the user and that neither its group nor others may write to.
// Otherwise what is wrong and how to put it right is in why; `elsewhere` ends the advice for a
// folder of another user's ("set XDG_STATE_HOME to a folder of your own").
enum class FolderCheck { fit, missing, unfit };
FolderCheck check_private_folder(const std::string& folder, const char* elsewhere,
                                 std::string& why);
// Creates the folder and any missing parents and checks it; false with the reason in why.
bool make_private_folder(const std::string& folder, const char* elsewhere, std::string& why);

// How a folder is made on Windows: the part of its path that is there by definition and never
// made (a drive's root C:\, a share \\server\share\, a \\?\ or \\.\ prefix with its drive, share
// or volume; empty for a relative path), then each folder below it to make, from the top down.
// Doubled and trailing separators make no folder of their own.
struct FolderSteps {
    std::string root;
    std::vector<std::string> made;
};
FolderSteps windows_folder_steps(const std::string& folder);
