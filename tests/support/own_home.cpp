#include "support/own_home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The program's own folder in the system's temporary folder: its home, and its TMPDIR, under
// which every test's temporary folders are made. It goes when the program's tests are over, so
// that test runs leave nothing behind.
const fs::path& own_root() {
    static const fs::path root = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("porssipeli-test-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "tmp");
        return dir;
    }();
    return root;
}

class OwnHome : public testing::Environment {
  public:
    void SetUp() override {
        const std::string& home = own_home();
        setenv("HOME", home.c_str(), 1);
        setenv("TMPDIR", (own_root() / "tmp").c_str(), 1);
        const std::pair<const char*, const char*> folders[] = {
            {"XDG_CONFIG_HOME", "/.config"},
            {"XDG_DATA_HOME", "/.local/share"},
            {"XDG_STATE_HOME", "/.local/state"},
            {"XDG_CACHE_HOME", "/.cache"},
        };
        for (const auto& [name, folder] : folders) {
            fs::create_directories(home + folder);
            setenv(name, (home + folder).c_str(), 1);
        }
    }

    void TearDown() override {
        // A folder still in use by a child that outlived its test is left behind (a failed
        // removal changes no test's result).
        std::error_code ignored;
        fs::remove_all(own_root(), ignored);
    }
};

[[maybe_unused]] testing::Environment* const g_own_home =
    testing::AddGlobalTestEnvironment(new OwnHome);

}  // namespace

const std::string& own_home() {
    static const std::string home = [] {
        const fs::path dir = own_root() / "home";
        fs::create_directories(dir);
        return dir.string();
    }();
    return home;
}
