// Where games played in the window record themselves, so that one can be continued later: the
// state folder $XDG_STATE_HOME/porssipeli/ (by default ~/.local/state/porssipeli/). Each game is a
// key script named by the time it began; a won game's record is renamed *.finished.keys, and
// --continue passes it by.
#pragma once

#include <string>

// The state folder for these values of XDG_STATE_HOME and HOME (either may be null); a relative
// XDG_STATE_HOME is ignored, as XDG asks. Empty when neither gives an absolute path.
std::string state_folder_for(const char* xdg_state_home, const char* home);
// The state folder of this user.
std::string state_folder();
// Creates the folder and any missing parents with mode 0700 (existing ones keep theirs); false
// with the reason in why.
bool make_state_folder(const std::string& folder, std::string& why);
// Creates a new, empty record in the folder, named by the local time; its path, or empty with
// the reason in why.
std::string create_record(const std::string& folder, std::string& why);
// The record played last (the newest by modification time) that is neither finished nor held by
// a game running now; empty when there is none.
std::string last_unfinished_record(const std::string& folder);
// Renames a record to its finished name; false when that failed.
bool mark_record_finished(const std::string& path);
// Removes a record that holds nothing to continue.
void remove_record(const std::string& path);
// Whether the folder holds the record of any game, finished or not: none before a player's first
// game that got past the title screens.
bool holds_any_record(const std::string& folder);
