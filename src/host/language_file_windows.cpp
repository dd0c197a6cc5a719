#include "host/language_file.h"

#include "host/state_folder.h"

// Beside the records, in %LOCALAPPDATA%\porssipeli.
std::string config_folder() { return state_folder(); }
