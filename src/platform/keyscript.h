// Key scripts: scripted key input for replays and tests ("PASS KEY" per line), and the recorder
// that writes the keys a game read in the same format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

struct KeyEvent {
    uint64_t pass = 0;  // tick-loop passes since play began
    Key key;
};

struct KeyScript {
    std::optional<uint16_t> seed;
    std::vector<KeyEvent> events;
};

struct KeyScriptResult {
    bool ok = false;
    KeyScript script;
    std::string error;  // "FILE:LINE: what is wrong" when not ok
};

KeyScriptResult parse_key_script(std::string_view text, std::string_view file_name);
KeyScriptResult read_key_script(const std::string& path);

// The key's name in a script: a name where it has one, else its code or ext:N.
std::string key_name(Key key);
// Parses one key name; nothing when it is not a key.
std::optional<Key> parse_key_name(std::string_view name);

// Writes every key the game reads through a buffered stream. While open, the file is locked
// (flock), so that a second run never writes the same record.
class KeyRecorder {
  public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    bool open(const std::string& path, uint16_t seed);
    // Opens a record to go on in: its first keep_bytes bytes stay, and the rest is cut off only
    // when the first new line comes. False when the file cannot be opened, or another run holds
    // it (then locked() says so).
    bool open_to_continue(const std::string& path, uint64_t keep_bytes);
    bool is_open() const { return file_ != nullptr; }
    bool locked() const { return locked_; }
    void write(uint64_t pass, Key key);
    // Whether lines were written since the last flush.
    bool has_new_lines() const { return new_lines_; }
    // Hands the lines written so far to the file.
    void flush();
    // Flushes and closes; false when anything failed to reach the file.
    bool close();

  private:
    bool lock();
    void cut_to_kept();

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool locked_ = false;
    bool new_lines_ = false;
    std::optional<uint64_t> cut_at_;  // where a continued record's new lines begin
    std::vector<char> buffer_;
};
