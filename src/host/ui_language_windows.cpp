/*
 * Asks Windows for the user's UI language and turns its identifier into a locale name with an
 * underscore.
 */
#include <windows.h>

#include "host/ui_language.h"
#include "host/win32.h"

std::string system_ui_language() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // A failed lookup reads as no language set.
    if (!LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                          LOCALE_NAME_MAX_LENGTH, 0))
        return {};
    // "fi-FI" in the locale variables' form, "fi_FI".
    std::string locale = narrow(name);
    for (char& c : locale)
        if (c == '-') c = '_';
    return locale;
}
