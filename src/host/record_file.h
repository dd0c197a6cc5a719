// The key record's file: written in place, a batch of whole lines at a time, locked against a
// second run while open, read back through the bounded reader, and mended in place where a
// continued game's new lines begin. Errors are the system's words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

struct RecordCalls;

class RecordFile {
  public:
    RecordFile();
    // A file over other calls than the system's (a test's stand-in).
    explicit RecordFile(const RecordCalls& calls) : calls_(&calls) {}
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }
    RecordFile& operator=(RecordFile&& other) noexcept {
        if (this != &other) {
            close();
            calls_ = other.calls_;
            fd_ = std::exchange(other.fd_, -1);
            path_ = std::move(other.path_);
            regular_ = other.regular_;
            created_ = other.created_;
            exists_ = other.exists_;
        }
        return *this;
    }
    ~RecordFile() { close(); }

    // Whether a symbolic link at the name is followed (a file the player names) or refused (a
    // record in the state folder, where nothing but the game puts files).
    enum class Links { follow, refuse };

    // Opens an existing record to read and go on in. Anything but a regular file (a FIFO, a
    // pipe, a device) is refused at once, without waiting for a writer at its other end.
    bool open_existing(const std::string& path, Links links, std::string& error);
    // Creates a file that must not exist yet, mode 0600, never through a link; exists() tells a
    // name already taken from other failures.
    bool create_new(const std::string& path, std::string& error);
    // Opens the file --record names, its contents kept until cut: a regular file, made when it
    // is missing; a device, FIFO or socket, or the file of stdout or stderr, as output_file.h
    // writes them in place.
    bool open_for_record(const std::string& path, std::string& error);
    bool is_open() const { return fd_ >= 0; }
    // The path the file was last opened at (kept once it is closed), as the opener spelt it.
    const std::string& path() const { return path_; }
    // A regular file (lockable, cut and mended in place); false for a device, FIFO or socket.
    bool regular() const { return regular_; }
    // open_for_record made the file; create_new failed as the name was taken.
    bool created() const { return created_; }
    bool exists() const { return exists_; }
    // Takes the exclusive lock without waiting; false when another run holds it. The lock goes
    // with the file's closing.
    bool lock();
    // Reads the file from its start through the bounded reader (bounded_read.h).
    bool read(const std::function<bool(std::string_view)>& take, std::string& why);
    // Cuts the file to size bytes and writes on from there.
    bool cut(uint64_t size, std::string& error);
    // Writes the bytes over the file's own at offset at, the write position unchanged.
    bool overwrite(uint64_t at, std::string_view bytes, std::string& error);
    // Waits until what was written is on the disk.
    bool sync(std::string& error);
    // Writes the bytes, which end on a whole line; when that fails part way, the file is cut
    // back to its last whole line (where it can be cut), so that it still replays.
    bool append(const char* data, size_t size, std::string& error);
    // Removes the file from its folder, when its name is still this open file's (never a link put
    // there since); false with the reason in error.
    bool remove(std::string& error);
    // Closes the file; false when the close reported an error.
    bool close(std::string& error);
    void close() {
        std::string ignored;
        close(ignored);
    }

  private:
    bool opened(int fd, const std::string& path);

    const RecordCalls* calls_;
    int fd_ = -1;  // a C run-time descriptor on every system
    std::string path_;
    bool regular_ = false;
    bool created_ = false;
    bool exists_ = false;
};

// The calls of the system that a record file's rules are written over: one set for each system,
// and a test's own stand-in. Errors are the system's words.
struct RecordCalls {
    virtual ~RecordCalls() = default;
    // An existing file to read and write, a link at the name refused when refuse_links is set;
    // regular tells a file on a disk from a device, FIFO or pipe.
    virtual int open_existing(const std::string& path, bool refuse_links, bool& regular,
                              std::string& error) const = 0;
    // A file that must not exist yet, mode 0600, never through a link.
    virtual int create_new(const std::string& path, bool& exists, bool& regular,
                           std::string& error) const = 0;
    // A regular file opened to write in place, made (created set) when it is missing.
    virtual int open_or_make(const std::string& path, bool& created, bool& regular,
                             std::string& error) const = 0;
    // A device, FIFO or socket, or the file of stdout or stderr, to write where it stands: as
    // output_file.h chooses and opens it, unless a stand-in says otherwise.
    virtual bool written_in_place(const std::string& path) const;
    virtual int open_in_place(const std::string& path, std::string& error) const;
    virtual bool lock(int fd) const = 0;
    virtual bool read_from_start(int fd, const std::function<bool(std::string_view)>& take,
                                 std::string& why) const = 0;
    // Cuts the file to size and writes on from there.
    virtual bool cut(int fd, uint64_t size, std::string& error) const = 0;
    virtual bool overwrite(int fd, uint64_t at, std::string_view bytes,
                           std::string& error) const = 0;
    virtual bool sync(int fd, std::string& error) const = 0;
    // The write position; -1 where it is not known.
    virtual int64_t position(int fd) const = 0;
    // Writes some of the bytes: how many, or -1 with the reason in error.
    virtual int64_t write_some(int fd, const char* data, size_t size, std::string& error) const = 0;
    virtual bool remove(int fd, const std::string& path, std::string& error) const = 0;
    virtual bool close(int fd, std::string& error) const = 0;
};
// This system's calls.
const RecordCalls& system_record_calls();
