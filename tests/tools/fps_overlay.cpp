// fps_overlay: helper of the frame-rate overlay's window test
// (tests/platform/fps_window_test.sh).
//
//   fps_overlay             open the engine's window with a console and the
//                           frame-rate overlay on, and run frames until closed
//   fps_overlay read <ppm>  read the digits in the top-left console cells of a
//                           window grab (either window size); prints them and
//                           exits 0 when they form a frame rate
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/text/console.h>

using namespace handheld;

namespace {

struct Grab {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // r, g, b per pixel
};

bool read_ppm(const char* path, Grab& g) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = std::fscanf(f, "P6 %d %d %d", &g.w, &g.h, &maxval) == 3 && maxval == 255 && g.w >= SCREEN_WIDTH &&
              g.h >= 320 && g.w <= 4096 && g.h <= 4096 && std::fgetc(f) != EOF;
    if (ok) {
        g.px.resize(static_cast<size_t>(g.w) * g.h * 3);
        ok = std::fread(g.px.data(), 1, g.px.size(), f) == g.px.size();
    }
    std::fclose(f);
    return ok;
}

// The console character (a digit, ' ' for a blank cell, '?' otherwise) shown
// in cell (column, 0) of the grab: its ink pattern against the digit tiles.
char cell_character(const Grab& g, int column) {
    const int scale = g.w >= 2 * SCREEN_WIDTH ? 2 : 1;
    bool ink[CONSOLE_TILE_SIZE * CONSOLE_TILE_SIZE];
    bool blank = true;
    for (int y = 0; y < CONSOLE_TILE_SIZE; ++y)
        for (int x = 0; x < CONSOLE_TILE_SIZE; ++x) {
            const uint8_t* p = &g.px[((y * scale) * g.w + (column * CONSOLE_TILE_SIZE + x) * scale) * 3];
            ink[y * CONSOLE_TILE_SIZE + x] = p[0] + p[1] + p[2] > 384;
            blank = blank && !ink[y * CONSOLE_TILE_SIZE + x];
        }
    if (blank) return ' ';
    for (char digit = '0'; digit <= '9'; ++digit) {
        const uint8_t* tile = console_tiles + (CONSOLE_ASSET.cells[static_cast<uint8_t>(digit)] & CELL_TILE_MASK) * 37 + 1;
        bool same = true;
        for (int i = 0; i < CONSOLE_TILE_SIZE * CONSOLE_TILE_SIZE; ++i) same = same && (tile[i] != 0) == ink[i];
        if (same) return digit;
    }
    return '?';
}

int read_rate(const char* path) {
    Grab g;
    if (!read_ppm(path, g)) return std::fprintf(stderr, "cannot read %s\n", path), 2;
    std::string seen;
    for (int c = 0; c < 5; ++c) seen += cell_character(g, c);
    std::printf("%s\n", seen.c_str());
    // One to three digits, then blanks.
    const size_t digits = seen.find_first_not_of("0123456789");
    const bool ok = digits >= 1 && digits <= 3 && seen.find_first_not_of(' ', digits) == std::string::npos;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read_rate(argv[2]);
    if (argc != 1) return std::fprintf(stderr, "usage: fps_overlay | fps_overlay read <grab.ppm>\n"), 2;
    engine_start();
    console_init(0);
    show_fps = 1;
    for (;;) frame_sync();  // Escape or the close box ends the process
}
