#include <windows.h>
// shellapi.h after windows.h, which it needs.
#include <shellapi.h>

#include "host/arguments.h"
#include "host/win32.h"

// The C run-time's argv is in the ANSI code page, which cannot hold every name: the wide command
// line, split as Windows splits it, is turned into UTF-8 instead.
ProgramArguments::ProgramArguments(int argc, char** argv) {
    int wide_count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wide_count);
    if (wide) {
        for (int i = 0; i < wide_count; ++i) texts_.push_back(narrow(wide[i]));
        LocalFree(wide);
    } else {
        texts_.assign(argv, argv + argc);
    }
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}
