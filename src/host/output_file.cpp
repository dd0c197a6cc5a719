// The rules of the output files, the same on every system, over the system's calls.
#include "host/output_file.h"

#include <cerrno>
#include <cstdio>

// The order of the tests matters: a missing or unreadable file has no type to judge, and a
// directory must be refused before the test for what is not a regular file, which would let it
// through. On a refusal kind keeps its initial value and error holds the reason.
OutputTarget choose_output_target(const std::string& path, const OutputCalls& calls) {
    OutputTarget t;
    if (path.empty()) {
        t.error = calls.words(ENOENT);
        return t;
    }
    t.facts = calls.look(path);
    const FileFacts& f = t.facts;
    if (f.state == FileFacts::State::missing) {
        t.kind = OutputTarget::Kind::replace;  // a new file, where a dangling link points if one
    } else if (f.state == FileFacts::State::unreadable) {
        t.error = f.error;
    } else if (f.directory) {
        t.error = calls.words(EISDIR);
    } else if (f.console_fd >= 0 || !f.regular) {
        t.kind = OutputTarget::Kind::in_place;
    } else {
        t.kind = OutputTarget::Kind::replace;
    }
    return t;
}

OutputFile::OutputFile(const std::string& path, Mode mode)
    : OutputFile(path, mode, system_output_calls()) {}

OutputFile::OutputFile(const std::string& path, Mode mode, const OutputCalls& calls)
    : calls_(&calls) {
    std::string error;
    int fd = -1;
    if (mode == Mode::create_new) {
        // In this mode target_ stays empty, so commit has nothing to rename and just forgets
        // temp_path_, which leaves the new file standing.
        fd = calls.create_new(path, exists_, error);
        if (fd >= 0) temp_path_ = path;  // removed again unless committed
    } else {
        const OutputTarget t = choose_output_target(path, calls);
        error = t.error;
        if (t.kind == OutputTarget::Kind::in_place) {
            fd = calls.open_in_place(path, t.facts.console_fd, error);
        } else if (t.kind == OutputTarget::Kind::replace) {
            std::string temp;
            fd = calls.create_temporary(t.facts, temp, error);
            if (fd >= 0) {
                temp_path_ = temp;
                // Set only for a replacement: a target_ that is not empty is what makes commit
                // sync and rename.
                target_ = t.facts.target;
                read_only_ = t.facts.read_only;
            }
        }
    }
    if (fd < 0) {
        error_ = error.empty() ? calls.words(EIO) : error;
        return;
    }
    take_stream(fd);
}

void OutputFile::take_stream(int fd) {
    file_ = calls_->stream_of(fd);
    if (file_) return;
    // errno is read before the calls below can change it.
    set_error(errno);
    calls_->close_descriptor(fd);
    if (!temp_path_.empty()) calls_->remove(temp_path_);
    temp_path_.clear();
}

OutputFile::~OutputFile() {
    // Closed before the removal, as Windows may refuse to delete an open file. After a successful
    // commit both members are empty and nothing is done.
    if (file_) std::fclose(file_);
    if (!temp_path_.empty()) calls_->remove(temp_path_);
}

void OutputFile::set_error(int error_number) {
    // The first error is the one kept, since later failures may only follow from it. An errno of 0
    // becomes EIO, so that a failure still has words.
    if (error_.empty()) error_ = calls_->words(error_number != 0 ? error_number : EIO);
}

void OutputFile::fail(int error_number) { set_error(error_number); }

bool OutputFile::commit() {
    if (!file_) {
        set_error(EBADF);
        return false;
    }
    if (std::fflush(file_) != 0 || std::ferror(file_)) set_error(errno);
    // The bytes reach the disk before the name points at them.
    if (!target_.empty() && error_.empty()) error_ = calls_->sync(file_);
    // fclose may write the last bytes and so fail too. The stream is gone either way, and file_ is
    // cleared so that the destructor does not close it twice.
    if (std::fclose(file_) != 0) set_error(errno);
    file_ = nullptr;
    if (!error_.empty()) return false;
    if (!target_.empty()) {
        error_ = replace_target();
        if (!error_.empty()) return false;
    }
    temp_path_.clear();
    return true;
}

// A target marked read-only cannot be renamed over on Windows: the mark comes off for the
// rename and goes on again, on the new file, or on the old one where the rename failed.
std::string OutputFile::replace_target() {
    if (read_only_) {
        std::string error = calls_->set_read_only(target_, false);
        if (!error.empty()) return error;
    }
    std::string error = calls_->rename_over(temp_path_, target_);
    // Once renamed, the temporary name is no longer ours to remove, even when the mark below fails
    // and commit returns false.
    if (error.empty()) temp_path_.clear();
    if (read_only_) {
        std::string marked = calls_->set_read_only(target_, true);
        if (error.empty()) error = marked;
    }
    return error;
}

// No temporary file and no commit here: the caller gets the descriptor itself and has to close it.
// error is written only on failure.
int open_for_writing_in_place(const std::string& path, const OutputCalls& calls,
                              std::string& error) {
    const OutputTarget t = choose_output_target(path, calls);
    std::string words = t.error;
    int fd = -1;
    if (t.kind == OutputTarget::Kind::in_place)
        fd = calls.open_in_place(path, t.facts.console_fd, words);
    else if (t.kind == OutputTarget::Kind::replace)
        fd = calls.open_emptied(path, words);
    if (fd < 0) error = words.empty() ? calls.words(EIO) : words;
    return fd;
}

int open_for_writing_in_place(const std::string& path, std::string& error) {
    return open_for_writing_in_place(path, system_output_calls(), error);
}

bool written_in_place(const std::string& path) {
    return choose_output_target(path, system_output_calls()).kind == OutputTarget::Kind::in_place;
}

bool write_output_file(const std::string& path, std::string_view text, std::string& error) {
    OutputFile file(path);
    // A short write, say 100 of 200 bytes, is recorded with fail, so commit returns false without
    // renaming. With no stream commit fails too, and error keeps the reason the opening gave.
    if (file.stream() && std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size())
        file.fail(errno);
    const bool ok = file.commit();
    error = file.error();
    return ok;
}
