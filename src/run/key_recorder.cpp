/*
 * Turns keys, marks and summaries into text lines in one buffer and appends that buffer to the
 * file. A record begins through start or go_on_in, both of which reset the state by way of begin.
 * After that every line passes through add_line, and the buffer reaches the file only in flush,
 * which first runs a continued record's pending mend. The first failure sets failed_, and from
 * then on nothing more is written until the next begin.
 */
#include "run/key_recorder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "run/keyscript.h"

// A failure in this last close can still call the on_failure function, so its context must outlive
// the recorder.
KeyRecorder::~KeyRecorder() { close(); }

void KeyRecorder::begin(RecordFile file, const RecordStyle& style) {
    // Must come before file_ is replaced: it hands the old record's waiting lines to the old file,
    // and a failure there is wiped just below.
    close();
    file_ = std::move(file);
    failed_ = false;
    error_.clear();
    buffer_.assign(size_t{1} << 16, '\0');
    used_ = 0;
    flushed_ns_.reset();
    marks_ = style.marks;
    awaiting_live_ = style.scripted;
    reached_ = marked_ = false;
    pass_ = marked_pass_ = 0;
    mend_.reset();
}

bool KeyRecorder::open(const std::string& path, uint16_t seed) {
    RecordFile file;
    close();
    error_.clear();
    if (!file.open_for_record(path, error_)) return false;
    return start(std::move(file), seed, {});
}

bool KeyRecorder::start(RecordFile file, uint16_t seed, const RecordStyle& style) {
    begin(std::move(file), style);
    std::string why;
    // Only a regular file is emptied; anything else is written to from where it stands.
    if (file_.regular() && !file_.cut(0, why)) {
        fail(why);
        file_.close();
        return false;
    }
    char line[32];
    const int n = std::snprintf(line, sizeof line, "seed %u\n", static_cast<unsigned>(seed));
    add_line(line, static_cast<size_t>(n));
    if (style.scripted) {
        add_line(kScriptedComment.data(), kScriptedComment.size());
        add_line("\n", 1);
    }
    return true;
}

void KeyRecorder::go_on_in(RecordFile file, const ContinuedRecord& record,
                           const RecordStyle& style) {
    begin(std::move(file), style);
    awaiting_live_ = record.scripted_only;
    // The record holds the game up to its resume pass already.
    marked_ = true;
    // With a resume pass of 500 no mark is due at 500; the first comes once the game reaches 501.
    marked_pass_ = record.resume_pass;
    Mend mend;
    mend.whole_bytes = record.whole_bytes;
    mend.esc = record.final_esc;
    mend.esc_pass = record.resume_pass;
    mend.marked_after_esc = record.marked_after_esc;
    if (mend.esc) {
        // "# esc" and spaces, up to the line's end ("\n", or "\r\n" as written elsewhere).
        esc_comment_.assign(static_cast<size_t>(mend.esc->size) - 1, ' ');
        // The text is one byte shorter than the line, so the final "\n" is not touched: a line of
        // 8 bytes gets "# esc" and two spaces.
        esc_comment_.replace(0, 5, "# esc");
    }
    mend_ = mend;
}

void KeyRecorder::write(uint64_t pass, Key key, bool live) {
    if (!file_.is_open() || failed_) return;
    if (live && awaiting_live_) {
        awaiting_live_ = false;
        add_line(kLiveComment.data(), kLiveComment.size());
        add_line("\n", 1);
    }
    char line[48];
    const int n = std::snprintf(line, sizeof line, "%" PRIu64 " %s\n", pass, key_text(key).c_str());
    add_line(line, static_cast<size_t>(n));
    // The player's key is in the file before the game acts on it: a kill right after a trade
    // loses no trade. The periodic flush keeps its time: the marks still come once a second.
    if (live) flush();
}

void KeyRecorder::add_mark() {
    char line[40];
    const int n = std::snprintf(line, sizeof line, "%.*s%" PRIu64 "\n",
                                static_cast<int>(kMarkComment.size()), kMarkComment.data(), pass_);
    add_line(line, static_cast<size_t>(n));
    marked_ = true;
    marked_pass_ = pass_;
    if (summary_source_.fill) {
        summary_source_.fill(summary_source_.context, summary_);
        char summary[kSummaryLineSize];
        add_line(summary, write_summary_line(summary_, summary, sizeof summary));
    }
}

void KeyRecorder::add_line(const char* line, size_t size) {
    // A full buffer is emptied first. If that fails, used_ stays where it was, and the failed_
    // check below keeps the copy from running past the end.
    if (used_ + size > buffer_.size()) flush();
    if (failed_) return;
    std::memcpy(buffer_.data() + used_, line, size);
    used_ += size;
}

bool KeyRecorder::mend() {
    // Each step leaves a record that replays to where the game stood: a part line holds no key;
    // the mark after the Esc keeps its pass once the Esc is a comment.
    const Mend mend = *mend_;
    std::string why;
    bool ok = file_.cut(mend.whole_bytes, why);
    if (ok && mend.esc && !mend.marked_after_esc) {
        char line[40];
        const int n = std::snprintf(line, sizeof line, "%.*s%" PRIu64 "\n",
                                    static_cast<int>(kMarkComment.size()), kMarkComment.data(),
                                    mend.esc_pass);
        // Synced before the Esc is overwritten, so the pass is on disk before the line that held
        // it goes.
        ok = file_.append(line, static_cast<size_t>(n), why) && file_.sync(why);
    }
    if (ok && mend.esc)
        ok = file_.overwrite(mend.esc->offset, esc_comment_, why) && file_.sync(why);
    if (!ok) {
        fail(why);
        return false;
    }
    mend_.reset();
    return true;
}

void KeyRecorder::flush() {
    if (!file_.is_open() || failed_ || used_ == 0) return;
    // Reached only with lines waiting, so a continued record in which nothing new happens is left
    // as it was.
    if (mend_ && !mend()) return;
    std::string why;
    if (!file_.append(buffer_.data(), used_, why)) {
        fail(why);
        return;
    }
    used_ = 0;
}

void KeyRecorder::flush_if_due(uint64_t now_ns) {
    // Taken before add_mark, which sets marked_. A continued record starts out marked and so never
    // takes this way past the period.
    const bool first_mark = marks_ && reached_ && !marked_;
    if (!has_new_lines() && !mark_due()) return;
    if (!first_mark && flushed_ns_ && now_ns - *flushed_ns_ < kFlushPeriodNs) return;
    if (mark_due()) add_mark();
    flush();
    flushed_ns_ = now_ns;
}

void KeyRecorder::flush_at_hold() {
    if (mark_due()) add_mark();
    flush();
}

void KeyRecorder::fail(const std::string& why) {
    const bool first = !failed_;
    failed_ = true;
    // The earliest reason is kept, since later failures may only follow from it.
    if (error_.empty()) error_ = why;
    if (first && told_) told_(told_context_);
}

bool KeyRecorder::close() {
    if (!file_.is_open()) return !failed_;
    // The mark has to be added while the file is open, so that the flush below carries it.
    if (!failed_ && mark_due()) add_mark();
    flush();
    // The lock goes with the file.
    if (std::string why; !file_.close(why) && !failed_) fail(why);
    mend_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    used_ = 0;
    return !failed_;
}
