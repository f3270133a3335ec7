// font_proof: draws a proof sheet of the five built-in fonts into a PNG.
//
//   font_proof <out.png> [scale]
//
// Each font shows a pangram in both cases, the digits and punctuation and
// its accented letters, then UTF-8 names with characters the font lacks
// (shown by its stand-in box), laid out by the engine's own text layout and
// drawn from the expanded glyph masks.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tools/common/png_out.h"

using namespace handheld;

namespace {

constexpr int WIDTH = 400;
constexpr uint32_t PAPER = 0xF4F1E8, INK = 0x1C1C28, LABEL = 0x8A6A4A, RULE = 0xD8D2C4;

struct Canvas {
    int width, height;
    std::vector<uint32_t> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h, PAPER) {}
    void set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) rgb[static_cast<size_t>(y) * width + x] = c;
    }
};

// Lay text out with the engine and draw every glyph; returns the y below it.
int draw(Canvas& canvas, uint8_t font, int x0, int y0, const std::string& text, uint32_t colour) {
    font_expand_builtin(font);
    const Font& f = *fonts[font];
    const int32_t n = text_layout(static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                                  static_cast<int16_t>(WIDTH - 8), 32000, text.c_str(), font, 1, 2, ALIGN_LEFT,
                                  100000);
    int bottom = y0;
    for (int32_t k = 0; k < n; ++k) {
        const PlacedGlyph& g = text_layout_buffer.glyphs[k];
        const int w = f.widths[g.code];
        const uint16_t* mask = f.glyphs + f.offsets[g.code] / 2;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < w; ++x)
                if (mask[y * w + x]) canvas.set(g.x + x, g.y + y, colour);
        bottom = std::max(bottom, g.y + f.height);
    }
    return bottom;
}

// The canvas as an RGB picture with every pixel drawn scale x scale.
RgbPicture scaled(const Canvas& canvas, int scale) {
    RgbPicture out{canvas.width * scale, canvas.height * scale, {}};
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint32_t c = canvas.rgb[static_cast<size_t>(y / scale) * canvas.width + x / scale];
            uint8_t* p = &out.rgb[(static_cast<size_t>(y) * out.width + x) * 3];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: font_proof <out.png> [scale]\n");
        return 2;
    }
    const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    const std::string lines[] = {
        "The quick brown fox jumps over the lazy dog.",
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!",
        "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
        "\xE0\xE1\xE2\xE3\xE4\xE5 \xE6 \xE7 \xE8\xE9\xEA\xEB \xEC\xED\xEE\xEF \xF1 \xF2\xF3\xF4\xF5 \xF9\xFA\xFB\xFC "
        "\xFD  gjpqy  fa\xE7" "ade, na\xEFve, se\xF1or, d\xE9j\xE0 vu",
    };
    const std::string extra = "\xC7 \xF6  \xC7" "a va, b\xF6rse";
    // "ünïcødé phötö.jpg", "日本.txt" and a name cut inside a character, in UTF-8.
    const char* names = "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 ph\xC3\xB6t\xC3\xB6.jpg  "
                        "\xE6\x97\xA5\xE6\x9C\xAC.txt  cut_\xE2\x82";

    // Lay out once to measure, then draw into a canvas of that height.
    for (int pass = 0; pass < 2; ++pass) {
        static int total = 0;
        Canvas canvas(WIDTH, pass ? total : 1);
        int y = 6;
        for (uint8_t f = 0; f < BUILTIN_FONT_COUNT; ++f) {
            char label[64];
            std::snprintf(label, sizeof label, "font %d: height %d, %u bytes", f, packed_fonts[f].height,
                          packed_font_sizes[f]);
            y = draw(canvas, 1, 8, y, label, LABEL) + 4;
            for (const std::string& line : lines) y = draw(canvas, f, 8, y, line, INK) + 3;
            if (f == 4) y = draw(canvas, f, 8, y, extra, INK) + 3;
            char codes[128];
            text_decode_utf8(names, f, codes, sizeof codes);
            y = draw(canvas, f, 8, y, codes, INK) + 3;
            y += 5;
            for (int x = 4; x < WIDTH - 4; ++x) canvas.set(x, y - 4, RULE);
        }
        total = y + 2;
        if (pass == 1 && !png_write_rgb(argv[1], scaled(canvas, scale))) {
            std::perror(argv[1]);
            return 1;
        }
    }
    return 0;
}
