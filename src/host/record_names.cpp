/*
 * Builds record names from a start time and reads them back by their shape alone, without opening
 * a file. Creation tries numbered names in turn until RecordFile makes one that was free.
 */
#include "host/record_names.h"

#include <cstdio>
#include <cstring>

#include "host/quoting.h"

bool ends_with(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

std::string finished_name_of(const std::string& path) {
    // The finished ending itself ends in ".keys", so it has to be ruled out apart. "a.keys"
    // becomes "a.finished.keys", which would give an empty string in its turn.
    if (!ends_with(path, kRecordEnd) || ends_with(path, kFinishedEnd)) return "";
    return path.substr(0, path.size() - std::strlen(kRecordEnd)) + kFinishedEnd;
}

std::string began_text_of(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr const char* kPattern = "game-dddd-dd-dd_dd-dd-dd";
    const size_t size = std::strlen(kPattern);
    // The length test keeps the loop and the substr calls within the name. What stands between the
    // time and ".keys" is not looked at, so "-2" and ".finished" pass.
    if (name.size() <= size || !ends_with(name, kRecordEnd)) return "";
    for (size_t i = 0; i < size; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // A 'd' stands for a digit and other characters for themselves. Only the shape counts: a
        // month of 99 passes.
        if (kPattern[i] == 'd' ? !digit : name[i] != kPattern[i]) return "";
    }
    // "game-2026-12-25_23-17-04.keys" gives "2026-12-25 23:17".
    return name.substr(5, 10) + " " + name.substr(16, 2) + ":" + name.substr(19, 2);
}

std::string create_record_named(const std::string& folder, char separator, const std::tm& began,
                                RecordFile& file, std::string& why) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &began);
    // Two games begun in one second get a number after the time.
    for (int n = 1; n <= 100; ++n) {
        char name[64];
        if (n == 1)
            std::snprintf(name, sizeof name, "%cgame-%s%s", separator, stamp, kRecordEnd);
        else
            std::snprintf(name, sizeof name, "%cgame-%s-%d%s", separator, stamp, n, kRecordEnd);
        const std::string path = folder + name;
        std::string error;
        if (file.create_new(path, error)) return path;
        // Only a taken name is worth another number; a full disk or a forbidden folder would fail
        // for the next one too.
        if (!file.exists()) {
            why = printable(path) + ": " + error;
            return "";
        }
    }
    why = printable(folder) + ": a hundred games begun in one second";
    return "";
}
