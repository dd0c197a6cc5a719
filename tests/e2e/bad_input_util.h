// What the bad input and bad output runs share: the keys past the title screens, the check that
// an error is one clean line, and a folder's names in order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_util.h"

inline const char* const kScreenKeys = "0 space\n0 space\n";

// One line of plain ASCII: nothing from outside reaches the terminal raw.
inline void expect_one_clean_line(const std::string& err) {
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_LT(err.size(), 400u) << err;
    for (const char c : err.substr(0, err.size() - 1))
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << int(static_cast<unsigned char>(c));
}

inline std::vector<std::string> sorted_names(const std::string& dir) {
    std::vector<std::string> names = list_dir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
