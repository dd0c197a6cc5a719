// Two screens of palette indexes compared pixel by pixel: how many differ, where the first ones
// are, and a picture of where they lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PixelDifference {
    int x, y;
    int expected, actual;  // palette indexes
};

struct ScreenComparison {
    size_t differing = 0;                // pixels that differ
    std::vector<PixelDifference> first;  // the first few, in reading order
    // "N pixels differ; first x X y Y want W got G; ..." (palette indexes, the committed screen's
    // first); empty when the screens agree.
    std::string describe() const;
};

// Compares two 640x480 screens; a screen of another size differs in every pixel of the larger.
ScreenComparison compare_screens(const std::vector<uint8_t>& expected,
                                 const std::vector<uint8_t>& actual, size_t first_count = 5);

// A picture of the differences in the 16-colour palette: differing pixels light magenta (13),
// the rest of the expected screen dimmed to dark grey (8) where it is not black. False when the
// file cannot be written.
bool write_difference_png(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual,
                          const std::string& path);
