#include "host/arguments.h"

// On POSIX systems the arguments are the bytes the program was given; a UTF-8 locale hands in
// UTF-8.
ProgramArguments::ProgramArguments(int argc, char** argv) {
    texts_.assign(argv, argv + argc);
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}
