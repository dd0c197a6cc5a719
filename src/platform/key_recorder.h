// The key record (--record): every key the game reads, as a key script ("seed N", then one
// "PASS KEY" line per key) that replays the game exactly. The file is opened only once the game
// has started. Lines gather in a buffer of the recorder's own and reach the file whole: when the
// buffer fills, at each day start and at the end; so a record that stops early (a full disk, a
// kill) ends on a whole line and still replays up to there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

class KeyRecorder {
  public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    // Opens (creates or empties) the file, with the seed line first; false with error() set.
    bool open(const std::string& path, uint16_t seed);
    bool is_open() const { return fd_ >= 0; }
    // One key line; allocates nothing.
    void write(uint64_t pass, Key key);
    // Hands the whole lines gathered so far to the file.
    void flush();
    // Flushes and closes; false when anything failed to reach the file.
    bool close();
    // Why the record could not be written, in the system's words.
    const std::string& error() const { return error_; }

  private:
    void append(const char* line, size_t size);
    void fail(int error_number);

    int fd_ = -1;
    std::vector<char> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
    std::string error_;
};
