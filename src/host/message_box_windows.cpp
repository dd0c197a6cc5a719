#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/message_box.h"
#include "host/win32.h"

namespace {

std::wstring g_kept;  // the file, while there is one

}  // namespace

void keep_console_text() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t file[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"pps", 0, file)) return;
    // Both streams append to the one file, so their lines come in the order they were written.
    if (!_wfreopen(file, L"ab", stdout) || !_wfreopen(file, L"ab", stderr)) return;
    g_kept = file;
}

void show_kept_console_text(int exit_status) {
    if (g_kept.empty()) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text;
    if (std::FILE* in = _wfopen(g_kept.c_str(), L"rb")) {
        char piece[4096];
        for (size_t n; (n = std::fread(piece, 1, sizeof piece, in)) > 0;) text.append(piece, n);
        std::fclose(in);
    }
    // Not ours to keep open any more: the file goes.
    std::freopen("NUL", "wb", stdout);
    std::freopen("NUL", "wb", stderr);
    DeleteFileW(g_kept.c_str());
    g_kept.clear();
    // The console's line ends, as a message box wants them.
    std::string shown;
    for (const char c : text) {
        if (c == '\n') shown += '\r';
        shown += c;
    }
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
    if (shown.empty()) return;
    const UINT kind = exit_status == 0 ? MB_ICONINFORMATION : MB_ICONERROR;
    MessageBoxW(nullptr, widen(shown).c_str(), L"porssipeli", MB_OK | kind);
}
