// A state folder of a test's own, made fresh under the test's temporary folder, and its records
// aged: each given record last written the given number of minutes after a fixed moment.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct AgedFolder {
    // The folder's name begins with the prefix, so that each test program's folders stay apart.
    AgedFolder(const std::string& prefix, const std::string& name)
        : path(::testing::TempDir() + prefix + name) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string record(const std::string& name, const std::string& text, int minute) const {
        const std::string file = path + "/" + name;
        write_text(file, text);
        age(file, minute);
        return file;
    }
    static void age(const std::string& file, int minute) {
        const timespec times[2] = {{1'700'000'000 + 60L * minute, 0},
                                   {1'700'000'000 + 60L * minute, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    std::string path;
};
