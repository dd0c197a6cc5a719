/*
 * Hands the bare text to the given writer, or prints it prefixed on stderr.
 */
#include "display/tell_line.h"

#include <cstdio>

void tell_line(TellLine tell, const std::string& what) {
    if (tell) {
        tell(what);
        return;
    }
    std::fprintf(stderr, "porssipeli: %s\n", what.c_str());
}
