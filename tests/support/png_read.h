// PNG files read back through libpng's own reader, for the tests that check what was written:
// the pixels in a format asked for, or a 640x480 screen as indexes into a palette.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A PNG's pixels, 4 bytes a pixel in the order the format names; width 0 when it is no PNG.
struct PngPixels {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;

    // The pixel at x, y as one number, its first byte highest.
    uint32_t at(uint32_t x, uint32_t y) const {
        const uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
};

// The file in format PNG_FORMAT_RGBA or PNG_FORMAT_ARGB.
inline PngPixels read_png(const std::string& path, uint32_t format) {
    PngPixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = format;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return out;
    out.width = image.width;
    out.height = image.height;
    out.bytes = std::move(bytes);
    return out;
}

// A 640x480 screen's pixels as indexes into the palette given (0xRRGGBB each; 255 for a colour
// of no index); empty when the file is no PNG of that size.
inline std::vector<uint8_t> read_png_indexes(const std::string& path,
                                             const std::array<uint32_t, 16>& palette) {
    const PngPixels png = read_png(path, PNG_FORMAT_RGBA);
    if (png.width != 640 || png.height != 480) return {};
    std::vector<uint8_t> indexes(static_cast<size_t>(png.width) * png.height, 255);
    for (size_t i = 0; i < indexes.size(); ++i) {
        const uint32_t c = uint32_t{png.bytes[4 * i]} << 16 | uint32_t{png.bytes[4 * i + 1]} << 8 |
                           png.bytes[4 * i + 2];
        for (size_t k = 0; k < palette.size(); ++k)
            if (palette[k] == c) indexes[i] = static_cast<uint8_t>(k);
    }
    return indexes;
}
