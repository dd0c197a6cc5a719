#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/message_box.h"
#include "host/win32.h"

namespace {

// A stream's temporary file, while it is kept.
struct Kept {
    HANDLE file = INVALID_HANDLE_VALUE;
};
Kept g_out, g_err;

bool is_file_or_pipe(DWORD std_handle) {
    const HANDLE h = GetStdHandle(std_handle);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(h);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// A file in the temporary folder that goes when its last handle closes, the stream sent to it.
bool keep(std::FILE* stream, Kept& kept) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"pps", 0, name))
        return false;
    const HANDLE file = CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return false;
    }
    // The stream gets a handle of its own on the file (closing the stream closes only that one).
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        CloseHandle(file);
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_BINARY);
    // A program without a console may start with its streams on no descriptor: NUL gives one.
    if (fd < 0 || !std::freopen("NUL", "wb", stream) || _dup2(fd, _fileno(stream)) != 0) {
        if (fd >= 0) _close(fd);
        CloseHandle(file);
        return false;
    }
    _close(fd);
    kept.file = file;
    return true;
}

// What was written to the file, and the file closed (so gone).
std::string take(std::FILE* stream, Kept& kept) {
    std::string text;
    if (kept.file == INVALID_HANDLE_VALUE) return text;
    std::fflush(stream);
    std::freopen("NUL", "wb", stream);
    LARGE_INTEGER start{};
    if (SetFilePointerEx(kept.file, start, nullptr, FILE_BEGIN)) {
        char piece[4096];
        DWORD n = 0;
        while (ReadFile(kept.file, piece, sizeof piece, &n, nullptr) && n > 0)
            text.append(piece, n);
    }
    CloseHandle(kept.file);
    kept.file = INVALID_HANDLE_VALUE;
    return text;
}

// The console's line ends as a message box wants them, without the last ones.
std::string box_text(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\n' && (shown.empty() || shown.back() != '\r')) shown += '\r';
        shown += c;
    }
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
    return shown;
}

// Whether a message box of the text fits the desktop's work area: its text as the box lays it
// out (in the message font, lines broken at about two thirds of the area's width), with room
// for the title bar, the icon's margins and the button.
bool fits_desktop(const std::wstring& text) {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return true;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return true;
    const HDC dc = GetDC(nullptr);
    if (!dc) return true;
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT r{0, 0, (area.right - area.left) * 2 / 3, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
    if (font) DeleteObject(font);
    ReleaseDC(nullptr, dc);
    const int chrome = 160;  // the frame, the title bar, the margins and the OK button
    return (r.bottom - r.top) + chrome <= area.bottom - area.top;
}

void show(const std::string& text, UINT kind, const std::string& in_its_place, bool tabular) {
    const std::string shown = box_text(text);
    if (shown.empty()) return;
    std::wstring wide = widen(shown);
    if (tabular || !fits_desktop(wide)) wide = widen(box_text(in_its_place));
    MessageBoxW(nullptr, wide.c_str(), L"porssipeli", MB_OK | kind);
}

}  // namespace

void keep_console_text() {
    if (is_file_or_pipe(STD_OUTPUT_HANDLE)) return;
    keep(stdout, g_out);
    // Where stderr is a file or pipe of its own, it stays one.
    if (!is_file_or_pipe(STD_ERROR_HANDLE)) keep(stderr, g_err);
}

void show_kept_console_text(int exit_status, const std::string& in_its_place, bool tabular) {
    const std::string err = take(stderr, g_err);
    const std::string out = take(stdout, g_out);
    if (exit_status != 0) {
        // A failed run: what it said, stderr's lines first, in one error box.
        show(err + out, MB_ICONERROR, in_its_place, false);
        return;
    }
    show(err, MB_ICONWARNING, in_its_place, false);
    show(out, MB_ICONINFORMATION, in_its_place, tabular);
}
