// Files the program writes: the end files (the state dump, screenshots) and the key record.
//
// An end file that is a regular file, or a new one, is replaced whole or not at all: the bytes go
// to a temporary file beside it, with the permissions of the file it replaces (a new file gets
// 0666 less the umask), which is renamed into place only when everything was written; a file
// marked read-only apart from its permissions (Windows) is replaced and marked again. A link is
// followed and its target written. A device, a FIFO or a socket, and the file that the program's
// own stdout or stderr goes to, are written in place and never replaced. A file made new (the
// window's screenshots) is created where no file, link or anything else stands yet, readable and
// writable by its user alone (mode 0600).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

struct OutputCalls;

class OutputFile {
  public:
    // How the file is made: replaced whole as above, or created new (never through a link; a
    // name already taken fails, and exists() says so).
    enum class Mode { replace, create_new };
    explicit OutputFile(const std::string& path, Mode mode = Mode::replace);
    OutputFile(const std::string& path, Mode mode, const OutputCalls& calls);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The stream to write to; null when the file could not be opened (error() says why).
    std::FILE* stream() { return file_; }
    // A write to stream() failed with this errno; the file will not be committed.
    void fail(int error_number);
    // Finishes the file: flushed, closed and renamed into place. False, with error() set and no
    // temporary left behind, when any step failed.
    bool commit();
    // Why the file could not be written, in the system's words.
    const std::string& error() const { return error_; }
    // Mode::create_new failed because something stands at the name already.
    bool exists() const { return exists_; }

  private:
    void set_error(int error_number);
    void take_stream(int fd);
    std::string replace_target();

    const OutputCalls* calls_;

    std::string target_;      // the file renamed over; empty when written in place
    std::string temp_path_;   // the temporary file while it exists
    bool read_only_ = false;  // the target's read-only mark, set again after the rename
    std::FILE* file_ = nullptr;
    std::string error_;
    bool exists_ = false;
};

// Writes text to path through an OutputFile; false with the reason in error.
bool write_output_file(const std::string& path, std::string_view text, std::string& error);

// Opens path for writing in place, as a stream is written (the key record): a regular file is
// created or emptied; a device, FIFO or socket is opened as it is; the file of stdout or stderr
// is written where they stand. Returns the descriptor, or -1 with the reason in error.
int open_for_writing_in_place(const std::string& path, std::string& error);
// Whether open_for_writing_in_place takes the file as it is (a device, FIFO or socket, or the file
// of stdout or stderr) rather than as a regular file it may empty.
bool written_in_place(const std::string& path);

// What a file at a path is, as the choice of how to write it needs to know.
struct FileFacts {
    enum class State { missing, unreadable, present } state = State::missing;
    std::string error;  // unreadable: why, in the system's words
    bool directory = false;
    bool regular = true;  // a file on a disk, not a device, FIFO or socket
    int console_fd = -1;  // the program's own stdout or stderr (1 or 2) when it is that file
    std::string target;   // the file a replacement is renamed over (links followed)
    // The permissions of the file replaced, where the system keeps them so.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    // Marked read-only apart from its permissions (Windows' attribute): the mark is taken off for
    // the rename and set on the new file.
    bool read_only = false;
};

// How a path is written: a new or regular file replaced whole, a device or the program's own
// output written in place, anything else refused with the reason.
struct OutputTarget {
    enum class Kind { replace, in_place, refused } kind = Kind::refused;
    FileFacts facts;
    std::string error;  // refused: why
};

// The calls of the system that the rules above are written over: one set for each system, and a
// test's own stand-in. Descriptors are the C run-time's; an error is the system's words, empty
// when none.
struct OutputCalls {
    virtual ~OutputCalls() = default;
    virtual FileFacts look(const std::string& path) const = 0;
    // The file as it is (a device, a FIFO, the console's file when console_fd is one of them).
    virtual int open_in_place(const std::string& path, int console_fd,
                              std::string& error) const = 0;
    // A regular file, made or emptied, for writing in place.
    virtual int open_emptied(const std::string& path, std::string& error) const = 0;
    // A file where nothing stands yet, mode 0600, never through a link.
    virtual int create_new(const std::string& path, bool& exists, std::string& error) const = 0;
    // A new temporary file beside facts.target, with the replaced file's permissions.
    virtual int create_temporary(const FileFacts& facts, std::string& temp_path,
                                 std::string& error) const = 0;
    virtual std::FILE* stream_of(int fd) const = 0;
    virtual void close_descriptor(int fd) const = 0;
    virtual void remove(const std::string& path) const = 0;
    // The bytes of the stream on the disk; renamed over target in one step.
    virtual std::string sync(std::FILE* stream) const = 0;
    virtual std::string rename_over(const std::string& from, const std::string& to) const = 0;
    // Sets or clears the read-only mark of FileFacts::read_only.
    virtual std::string set_read_only(const std::string& path, bool on) const = 0;
    // The words of an errno value.
    virtual std::string words(int error_number) const = 0;
};
// This system's calls.
const OutputCalls& system_output_calls();
// The choice of how to write path, from what stands there.
OutputTarget choose_output_target(const std::string& path, const OutputCalls& calls);
// open_for_writing_in_place over the given calls.
int open_for_writing_in_place(const std::string& path, const OutputCalls& calls,
                              std::string& error);
