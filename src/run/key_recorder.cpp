#include "run/key_recorder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "run/keyscript.h"

KeyRecorder::~KeyRecorder() { close(); }

void KeyRecorder::start() {
    buffer_.assign(size_t{1} << 16, '\0');
    used_ = 0;
    flushed_ns_.reset();
    marked_pass_.reset();
}

bool KeyRecorder::open(const std::string& path, uint16_t seed) {
    close();
    failed_ = false;
    error_.clear();
    if (!file_.create(path, error_)) return false;
    start();
    // A record named on the command line is written whatever else holds it.
    locked_ = !file_.lock();
    char line[32];
    const int n = std::snprintf(line, sizeof line, "seed %u\n", static_cast<unsigned>(seed));
    add_line(line, static_cast<size_t>(n));
    return true;
}

bool KeyRecorder::open_to_continue(const std::string& path, uint64_t keep_bytes) {
    close();
    failed_ = false;
    error_.clear();
    if (!file_.open_existing(path, error_)) return false;
    start();
    locked_ = !file_.lock();
    if (locked_) {
        error_ = "another run holds it";
        file_.close();
        return false;
    }
    cut_at_ = keep_bytes;
    return true;
}

void KeyRecorder::cut_to_kept() {
    // The record's dropped tail (its final Esc, a line cut short) goes only now: a replay that
    // never went live leaves the file as it was.
    const uint64_t at = *cut_at_;
    cut_at_.reset();
    std::string why;
    if (!file_.cut(at, why)) fail(why);
}

void KeyRecorder::write(uint64_t pass, Key key) {
    if (!file_.is_open() || failed_) return;
    if (cut_at_) cut_to_kept();
    char line[48];
    const int n = std::snprintf(line, sizeof line, "%" PRIu64 " %s\n", pass, key_text(key).c_str());
    add_line(line, static_cast<size_t>(n));
}

void KeyRecorder::add_line(const char* line, size_t size) {
    if (used_ + size > buffer_.size()) flush();
    if (failed_) return;
    std::memcpy(buffer_.data() + used_, line, size);
    used_ += size;
}

void KeyRecorder::flush() {
    if (!file_.is_open() || failed_ || used_ == 0) return;
    std::string why;
    if (!file_.append(buffer_.data(), used_, why)) {
        fail(why);
        return;
    }
    used_ = 0;
}

void KeyRecorder::flush_if_due(uint64_t now_ns, std::optional<uint64_t> pass) {
    const bool went_on = marks_ && pass && (!marked_pass_ || *pass > *marked_pass_);
    if (!(has_new_lines() || went_on) || (flushed_ns_ && now_ns - *flushed_ns_ < kFlushPeriodNs))
        return;
    if (went_on && file_.is_open() && !failed_) {
        if (cut_at_) cut_to_kept();
        char line[40];
        const int n = std::snprintf(line, sizeof line, "# at %" PRIu64 "\n", *pass);
        add_line(line, static_cast<size_t>(n));
        marked_pass_ = pass;
    }
    flush();
    flushed_ns_ = now_ns;
}

void KeyRecorder::fail(const std::string& why) {
    failed_ = true;
    if (error_.empty()) error_ = why;
}

bool KeyRecorder::close() {
    if (!file_.is_open()) return !failed_;
    flush();
    // The lock goes with the file.
    if (std::string why; !file_.close(why) && !failed_) fail(why);
    cut_at_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    used_ = 0;
    return !failed_;
}
