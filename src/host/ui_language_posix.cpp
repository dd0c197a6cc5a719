/*
 * Has no system setting to read and always returns an empty string.
 */
#include "host/ui_language.h"

std::string system_ui_language() { return {}; }
