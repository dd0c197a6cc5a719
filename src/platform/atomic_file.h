// A file written whole or not at all: the bytes go to a temporary file beside it, which replaces
// the target only when everything was written. A failed or abandoned write leaves nothing behind.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The stream to write to; null when the temporary file could not be created.
    std::FILE* stream() { return file_; }
    // Closes and renames into place; false (and nothing left) when any step failed.
    bool commit();

  private:
    std::string path_;
    std::string temp_path_;
    std::FILE* file_ = nullptr;
};

// Writes text to path through an AtomicFile.
bool write_file_atomically(const std::string& path, const std::string& text);
