// The window's screenshots (F12): porssipeli-NNN.png in the pictures folder's porssipeli folder
// (host/pictures_folder.h, made when missing), numbered from 001 past the files already there,
// each made new (mode 0600, never over a file, never through a link). Saving one only copies the
// screen into a buffer made when the writer is; a thread of the writer's own encodes and writes
// the PNG and tells the path (or why it failed) through the display's writer and to the window,
// which takes the news without waiting or allocating, so the tick loop neither waits for the file
// nor allocates. A save while the last one is still being written waits for it; the writer waits
// for a pending write before it goes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "display/tell_line.h"

class Screen;

// How the last screenshot went, for the window to tell: the file's path, or why none was written.
struct ScreenshotNews {
    bool saved = false;
    char path[1024] = "";   // UTF-8, cut short where it is longer
    char reason[256] = "";  // when it failed
};

class ScreenshotWriter {
  public:
    // Screenshots go to folder; to the pictures folder (made when missing) when it is empty.
    explicit ScreenshotWriter(std::string folder = {});
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // The writer of the lines that tell how a write went; none: stderr. Set before the first save.
    void set_tell(TellLine tell) { tell_ = tell; }
    // Takes the screen as it is now; the file follows.
    void save(const Screen& screen);
    // Returns once every screenshot taken so far is written (or failed).
    void wait();
    // The news of a screenshot written (or failed) since the last call, into news; false when
    // there is none.
    bool take_news(ScreenshotNews& news);

  private:
    void run();
    void write_pending();
    // Tells how a write went, through tell_ and to take_news.
    void tell(bool saved, const std::string& path, const std::string& reason);

    const std::string folder_;
    TellLine tell_ = nullptr;
    const std::unique_ptr<Screen> taken_;      // the screen of the pending screenshot
    static constexpr int kMaxNumber = 100000;  // past it, a folder full of names gives up
    int next_number_ = 1;                      // the worker's only
    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;  // taken_ holds a screenshot not yet written
    bool stopping_ = false;
    ScreenshotNews news_;                  // under the mutex
    std::atomic<uint32_t> news_count_{0};  // written news, read without the lock
    uint32_t news_taken_ = 0;              // the window's only
    std::thread worker_;
};
