// Shared pieces of the name tests: a seeded case and the spacing invariants of every name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "host/console.h"
#include "platform/crt.h"

// The band of the shape draw (random mod 100) that a case is meant to reach.
struct DrawBand {
    int32_t first, last;
    bool holds(int32_t s) const { return s >= first && s <= last; }
};

struct SeededName {
    uint32_t seed;
    DrawBand shape;
    const char* name;  // UTF-8
};

// The text of a field, which must be terminated within it.
template <size_t Size>
std::string terminated(const std::array<char, Size>& field) {
    const auto end = std::find(field.begin(), field.end(), '\0');
    EXPECT_NE(end, field.end()) << "the field is not terminated";
    return std::string(field.begin(), end);
}

// Not empty, no space at either end, never two spaces together.
inline void expect_clean_spacing(const std::string& name) {
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name.front(), ' ');
    EXPECT_NE(name.back(), ' ');
    EXPECT_EQ(name.find("  "), std::string::npos);
}
