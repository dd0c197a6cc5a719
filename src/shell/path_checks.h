// The files of a run checked before anything runs: the key script must not be one of the files
// the run writes (it would be overwritten by its own replay), no two outputs may be one file (one
// would be lost), the key record, which is opened only once the game has started, must be
// writable where it is asked for, and the state dump and the screenshot, written at the end, must
// have a folder to go into.
#pragma once

#include <string>

#include "shell/options.h"

// The one line to report (exit status 2), without the program's name, or empty when the paths are
// fine.
std::string check_paths(const Options& options);
