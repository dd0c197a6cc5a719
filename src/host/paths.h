// What the program asks of file names before it writes: where a chain of links ends, whether
// two names lead to one file, and whether a file could be written at a name, without touching it.
#pragma once

#include <string>

// The path a chain of symbolic links ends at, whether or not that file exists.
std::string follow_links(std::string path);
// Whether the two names lead to one regular file, or to one place where a new file would be made.
// Devices and FIFOs are never "the same file": writing one twice loses nothing.
bool same_file(const std::string& a, const std::string& b);
// Why a file could not be written (or created) at path, in the system's words; empty when it
// could.
std::string write_problem(const std::string& path);
// Why no file could ever be made at path because the folder it would go into is missing or is no
// folder, in the system's words; empty when the folder is there (or the file itself is). Whether
// the folder can be written is left to the write.
std::string folder_problem(const std::string& path);
