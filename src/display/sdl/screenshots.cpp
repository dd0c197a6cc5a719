#include "display/sdl/screenshots.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/pictures_folder.h"
#include "host/png.h"
#include "host/quoting.h"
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

bool ScreenshotWriter::take_news(ScreenshotNews& news) {
    const uint32_t count = news_count_.load(std::memory_order_acquire);
    if (count == news_taken_) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    news = news_;
    news_taken_ = count;
    return true;
}

void ScreenshotWriter::tell(bool saved, const std::string& path, const std::string& reason) {
    if (saved)
        tell_line(tell_, "screenshot saved to " + printable(path));
    else if (path.empty())
        tell_line(tell_, "cannot save the screenshot: " + reason);
    else
        tell_line(tell_, "cannot write the screenshot " + printable(path) + ": " + reason);
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.saved = saved;
    std::snprintf(news_.path, sizeof news_.path, "%s", path.c_str());
    if (path.empty() || saved)
        std::snprintf(news_.reason, sizeof news_.reason, "%s", reason.c_str());
    else
        std::snprintf(news_.reason, sizeof news_.reason, "%s: %s", path.c_str(), reason.c_str());
    news_count_.fetch_add(1, std::memory_order_release);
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
    std::string why;
    std::string where = folder_;
    if (where.empty()) {
        // Looked up at each screenshot: the folder may have been moved or removed meanwhile.
        where = pictures_folder(why);
        if (where.empty() || !make_pictures_folder(where, why)) {
            tell(false, "", why);
            return;
        }
    }
    const fs::path folder = path_of(where);
    // Each file is made new, never through a link (one planted in a shared folder, dangling or
    // not, takes its number): the first free number is the one written.
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "porssipeli-%03d.png", next_number_++);
        const std::string path = utf8_of(folder / name);
        bool taken = false;
        why.clear();
        if (write_new_png(*taken_, path, taken, &why)) {
            tell(true, path, "");
            return;
        }
        if (!taken || next_number_ > kMaxNumber) {
            tell(false, path, why);
            return;
        }
    }
}
