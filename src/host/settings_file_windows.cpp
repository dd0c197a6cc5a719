// The settings file's place on Windows: %APPDATA%\porssipeli\settings, where programs keep what a
// user chose, roaming with the user.
#include <cstdlib>

#include "host/settings_file.h"
#include "host/win32.h"

std::string settings_file() {
    const wchar_t* roaming = _wgetenv(L"APPDATA");
    if (!roaming || !*roaming) return "";
    return narrow(roaming) + "\\porssipeli\\settings";
}

const char* settings_separators() { return "\\/"; }
const char* settings_elsewhere() { return ""; }
