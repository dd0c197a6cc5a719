#include "support/own_home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

class OwnHome : public testing::Environment {
  public:
    void SetUp() override {
        const std::string& home = own_home();
        setenv("HOME", home.c_str(), 1);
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
};

[[maybe_unused]] testing::Environment* const g_own_home =
    testing::AddGlobalTestEnvironment(new OwnHome);

}  // namespace

const std::string& own_home() {
    static const std::string home = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("porssipeli-home-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir.string();
    }();
    return home;
}
