// The key record's file: written in place, a batch of whole lines at a time, locked against a
// second run while open, and cut back where a continued game's new lines begin. Errors are the
// system's words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { close(); }

    // Creates or empties the file (a device, FIFO or socket is opened as it is; see output_file.h).
    bool create(const std::string& path, std::string& error);
    // Opens an existing file for writing, its contents kept.
    bool open_existing(const std::string& path, std::string& error);
    bool is_open() const { return fd_ >= 0; }
    // Takes the exclusive lock without waiting; false when another run holds it. The lock goes
    // with the file's closing.
    bool lock();
    // Cuts the file to size bytes and writes on from there.
    bool cut(uint64_t size, std::string& error);
    // Writes the bytes, which end on a whole line; when that fails part way, the file is cut
    // back to its last whole line (where it can be cut), so that it still replays.
    bool append(const char* data, size_t size, std::string& error);
    // Closes the file; false when the close reported an error.
    bool close(std::string& error);
    void close() {
        std::string ignored;
        close(ignored);
    }

  private:
    int fd_ = -1;
};
