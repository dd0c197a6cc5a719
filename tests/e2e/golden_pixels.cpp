/*
 * Compares two screens held as flat, row-by-row arrays of palette indexes. compare_screens()
 * gathers a count and the first few positions, which describe() turns into a line for a test
 * message. write_difference_png() compares the arrays again on its own and needs no
 * ScreenComparison.
 */
#include "golden_pixels.h"

#include <png.h>

#include <algorithm>

#include "e2e_util.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint8_t kDiffering = 13;
constexpr uint8_t kDimmed = 8;

}  // namespace

std::string ScreenComparison::describe() const {
    if (differing == 0) return "";
    std::string text = std::to_string(differing) + " pixels differ; first";
    for (const PixelDifference& d : first)
        text += " x " + std::to_string(d.x) + " y " + std::to_string(d.y) + " want " +
                std::to_string(d.expected) + " got " + std::to_string(d.actual) + ";";
    return text;
}

ScreenComparison compare_screens(const std::vector<uint8_t>& expected,
                                 const std::vector<uint8_t>& actual, size_t first_count) {
    ScreenComparison c;
    const size_t size = kWidth * kHeight;
    // The loop below indexes both screens with one i, so unequal sizes must stop here; no single
    // pixels are named then.
    if (expected.size() != size || actual.size() != size) {
        c.differing = std::max(expected.size(), actual.size());
        return c;
    }
    // Going up through i gives reading order: i = 29563 is x 123, y 46, since 46 * 640 + 123 =
    // 29563.
    for (size_t i = 0; i < size; ++i) {
        if (expected[i] == actual[i]) continue;
        if (c.first.size() < first_count)
            c.first.push_back({static_cast<int>(i % kWidth), static_cast<int>(i / kWidth),
                               expected[i], actual[i]});
        ++c.differing;
    }
    return c;
}

bool write_difference_png(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual,
                          const std::string& path) {
    const size_t size = kWidth * kHeight;
    std::vector<uint8_t> rgb(3 * size);
    for (size_t i = 0; i < size; ++i) {
        // Pixels missing from a short screen count as 0, and those beyond 640x480 are not drawn.
        const uint8_t e = i < expected.size() ? expected[i] : 0;
        const uint8_t a = i < actual.size() ? actual[i] : 0;
        // The difference is tested first, so a pixel expected black but drawn as 14 still becomes
        // 13.
        const uint8_t index = e != a ? kDiffering : e != 0 ? kDimmed : 0;
        const uint32_t colour = palette_colour(index);
        rgb[3 * i] = static_cast<uint8_t>(colour >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(colour);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
