// The state folder's calls on Windows.
#include <windows.h>

#include <cstdlib>
#include <ctime>

#include "host/record_names.h"
#include "host/state_folder.h"
#include "host/win32.h"

// The values go unused here: state_folder reads LOCALAPPDATA alone, so there is just one reason to
// give.
std::string no_state_folder_for(const char*, const char*) {
    return "no state folder: LOCALAPPDATA is not set";
}

std::string no_state_folder() { return no_state_folder_for(nullptr, nullptr); }

// On Windows the state folder is %LOCALAPPDATA%\porssipeli, where programs keep what a user's
// games leave behind.
std::string state_folder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    // Unset and empty are alike; the empty result is what makes make_state_folder answer with
    // no_state_folder's words.
    if (!local || !*local) return "";
    return narrow(local) + "\\porssipeli";
}

namespace {

struct WindowsStateFolderCalls final : StateFolderCalls {
    char separator() const override { return '\\'; }
    const char* elsewhere() const override { return ""; }
    bool local_time(int64_t seconds, std::tm& local) const override {
        const auto moment = static_cast<std::time_t>(seconds);
        // localtime_s takes the struct first and returns 0 on success, the reverse of localtime_r
        // on both counts.
        return localtime_s(&local, &moment) == 0;
    }

    std::vector<FolderFile> files_ending(const std::string& folder,
                                         const char* end) const override {
        std::vector<FolderFile> found;
        WIN32_FIND_DATAW entry{};
        const HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &entry);
        // A failed search gives INVALID_HANDLE_VALUE, not null; the folder then counts as empty.
        if (search == INVALID_HANDLE_VALUE) return found;
        // FindFirstFileW has already filled the first entry, so the test comes last. A continue
        // jumps to that test, so an entry passed by still moves the search on.
        do {
            // Folders and links (reparse points) are passed by.
            if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const std::string name = narrow(entry.cFileName);
            if (!ends_with(name, end)) continue;
            // 100 ns since 1601, and seconds since 1970.
            const uint64_t t = (uint64_t{entry.ftLastWriteTime.dwHighDateTime} << 32) |
                               entry.ftLastWriteTime.dwLowDateTime;
            // The number is the seconds from 1601 to 1970. A t of 116'444'736'015'000'000 gives
            // 11'644'473'601 whole seconds, so 1 second since 1970, and the 5'000'000 left over
            // become 500'000'000 ns below.
            const auto seconds = static_cast<int64_t>(t / 10'000'000) - 11'644'473'600LL;
            const auto ns = static_cast<int64_t>(t % 10'000'000) * 100;
            // The size comes in two 32-bit halves: high 1 and low 5 make 4'294'967'301 bytes.
            // Widening before the shift keeps the high half from being lost.
            const auto size = (uint64_t{entry.nFileSizeHigh} << 32) | uint64_t{entry.nFileSizeLow};
            found.push_back({name, seconds, ns, size});
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return found;
    }

    bool holds_name_ending(const std::string& folder, const char* end) const override {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return false;
        bool any = false;
        do {
            // Folders do not count here, but links to files do. The loop ends at the first match,
            // so a later name cannot set any back to false.
            any = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                  ends_with(narrow(found.cFileName), end);
        } while (!any && FindNextFileW(search, &found));
        FindClose(search);
        return any;
    }

    // The folder's access list, inherited, keeps a new file the user's own.
    bool rename(const std::string& from, const std::string& to, bool replace,
                std::string& why) const override {
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists, so
        // mark_record_finished, which passes false, cannot overwrite a finished record;
        // replace_private_file passes true to put its new file over the old one.
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        if (MoveFileExW(widen(from).c_str(), widen(to).c_str(), flags)) return true;
        why = windows_reason(GetLastError());
        return false;
    }

    // The result is dropped because the file may rightly be absent, as the ".new" file that
    // replace_private_file clears first often is.
    void remove(const std::string& path) const override { DeleteFileW(widen(path).c_str()); }
};

}  // namespace

const StateFolderCalls& system_state_folder_calls() {
    static const WindowsStateFolderCalls calls;
    return calls;
}
