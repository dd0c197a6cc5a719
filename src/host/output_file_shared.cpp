// What output_file offers the same on every system, over its OutputFile.
#include <cerrno>
#include <cstdio>

#include "host/output_file.h"

bool write_output_file(const std::string& path, std::string_view text, std::string& error) {
    OutputFile file(path);
    if (file.stream() && std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size())
        file.fail(errno);
    const bool ok = file.commit();
    error = file.error();
    return ok;
}
