// How a run ends: the line of what went wrong, the run's files and the farewell.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"
#include "run/play_game.h"
#include "run/run_record.h"
#include "shell/options.h"
#include "state/game_state.h"
#include "state/language.h"
#include "state/play_state.h"

// How the shell tells what went wrong. A step that ends the run hands back a Stop: the exit
// status and the whole line for stderr (none for --help and --version, already printed);
// report() is the one writer of such lines, each on a line of its own even after the farewell.
struct Stop {
    int status = 2;
    std::string line;
};

Stop stop(int status, const std::string& what);
int report(const Stop& s);
// A line told in play, the game going on (a record that stops being written).
void tell_in_play(const std::string& what);

// The run's files at the end of the game: the screenshot (before leaving graphics), the key
// record, the state dump. Those that could not be written are returned, to be told after the
// farewell, whose clearing of the terminal would wipe them.
std::vector<Stop> write_run_files(const Options& options, uint16_t seed, const Screen& screen,
                                  const GameState& g, const PlayState& play,
                                  const PlayedGame& played, RunRecord& record);

// The farewell on the console, then what went wrong: the exit status.
int say_farewell(std::vector<Stop>& problems, Language language);
