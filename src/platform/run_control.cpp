#include "platform/run_control.h"

#include "platform/runner.h"

// The game's calls, answered by the runner of the run.
void begin_pass() {
    const Runner& runner = current_runner();
    if (runner.owner) runner.begin_pass(runner.owner);
}
bool begin_day() {
    const Runner& runner = current_runner();
    return !runner.owner || runner.begin_day(runner.owner);
}
bool quit_requested() {
    const Runner& runner = current_runner();
    return !runner.owner || runner.quit_requested(runner.owner);
}
