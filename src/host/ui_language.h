// The user's display language as the system keeps it beside the locale variables: on Windows
// the user's UI language (which sets no LANG), as a locale name ("fi_FI"); elsewhere none.
#pragma once

#include <string>

// Empty where the locale variables alone decide (POSIX systems).
std::string system_ui_language();
