// The key record (--record): every key the game reads, as a key script ("seed N", then one
// "PASS KEY" line per key) that replays the game exactly. Lines gather in a buffer of the
// recorder's own and reach the file whole: when the buffer fills, when the run hands them on (at
// most once a second), with each live key (a key the player typed goes at once, with what waited
// before it, in one write and no sync: a trade is in the file before the game shows it) and at
// the end; so a record that stops early (a full disk, a kill) ends on a whole line and still
// replays up to there. Keys from a script, and headless runs, go as the run hands them on.
//
// A record of live play carries progress marks ("# at PASS", the last pass played) at each flush
// in which the game went on, so that a crash costs at most the last second of play (never a key
// the player typed), each followed
// by a summary line of the game as it stands (game_summary.h) where the run gives one. A game gone
// on in its old record never cuts what the record holds before the new lines are safe: its final
// Esc is overwritten in place by a comment of the same length (its pass kept by a mark), the file
// synced, and only then are the new lines appended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/record_file.h"
#include "platform/keyboard.h"
#include "run/continue_game.h"
#include "run/game_summary.h"

// Where the summary written after each progress mark comes from: fill sets out to the game as it
// stands, allocating nothing.
struct SummarySource {
    const void* context = nullptr;
    void (*fill)(const void* context, GameSummary& out) = nullptr;
};

// What a record holds beside its keys.
struct RecordStyle {
    bool marks = false;     // progress marks: a record of live play
    bool scripted = false;  // a game begun from a key script: said so, and its first live key
};

class KeyRecorder {
  public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    // Opens (creates or empties) the file at path, unlocked, with the seed line first; false with
    // error() set.
    bool open(const std::string& path, uint16_t seed);
    // Empties the open file and starts the record in it, the seed line first.
    bool start(RecordFile file, uint16_t seed, const RecordStyle& style);
    // Goes on in the record read to continue the game: its whole lines stay, and nothing of it
    // changes before the first new line is handed to the file.
    void go_on_in(RecordFile file, const ContinuedRecord& record, const RecordStyle& style);
    bool is_open() const { return file_.is_open(); }
    // The path of the record's file, kept once it is closed.
    const std::string& path() const { return file_.path(); }
    // One key line; a live key is one the player typed, handed to the file at once. Allocates
    // nothing.
    void write(uint64_t pass, Key key, bool live = false);
    // A summary line after every progress mark from here on.
    void summarize_by(SummarySource source) { summary_source_ = source; }
    // The pass the game has reached in live play.
    void reached(uint64_t pass) {
        pass_ = pass;
        reached_ = true;
    }
    // Whether lines wait in the buffer for the file.
    bool has_new_lines() const { return used_ > 0; }
    // Hands the whole lines gathered so far to the file.
    void flush();
    // Flushes, with a progress mark when the game went on, when the last flush is at least
    // kFlushPeriodNs before now_ns (the run's monotonic time; the first lines, and the first mark
    // once play has begun, go at once).
    void flush_if_due(uint64_t now_ns);
    static constexpr uint64_t kFlushPeriodNs = 1'000'000'000;
    // Flushes at once, with a progress mark when the game went on: the game is held (paused, the
    // guide shown) or the player looks away, and may leave it there.
    void flush_at_hold();
    // Flushes (with a last mark) and closes; false when anything failed to reach the file.
    bool close();
    // A game begun from a key script has taken no live key yet.
    bool awaiting_live() const { return awaiting_live_; }
    // The record could not be written; error() says why in the system's words.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Called once, when the record first fails.
    void on_failure(void (*told)(void* context), void* context) {
        told_ = told;
        told_context_ = context;
    }

  private:
    void begin(RecordFile file, const RecordStyle& style);
    bool mark_due() const { return marks_ && reached_ && (!marked_ || pass_ > marked_pass_); }
    void add_mark();
    bool mend();
    void add_line(const char* line, size_t size);
    void fail(const std::string& why);

    // What a continued record needs before its first new line: its part line cut, its final
    // Esc's pass kept by a mark, that Esc put out of play.
    struct Mend {
        uint64_t whole_bytes = 0;
        std::optional<KeyPlace> esc;
        uint64_t esc_pass = 0;
        bool marked_after_esc = false;
    };

    RecordFile file_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    std::optional<uint64_t> flushed_ns_;  // when flush_if_due last flushed
    bool marks_ = false;
    bool awaiting_live_ = false;  // the first live key is to be said
    bool reached_ = false;
    uint64_t pass_ = 0;
    bool marked_ = false;
    uint64_t marked_pass_ = 0;
    std::optional<Mend> mend_;
    SummarySource summary_source_;
    GameSummary summary_;
    std::string esc_comment_;  // the final Esc's line as a comment, its end left as it is
    bool failed_ = false;
    std::string error_;
    void (*told_)(void*) = nullptr;
    void* told_context_ = nullptr;
};
