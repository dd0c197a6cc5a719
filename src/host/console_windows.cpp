#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/console.h"
#include "host/quoting.h"

namespace {

HANDLE handle_of(std::FILE* out) {
    const int fd = _fileno(out);
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A console that takes the terminal's escapes (Windows 10 and later, once asked to).
bool is_escape_console(HANDLE h) {
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// The console's code page before the game, given back at the exit: the console is the user's
// shell's, and outlives the game.
UINT g_console_code_page = 0;

void give_back_code_page() { SetConsoleOutputCP(g_console_code_page); }

}  // namespace

// Only a console that takes escapes counts as a terminal: an older one would show the clearing
// as text, and gets the plain UTF-8 of a file.
// The command interpreter starts its prompt on a new line itself.
bool terminal_prompt_follows_text() { return false; }

bool is_terminal(std::FILE* out) { return is_escape_console(handle_of(out)); }

// The console's code page is set to UTF-8 at start, and Windows' console shows all of it.
Charset terminal_charset() { return Charset::utf8; }

bool same_open_file(std::FILE* a, std::FILE* b) {
    if (a == b) return true;
    const HANDLE ha = handle_of(a), hb = handle_of(b);
    DWORD mode = 0;
    // stdout and stderr in one console window.
    if (GetConsoleMode(ha, &mode) && GetConsoleMode(hb, &mode)) return true;
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return GetFileInformationByHandle(ha, &ia) && GetFileInformationByHandle(hb, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

void hold_standard_descriptors() {
    // A stream with no handle behind it (a program started without one) is given the null
    // device, so that writes there fail or vanish instead of landing in a file opened later.
    const struct {
        std::FILE* stream;
        const wchar_t* mode;
    } standard[] = {{stdin, L"rb"}, {stdout, L"wb"}, {stderr, L"wb"}};
    for (const auto& s : standard) {
        const int fd = _fileno(s.stream);
        if (fd < 0 || _get_osfhandle(fd) == -1 || _get_osfhandle(fd) == -2)
            _wfreopen(L"NUL", s.mode, s.stream);
        // The bytes the game writes are its own: no "\r" before each "\n", as on every system.
        _setmode(_fileno(s.stream), _O_BINARY);
    }
}

void console_read_locale() {
    // A message's letters are shown: the console is set to UTF-8 here, and files, pipes and the
    // message box take UTF-8 too.
    set_quoting_letters(true);
    // The console shows UTF-8 and takes the terminal's escapes for clearing the screen.
    bool console = false;
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE h = GetStdHandle(which);
        DWORD mode = 0;
        if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) continue;
        console = true;
        SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    if (!console) return;
    g_console_code_page = GetConsoleOutputCP();
    if (g_console_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(give_back_code_page);
}
