// The folders' rules that are the same on every system: how a Windows path splits into the part
// that is there and the folders to make.
#include "host/private_folder.h"

#include <cctype>

namespace {

struct Separators {
    bool slash;  // '/' counts as '\' (not after \\?\, where names are taken as written)
    bool operator()(char c) const { return c == '\\' || (slash && c == '/'); }
};

// Where the path goes on after its component at `at` and the separators behind it.
size_t after_component(const std::string& path, size_t at, Separators is_separator) {
    while (at < path.size() && !is_separator(path[at])) ++at;
    while (at < path.size() && is_separator(path[at])) ++at;
    return at;
}

bool is_drive(const std::string& path, size_t at) {
    return at + 1 < path.size() && std::isalpha(static_cast<unsigned char>(path[at])) &&
           path[at + 1] == ':';
}

// Whether the letters at `at` are `word`'s, in either case.
bool letters_are(const std::string& path, size_t at, const char* word) {
    for (; *word; ++word, ++at)
        if (at >= path.size() || std::toupper(static_cast<unsigned char>(path[at])) != *word)
            return false;
    return true;
}

// The length of the part there by definition.
size_t root_length(const std::string& path, Separators& is_separator) {
    const size_t n = path.size();
    if (n >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        if (n >= 4 && (path[2] == '?' || path[2] == '.') && is_separator(path[3])) {
            if (path[2] == '?') is_separator.slash = false;
            const size_t rest = 4;
            if (is_drive(path, rest))  // \\?\C:\ as C:\ is
                return rest + 2 < n && is_separator(path[rest + 2]) ? rest + 3 : rest + 2;
            const bool unc =
                n >= rest + 4 && letters_are(path, rest, "UNC") && is_separator(path[rest + 3]);
            if (unc)  // \\?\UNC\server\share\ as \\server\share\ is
                return after_component(path, after_component(path, rest + 4, is_separator),
                                       is_separator);
            return after_component(path, rest, is_separator);  // a volume or a device
        }
        // \\server\share\: neither the server nor its share can be made.
        return after_component(path, after_component(path, 2, is_separator), is_separator);
    }
    if (is_drive(path, 0)) return n > 2 && is_separator(path[2]) ? 3 : 2;
    return n >= 1 && is_separator(path[0]) ? 1 : 0;
}

}  // namespace

FolderSteps windows_folder_steps(const std::string& folder) {
    Separators is_separator{true};
    FolderSteps steps;
    const size_t root = root_length(folder, is_separator);
    steps.root = folder.substr(0, root);
    for (size_t at = root; at < folder.size();) {
        size_t end = at;
        while (end < folder.size() && !is_separator(folder[end])) ++end;
        steps.made.push_back(folder.substr(0, end));
        at = end;
        while (at < folder.size() && is_separator(folder[at])) ++at;
    }
    return steps;
}
