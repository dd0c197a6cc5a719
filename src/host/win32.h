// What the Windows forms of the host share: UTF-8 and UTF-16 texts, and the system's errors in
// the words the C library gives their POSIX kin, so that a message reads the same on every system.
#pragma once

#include <string>

// A UTF-8 text as Windows' wide text, and back.
std::wstring widen(const std::string& utf8);
std::string narrow(const wchar_t* wide);
// The errno value nearest to a Windows error code (GetLastError()).
int errno_of_windows_error(unsigned long code);
// Why, in the C library's words: strerror of that errno.
std::string windows_reason(unsigned long code);
// A handle (a HANDLE) as a C run-time descriptor opened with these _O_ flags, which the streams
// and the record's file are built on; -1 with the reason in error (the handle closed) when it is
// INVALID_HANDLE_VALUE or cannot be taken.
int descriptor_of(void* handle, int flags, std::string& error);
// A path with its forward slashes turned to backslashes, as Windows writes it.
std::string windows_path(std::string path);
