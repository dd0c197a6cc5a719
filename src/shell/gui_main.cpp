#include <cstdlib>
#include <string>

#include "host/arguments.h"
#include "host/message_box.h"
#include "shell/app.h"

// The Windows program without a console: an error that stops the start, and the farewell, are
// shown in message boxes; where its stdout is a file or a pipe, it writes there instead. A text
// too tall for a box (--help) or a table (--games) is shown as the version line and where to
// find the rest.
int main(int argc, char** argv) {
    keep_console_text();
    const ProgramArguments arguments(argc, argv);
    // The list of --games (not a removal's one line).
    bool games = false, remove = false;
    for (int i = 1; i < arguments.count(); ++i) {
        const std::string a = arguments.values()[i];
        games = games || a == "--games";
        remove = remove || a == "--remove";
    }
    const int status = run_program(arguments.count(), arguments.values());
    const std::string in_its_place = std::string("porssipeli ") + PORSSIPELI_VERSION +
                                     "\n\nporssipeli-cli.exe " + (games ? "--games" : "--help") +
                                     " in a console gives the rest.";
    show_kept_console_text(status, in_its_place, games && !remove && status == 0);
    std::exit(status);
}
