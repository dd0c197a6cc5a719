// The key record (--record): every key the game reads, as a key script ("seed N", then one
// "PASS KEY" line per key) that replays the game exactly. The file is opened only once the game
// has started. Lines gather in a buffer of the recorder's own and reach the file whole: when the
// buffer fills, when the run hands them on (at most once a second, the one I/O of the play loop)
// and at the end; so a record that stops early (a full disk, a kill) ends on a
// whole line and still replays up to there. While open, the file is locked
// (flock), so that a second run never writes the same record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/record_file.h"
#include "platform/keyboard.h"

class KeyRecorder {
  public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    // Opens (creates or empties) the file, with the seed line first; false with error() set.
    bool open(const std::string& path, uint16_t seed);
    // Opens a record to go on in: its first keep_bytes bytes stay, and the rest is cut off only
    // when the first new line comes. False when the file cannot be opened, or another run holds
    // it (then locked() says so).
    bool open_to_continue(const std::string& path, uint64_t keep_bytes);
    bool is_open() const { return file_.is_open(); }
    // Another run held the file when it was opened.
    bool locked() const { return locked_; }
    // One key line; allocates nothing.
    void write(uint64_t pass, Key key);
    // Whether lines wait in the buffer for the file.
    bool has_new_lines() const { return used_ > 0; }
    // Hands the whole lines gathered so far to the file.
    void flush();
    // Flushes when lines wait and the last flush is at least kFlushPeriodNs before now_ns (the
    // run's monotonic time; the first lines go at once). With progress marks on, a flush in
    // which the game went on (pass, the last pass played, is past the last mark) ends with
    // "# at PASS", and such a flush is due even without keys.
    void flush_if_due(uint64_t now_ns, std::optional<uint64_t> pass = std::nullopt);
    // Live play's record carries progress marks, so that a continue finds the pass it reached.
    void mark_progress(bool on) { marks_ = on; }
    static constexpr uint64_t kFlushPeriodNs = 1'000'000'000;
    // Flushes and closes; false when anything failed to reach the file.
    bool close();
    // Why the record could not be written, in the system's words.
    const std::string& error() const { return error_; }

  private:
    void start();
    void cut_to_kept();
    void add_line(const char* line, size_t size);
    void fail(const std::string& why);

    RecordFile file_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    std::optional<uint64_t> flushed_ns_;  // when flush_if_due last flushed
    bool failed_ = false;
    bool locked_ = false;
    bool marks_ = false;
    std::optional<uint64_t> marked_pass_;  // the pass of the last progress mark
    std::optional<uint64_t> cut_at_;       // where a continued record's new lines begin
    std::string error_;
};
