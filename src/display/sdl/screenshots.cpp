#include "display/sdl/screenshots.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/png.h"
#include "platform/screen.h"

ScreenshotWriter::ScreenshotWriter(std::string folder)
    : folder_(std::move(folder)), taken_(std::make_unique<Screen>()) {
#ifdef _WIN32
    // Windows sends no signals to threads: its console events come on a thread of their own.
    worker_ = std::thread([this] { run(); });
#else
    // The run's signals are the main thread's to take: the worker starts with all of them
    // blocked, so none interrupts a write or lands where nobody looks at it.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    worker_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
}

ScreenshotWriter::~ScreenshotWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ScreenshotWriter::save(const Screen& screen) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    *taken_ = screen;
    pending_ = true;
    lock.unlock();
    changed_.notify_all();
}

void ScreenshotWriter::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
}

void ScreenshotWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping, with nothing left to write
        // taken_ is the worker's until pending_ is cleared: save() waits for that.
        lock.unlock();
        write_pending();
        lock.lock();
        pending_ = false;
        changed_.notify_all();
    }
}

namespace {

// Paths as the UTF-8 text the host takes, on every system (Windows' own form is wide).
std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path path_of(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

void ScreenshotWriter::write_pending() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The path is told whole: the current directory's name goes in front of a bare file name.
    fs::path folder = folder_.empty() ? fs::current_path(ec) : path_of(folder_);
    if (ec) folder.clear();
    char name[32];
    fs::path where;
    do {
        std::snprintf(name, sizeof name, "porssipeli-%03d.png", next_number_++);
        where = folder / name;
    } while (fs::exists(where, ec));
    const std::string shown = utf8_of(where);
    if (write_png(*taken_, shown))
        std::fprintf(stderr, "porssipeli: screenshot saved to %s\n", shown.c_str());
    else
        std::fprintf(stderr, "porssipeli: cannot write the screenshot %s\n", shown.c_str());
}
