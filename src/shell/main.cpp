#include <cstdlib>

#include "host/arguments.h"
#include "shell/app.h"

// exit() rather than a return: in the web build a return from main after the game has slept in
// the browser's event loop would end the program with status 0, whatever it returned.
int main(int argc, char** argv) {
    const ProgramArguments arguments(argc, argv);
    std::exit(run_program(arguments.count(), arguments.values()));
}
