// The window's screenshots (F12): porssipeli-NNN.png in a folder, numbered from 001 past the
// files already there. Saving one only copies the screen into a buffer made when the writer is;
// a thread of the writer's own encodes and writes the PNG and tells the path on stderr, so the
// tick loop neither waits for the file nor allocates. A save while the last one is still being
// written waits for it; the writer waits for a pending write before it goes.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Screen;

class ScreenshotWriter {
  public:
    // Screenshots go to folder; the current directory when it is empty.
    explicit ScreenshotWriter(std::string folder = {});
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Takes the screen as it is now; the file follows.
    void save(const Screen& screen);
    // Returns once every screenshot taken so far is written (or failed).
    void wait();

  private:
    void run();
    void write_pending();

    const std::string folder_;
    const std::unique_ptr<Screen> taken_;      // the screen of the pending screenshot
    static constexpr int kMaxNumber = 100000;  // past it, a folder full of names gives up
    int next_number_ = 1;                      // the worker's only
    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;  // taken_ holds a screenshot not yet written
    bool stopping_ = false;
    std::thread worker_;
};
