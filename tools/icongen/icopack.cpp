// Packs PNG images into one Windows icon file: icopack OUT.ico SIZE:IN.png... Each image is kept
// as the PNG it is (icons of Windows Vista and later may hold PNGs at every size), so the .ico
// shows the very pixels draw_icon drew.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icopack OUT.ico SIZE:IN.png...\n");
        return 2;
    }
    std::vector<int> sizes;
    std::vector<std::vector<unsigned char>> images;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t colon = arg.find(':');
        const int size = colon == std::string::npos ? 0 : std::atoi(arg.substr(0, colon).c_str());
        if (size < 1 || size > 256) {
            std::fprintf(stderr, "icopack: %s is not SIZE:FILE with a size of 1 to 256\n", argv[i]);
            return 2;
        }
        std::ifstream in(arg.substr(colon + 1), std::ios::binary);
        std::vector<unsigned char> png;
        if (in) png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad() || png.empty()) {
            std::fprintf(stderr, "icopack: cannot read %s\n", arg.substr(colon + 1).c_str());
            return 1;
        }
        sizes.push_back(size);
        images.push_back(std::move(png));
    }
    std::vector<unsigned char> ico;
    put16(ico, 0);  // reserved
    put16(ico, 1);  // an icon
    put16(ico, static_cast<unsigned>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const unsigned side = sizes[i] == 256 ? 0 : static_cast<unsigned>(sizes[i]);  // 0 is 256
        ico.push_back(static_cast<unsigned char>(side));
        ico.push_back(static_cast<unsigned char>(side));
        ico.push_back(0);  // no palette count: a PNG says its own
        ico.push_back(0);
        put16(ico, 1);   // planes
        put16(ico, 32);  // bits per pixel, as shown
        put32(ico, static_cast<uint32_t>(images[i].size()));
        put32(ico, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& png : images) ico.insert(ico.end(), png.begin(), png.end());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "icopack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
