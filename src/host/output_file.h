// Files the program writes: the end files (the state dump, screenshots) and the key record.
//
// An end file that is a regular file, or a new one, is replaced whole or not at all: the bytes go
// to a temporary file beside it, with the permissions of the file it replaces (a new file gets
// 0666 less the umask), which is renamed into place only when everything was written. A link is
// followed and its target written. A device, a FIFO or a socket, and the file that the program's
// own stdout or stderr goes to, are written in place and never replaced. A file made new (the
// window's screenshots) is created where no file, link or anything else stands yet, readable and
// writable by its user alone (mode 0600).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class OutputFile {
  public:
    // How the file is made: replaced whole as above, or created new (never through a link; a
    // name already taken fails, and exists() says so).
    enum class Mode { replace, create_new };
    explicit OutputFile(const std::string& path, Mode mode = Mode::replace);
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

    std::string target_;     // the file renamed over; empty when written in place
    std::string temp_path_;  // the temporary file while it exists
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
