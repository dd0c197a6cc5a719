// The display's lines for the player on the console (a screenshot saved, a scale that does not
// fit, the run's figures): written by whoever runs the display, which has one writer for all
// such lines, handed in as a plain function as the title's text is.
#pragma once

#include <string>

// Writes one line: what, without the program's name (the writer puts it before).
using TellLine = void (*)(const std::string& what);

// Through tell, or where there is none on stderr as "porssipeli: what".
void tell_line(TellLine tell, const std::string& what);
