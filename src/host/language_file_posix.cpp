/*
 * Feeds the environment's two values to config_folder_for, an unset one as null.
 */
#include <cstdlib>

#include "host/language_file.h"

std::string config_folder() {
    return config_folder_for(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}
