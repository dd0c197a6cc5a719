// Writes the game's icon at one size as a PNG: icongen SIZE OUT.png. The build runs it once for
// each size of the icon theme, so that every size is drawn, not scaled.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/png.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen/icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || size < kIconMinSize || size > kIconMaxSize) {
        std::fprintf(stderr, "icongen: the size must be a number from %d to %d\n", kIconMinSize,
                     kIconMaxSize);
        return 2;
    }
    static Screen screen;
    initgraph(screen);
    draw_icon(static_cast<int>(size));
    const PngFrame frame{static_cast<int>(size), static_cast<int>(size), true};
    if (!write_png(screen, argv[2], frame)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
