#include <cstdlib>

#include "host/arguments.h"
#include "host/message_box.h"
#include "shell/app.h"

// The Windows program without a console: an error that stops the start, and the farewell, are
// shown in a message box.
int main(int argc, char** argv) {
    keep_console_text();
    const ProgramArguments arguments(argc, argv);
    const int status = run_program(arguments.count(), arguments.values());
    show_kept_console_text(status);
    std::exit(status);
}
