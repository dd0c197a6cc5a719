// The names of the records in the state folder, the same on every system: a game's record is
// named by the local time it began ("game-2026-12-25_23-17-04.keys", a number after the time for
// a second game begun in that second), and a won game's record ends in ".finished.keys".
#pragma once

#include <ctime>
#include <string>

#include "host/record_file.h"

inline constexpr const char* kRecordEnd = ".keys";
inline constexpr const char* kFinishedEnd = ".finished.keys";

bool ends_with(const std::string& s, const char* end);
// The finished name of a record's path; empty when the path is no unfinished record's.
std::string finished_name_of(const std::string& path);
// When the game of a record's path began, from its name, as "YYYY-MM-DD HH:MM"; empty when the
// name is not one of the time-named records.
std::string began_text_of(const std::string& path);
// Creates a new, empty record in the folder, named by the local time `began`, the folder and
// the name joined by `separator`; opened in file; its path, or empty with the reason in why.
std::string create_record_named(const std::string& folder, char separator, const std::tm& began,
                                RecordFile& file, std::string& why);
