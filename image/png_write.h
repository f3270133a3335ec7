// png_write.h: the engine's PNG writer, over the PNG library's encoder, and
// the screen saved as a PNG file.
//
// screen_save_png writes what the ScreenBuffer holds (SCREEN_WIDTH x
// screen_height) as an 8-bit RGB PNG file, each RGB565 channel widened by
// repeating its top bits, so loading the file again (image_load,
// image/picture_file.h) gives back exactly the screen's pixels.
//
// The picture generator, the screenshot and proof-sheet tools, the tests'
// fixtures and the benchmarks all write their PNG files here too, so one set of
// choices (default compression and filters, no chunks beyond those asked
// for) gives the same bytes everywhere, which the determinism checks rely on.
//
// Bounds: the writer reads height rows of the picture, each at
// rows + y * stride and as long as the width, colour type and bit depth make
// it; the caller's block must hold that much. A palette and a tRNS chunk are
// written only when given.
//
// Failures: png_encode returns false, with out emptied, when the library
// refuses the picture (a width or height of 0, a bit depth the colour type
// does not allow, a missing palette) or cannot get memory; it prints nothing.
// png_write_file and screen_save_png return false when the file cannot be
// written whole.
//
// Ownership: nothing is kept; the picture's blocks stay the caller's. The
// encoder is header only (a tool links just the PNG library, PNG::PNG);
// screen_save_png is in the engine's library.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace handheld {

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// A picture as the writer takes it: rows of packed samples (bit depths below 8
// packed high bits first, 16-bit samples big-endian), and the optional chunks.
struct PngPicture {
    uint32_t width = 0, height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    const uint8_t* rows = nullptr;         // row y starts at rows + y * stride
    size_t stride = 0;                     // bytes from one row to the next
    const png_color* palette = nullptr;    // PLTE: palette_count colours
    int palette_count = 0;
    const uint8_t* palette_alpha = nullptr;  // tRNS of a palette picture: palette_alpha_count entries
    int palette_alpha_count = 0;
    const png_color_16* key = nullptr;     // tRNS of a grey or RGB picture: its transparent colour
    bool interlace = false;                // Adam7
    bool header_only = false;              // stop after the header: no image data, no end (for tests)
};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------
namespace png_write_detail {

inline void append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void flush_nothing(png_structp) {}
[[noreturn]] inline void refuse(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void quiet(png_structp, png_const_charp) {}

// The chunks of one picture; false when the library refused it. Kept apart
// from png_encode so that nothing with a destructor lives across setjmp.
inline bool write_chunks(png_structp png, png_infop info, const PngPicture& p, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, p.width, p.height, p.bit_depth, p.colour_type,
                 p.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (p.palette != nullptr && p.palette_count > 0) png_set_PLTE(png, info, p.palette, p.palette_count);
    if (p.palette_alpha != nullptr && p.palette_alpha_count > 0) {
        png_set_tRNS(png, info, p.palette_alpha, p.palette_alpha_count, nullptr);
    }
    if (p.key != nullptr) png_set_tRNS(png, info, nullptr, 0, p.key);
    png_write_info(png, info);
    if (p.header_only) return true;
    if (p.interlace) png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace png_write_detail

// Encode the picture into out (replacing what it held); false, out empty, when refused.
inline bool png_encode(const PngPicture& picture, std::vector<uint8_t>& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_write_detail::refuse,
                                              png_write_detail::quiet);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(picture.header_only ? 0 : picture.height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(picture.rows + y * picture.stride);
    png_set_write_fn(png, &out, png_write_detail::append, png_write_detail::flush_nothing);
    const bool ok = info != nullptr && png_write_detail::write_chunks(png, info, picture, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return ok;
}

// Write bytes to the file at path; false when it cannot be written whole.
inline bool png_write_file(const char* path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Save the ScreenBuffer's screen_height rows as an 8-bit RGB PNG file at path (created or replaced);
// false when the picture cannot be encoded or the file written whole.
bool screen_save_png(const char* path);

}  // namespace handheld
