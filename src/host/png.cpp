/*
 * Encodes the screen as a PNG with a 16-colour palette and writes it through an OutputFile. Both
 * public functions open the file and hand it to write_frame, which encodes and then commits. An
 * error inside libpng jumps back into encode, which frees its structures and returns false; the
 * file is then marked as failed, so commit does not finish it.
 */
#include "host/png.h"

#include <png.h>

#include <array>
#include <cerrno>

#include "host/output_file.h"
#include "platform/screen.h"

namespace {

// libpng's own handlers print on stderr; a failure here is reported once, by the caller.
[[noreturn]] void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

bool encode(const Screen& screen, const PngFrame& frame, std::FILE* out) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // on_png_error lands here, so this must come before the calls that write. png and info do not
    // change after it, and the jump skips no destructor that has work to do.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        // The casts keep the low byte: 0x112233 gives red 0x11, green 0x22 and blue 0x33.
        palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
        palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
        palette[i].blue = static_cast<png_byte>(kPalette[i]);
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // One alpha entry: colour 0 clear, the palette's other colours opaque as always.
    png_byte clear = 0;
    if (frame.transparent_background) png_set_tRNS(png, info, &clear, 1, nullptr);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
        // Rows lie Screen::kWidth apart whatever the frame's width, so a smaller frame is the top
        // left part of the screen.
        png_write_row(png, screen.pixels() + static_cast<size_t>(y) * Screen::kWidth);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

namespace {

bool write_frame(const Screen& screen, OutputFile& file, const PngFrame& frame,
                 std::string* error) {
    if (file.stream()) {
        // Cleared so that an old errno is not reported; if libpng fails without setting one, the 0
        // becomes EIO in set_error.
        errno = 0;
        if (!encode(screen, frame, file.stream())) file.fail(errno);
    }
    // Called even when the file did not open: commit then returns false and keeps the reason for
    // that.
    const bool ok = file.commit();
    if (error) *error = file.error();
    return ok;
}

}  // namespace

bool write_png(const Screen& screen, const std::string& path, const PngFrame& frame,
               std::string* error) {
    // Checked before the file is opened, so a bad size leaves the path untouched; encode itself
    // does not check its reads against the screen.
    if (frame.width < 1 || frame.height < 1 || frame.width > Screen::kWidth ||
        frame.height > Screen::kHeight) {
        if (error) *error = "the frame does not lie within the screen";
        return false;
    }
    OutputFile file(path);
    return write_frame(screen, file, frame, error);
}

bool write_new_png(const Screen& screen, const std::string& path, bool& taken, std::string* error) {
    OutputFile file(path, OutputFile::Mode::create_new);
    // True only when the name was in use; another failure leaves it false, with the reason in
    // error.
    taken = file.exists();
    return write_frame(screen, file, {}, error);
}
