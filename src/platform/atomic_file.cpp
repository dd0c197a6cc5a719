/*
 * Writes go to a uniquely named sibling of the target, which commit renames over it. A non-empty
 * temp_path_ means that the object still has a temporary file to remove, so commit clears it only
 * after the rename.
 */
#include "platform/atomic_file.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    std::vector<char> name(path_.begin(), path_.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    // mkstemp overwrites the X's in place, hence the writable, zero-terminated copy of the name.
    const int fd = mkstemp(name.data());
    if (fd < 0) return;
    temp_path_ = name.data();
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        std::remove(temp_path_.c_str());
        temp_path_.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (file_) std::fclose(file_);
    if (!temp_path_.empty()) std::remove(temp_path_.c_str());
}

bool AtomicFile::commit() {
    if (!file_) return false;
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    // Closed even after a failed flush; file_ is then nulled so that the destructor does not close
    // it again.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed || std::rename(temp_path_.c_str(), path_.c_str()) != 0) return false;
    temp_path_.clear();
    return true;
}

bool write_file_atomically(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    if (!file.stream()) return false;
    if (std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size()) return false;
    return file.commit();
}
