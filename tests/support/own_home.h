// The home of a test program's own: HOME and the XDG folders point into a fresh folder before
// the program's first test (ctest runs each test in a program of its own), so that no test reads
// or writes the user's own folders, whatever the user played or chose there. TMPDIR points into
// the same folder, which goes when the program's tests are over.
#pragma once

#include <string>

const std::string& own_home();
