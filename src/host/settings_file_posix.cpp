// The settings file's place on POSIX systems.
#include <cstdlib>

#include "host/settings_file.h"

std::string settings_file() {
    return settings_file_for(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

const char* settings_separators() { return "/"; }
const char* settings_elsewhere() { return "set XDG_CONFIG_HOME to a folder of your own"; }
