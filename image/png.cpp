// png.cpp: PNG decoding from memory through the PNG library, and the loaders.
//
// The library reports errors by jumping back to a recovery point set with
// setjmp. Nothing the jump crosses owns a resource: the library's structures
// are created and destroyed in png_decode, outside both recovery points, and
// the output block is handed to the caller the moment it is allocated.
#include <handheld/image/png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/image/image.h>
#include "image/png_impl.h"

namespace handheld {

int16_t png_width;
int16_t png_height;
uint8_t png_has_alpha;
uint8_t png_opaque;
PngSeams png_seams;

namespace {

// The widest and tallest picture, as every loader takes; the library refuses
// wider or taller headers itself. The row buffer is sized from the header.
constexpr uint32_t MAX_WIDTH = IMAGE_MAX_SIDE;
constexpr uint32_t MAX_HEIGHT = IMAGE_MAX_SIDE;

// Where the rows of one decode go.
struct Output {
    uint8_t* row;       // the row the library delivered last
    uint16_t* colours;  // width x height RGB565 pixels
    uint8_t* alpha;     // the alpha plane behind them, or null without alpha
    uint32_t width;
    uint32_t height;
    uint8_t opaque;     // cleared by a keyed or translucent pixel
};

// The library's memory, through the seam.
png_voidp library_allocate(png_structp, png_alloc_size_t bytes) {
    return png_seams.allocate != nullptr ? png_seams.allocate(bytes) : std::malloc(bytes);
}
void library_release(png_structp, png_voidp block) {
    if (png_seams.release != nullptr) {
        png_seams.release(block);
    } else {
        std::free(block);
    }
}

uint32_t read_be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Walk the chunks the library reads before the rows (up to the first IDAT): the offset of
// the first IDAT's length field, or 0 when a chunk claims more bytes (data and CRC) than are
// left. A file that ends before an IDAT is left for the library to refuse.
uint32_t first_idat(const uint8_t* data, uint32_t size) {
    uint32_t at = 8;
    while (size >= 8 && at <= size - 8) {
        const uint32_t length = read_be32(data + at);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) return at;
        if (length > size - at - 8 || size - at - 8 - length < 4) return 0;
        at += 12 + length;
    }
    return size;
}

// Whether bytes_left could inflate to the picture's rows (at least width x height samples of
// its depth): deflate makes no more than 1032 bytes of one, plus room for its own framing.
bool rows_fit(png_structp png, png_infop info, uint32_t bytes_left) {
    const uint64_t bits = uint64_t{png_get_image_width(png, info)} * png_get_image_height(png, info) *
                          png_get_bit_depth(png, info) * png_get_channels(png, info);
    return bits / 8 <= uint64_t{bytes_left} * 1032 + 1024;
}

// How the delivered rows become the output block's pixels.
struct Conversion {
    uint8_t kind;                   // CONVERT_RGB, CONVERT_RGBA or CONVERT_INDEXED
    uint8_t with_alpha;             // CONVERT_INDEXED: the tables give alpha too
    uint16_t colours[256];          // CONVERT_INDEXED: RGB565 of each byte value
    uint8_t alpha[256];             // CONVERT_INDEXED with alpha: 0..32 of each byte value
    uint8_t whole[256];             // CONVERT_INDEXED with alpha: 1 = that value is drawn whole
};

constexpr uint8_t CONVERT_RGB = 0;      // 3 bytes R, G, B a pixel
constexpr uint8_t CONVERT_RGBA = 1;     // 4 bytes R, G, B, A a pixel
constexpr uint8_t CONVERT_INDEXED = 2;  // 1 byte a pixel: a palette index or a grey level, through the tables

inline uint8_t alpha_scale(uint8_t a) { return static_cast<uint8_t>((a + 4) >> 3); }

// Convert the pixels x0, x0 + step, ... of a delivered row into row y of the
// output (step 1 but for the passes of an interlaced picture). Each is written
// once for a whole row with plain indices, which the compiler turns into
// vector code, and once for the passes.
void convert_rgba(Output& out, uint32_t y, uint32_t x0, uint32_t step) {
    const uint8_t* p = out.row;
    uint16_t* colours = out.colours + size_t{y} * out.width;
    uint8_t* alpha = out.alpha + size_t{y} * out.width;
    uint32_t broken = 0;  // non-zero once a pixel is keyed or translucent
    if (step == 1) {
        const size_t width = out.width;
        for (size_t x = 0; x < width; ++x) {
            const uint16_t c = rgb565(p[4 * x], p[4 * x + 1], p[4 * x + 2]);
            const uint8_t a = p[4 * x + 3];
            broken |= static_cast<uint32_t>(c == COLOUR_KEY) | static_cast<uint32_t>(a < 252);
            colours[x] = c;
            alpha[x] = alpha_scale(a);
        }
    } else {
        for (uint32_t x = x0; x < out.width; x += step) {
            const uint16_t c = rgb565(p[4 * x], p[4 * x + 1], p[4 * x + 2]);
            const uint8_t a = p[4 * x + 3];
            broken |= static_cast<uint32_t>(c == COLOUR_KEY) | static_cast<uint32_t>(a < 252);
            colours[x] = c;
            alpha[x] = alpha_scale(a);
        }
    }
    if (broken != 0) out.opaque = 0;
}

void convert_rgb(Output& out, uint32_t y, uint32_t x0, uint32_t step) {
    const uint8_t* p = out.row;
    uint16_t* colours = out.colours + size_t{y} * out.width;
    if (step == 1) {
        const size_t width = out.width;
        for (size_t x = 0; x < width; ++x) colours[x] = rgb565(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
    } else {
        for (uint32_t x = x0; x < out.width; x += step) colours[x] = rgb565(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
    }
}

void convert_indexed(Output& out, const Conversion& c, uint32_t y, uint32_t x0, uint32_t step) {
    const uint8_t* p = out.row;
    uint16_t* colours = out.colours + size_t{y} * out.width;
    if (!c.with_alpha) {
        for (uint32_t x = x0; x < out.width; x += step) colours[x] = c.colours[p[x]];
        return;
    }
    uint8_t* alpha = out.alpha + size_t{y} * out.width;
    uint32_t whole = 1;
    for (uint32_t x = x0; x < out.width; x += step) {
        colours[x] = c.colours[p[x]];
        alpha[x] = c.alpha[p[x]];
        whole &= c.whole[p[x]];
    }
    out.opaque &= static_cast<uint8_t>(whole);
}

void convert_row(Output& out, const Conversion& c, uint32_t y, uint32_t x0, uint32_t step) {
    if (c.kind == CONVERT_INDEXED)
        convert_indexed(out, c, y, x0, step);
    else if (c.kind == CONVERT_RGBA)
        convert_rgba(out, y, x0, step);
    else
        convert_rgb(out, y, x0, step);
}

// Read every row (every pass of an interlaced picture) into the output; errors return here.
int read_rows(png_structp png, Output& out, const Conversion& c, int passes) {
    if (setjmp(png_jmpbuf(png))) return PNG_DECODE_ROW_ERROR;
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < out.height; ++y) {
            png_read_row(png, out.row, nullptr);
            // An interlaced pass writes only its own rows, and only its own columns of them.
            if (passes == 1) {
                convert_row(out, c, y, 0, 1);
            } else if (PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
                convert_row(out, c, y, PNG_PASS_START_COL(pass), 1u << PNG_PASS_COL_SHIFT(pass));
            }
        }
    }
    return PNG_DECODE_OK;
}

// Palette pictures, and grey ones without a tRNS chunk, of up to 8 bits: the
// library delivers one byte a pixel (png_set_packing) and the tables convert
// it, as expanding to RGB would: palette entries past the palette's end are
// black and past the tRNS chunk's end opaque, grey levels below 8 bits are
// scaled to 8 (a 2-bit level v is v x 0x55). False for any other picture.
bool tables_prepare(png_structp png, png_infop info, Conversion& c) {
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth > 8) return false;
    if (type == PNG_COLOR_TYPE_GRAY && !trns) {
        const uint32_t top = (1u << depth) - 1;
        for (uint32_t v = 0; v < 256; ++v) {
            const auto level = static_cast<uint8_t>((v & top) * (255 / top));
            c.colours[v] = rgb565(level, level, level);
        }
        c.with_alpha = 0;
    } else if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int entries = 0;
        if (png_get_PLTE(png, info, &palette, &entries) == 0) entries = 0;
        png_bytep trans = nullptr;
        int trans_count = 0;
        if (trns && png_get_tRNS(png, info, &trans, &trans_count, nullptr) == 0) trans_count = 0;
        if (trns && trans_count <= 0) return false;  // the library's own rule for that case
        for (int v = 0; v < 256; ++v) {
            const png_color e = v < entries ? palette[v] : png_color{0, 0, 0};
            c.colours[v] = rgb565(e.red, e.green, e.blue);
            c.alpha[v] = alpha_scale(v < trans_count ? trans[v] : 255);
            c.whole[v] = static_cast<uint8_t>(c.colours[v] != COLOUR_KEY && c.alpha[v] == ALPHA_OPAQUE);
        }
        c.with_alpha = trns ? 1 : 0;
    } else {
        return false;
    }
    c.kind = CONVERT_INDEXED;
    if (depth < 8) png_set_packing(png);
    return true;
}

// Otherwise ask the library for 8-bit RGB or RGBA rows, whatever the file holds.
void request_transforms(png_structp png, png_infop info) {
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (depth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_expand(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
}

// The rows the library now delivers are of a kind the conversion takes, at most 4 bytes a pixel.
bool rows_delivered_fit(png_structp png, png_infop info, const Conversion& c) {
    const int type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) > size_t{MAX_WIDTH} * 4) return false;
    if (c.kind == CONVERT_INDEXED) return png_get_channels(png, info) == 1;
    return type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA;
}

// Why read_picture refused a header it examined itself (null: the library refused it).
const char* header_refusal;

// Read the header, request the transforms, allocate the row buffer (stored in *row at once, for
// png_decode to free) and the output block, and read the rows.
int read_picture(png_structp png, png_infop info, PngSource& source, uint16_t** pixels, uint8_t** row) {
    if (setjmp(png_jmpbuf(png))) return PNG_DECODE_HEADER_ERROR;
    // Bounded by the bytes given: no chunk before the rows claims more than is left, every
    // chunk the engine does not use (all but IHDR, PLTE, tRNS, IDAT, IEND) is skipped unread,
    // and the library allocates no chunk larger than the file.
    const uint32_t idat = first_idat(source.data, source.size);
    header_refusal = nullptr;
    if (idat == 0) {
        header_refusal = LOAD_TRUNCATED;
        return PNG_DECODE_HEADER_ERROR;
    }
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, std::max(source.size, 1u));
    png_set_read_fn(png, &source, png_read_memory);
    png_set_sig_bytes(png, 8);
#ifdef PNG_IGNORE_ADLER32
    // Every byte of the compressed rows is already covered by its chunk's CRC,
    // which the library still checks; the stream's own checksum over the far
    // larger inflated rows would only check them a second time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_user_limits(png, MAX_WIDTH, MAX_HEIGHT);
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (uint64_t{width} * height > IMAGE_MAX_PIXELS) {
        header_refusal = LOAD_TOO_LARGE;
        return PNG_DECODE_HEADER_ERROR;
    }
    // The output block is not allocated for rows the file is too short to hold.
    if (!rows_fit(png, info, source.size - std::min(idat, source.size))) {
        header_refusal = LOAD_TRUNCATED;
        return PNG_DECODE_HEADER_ERROR;
    }

    static Conversion conversion;  // one decode at a time, like the results
    conversion.kind = CONVERT_RGB;
    if (!tables_prepare(png, info, conversion)) request_transforms(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (conversion.kind != CONVERT_INDEXED)
        conversion.kind = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ? CONVERT_RGBA : CONVERT_RGB;
    if (!rows_delivered_fit(png, info, conversion)) {
        header_refusal = LOAD_BROKEN;
        return PNG_DECODE_HEADER_ERROR;
    }
    // Sized from the header now that it is accepted: at most 4 x 32767 bytes.
    *row = static_cast<uint8_t*>(std::malloc(png_get_rowbytes(png, info)));
    if (*row == nullptr) return PNG_DECODE_NO_MEMORY;

    const bool alpha = conversion.kind == CONVERT_INDEXED ? conversion.with_alpha != 0 : conversion.kind == CONVERT_RGBA;
    const size_t count = size_t{width} * height;
    if (*pixels == nullptr) {
        *pixels = static_cast<uint16_t*>(std::malloc(count * (alpha ? 3 : 2)));
        if (*pixels == nullptr) return PNG_DECODE_NO_MEMORY;
    }
    png_width = static_cast<int16_t>(width);
    png_height = static_cast<int16_t>(height);
    png_has_alpha = alpha ? 1 : 0;
    Output out{*row, *pixels, alpha ? reinterpret_cast<uint8_t*>(*pixels + count) : nullptr, width, height, 1};
    const int status = read_rows(png, out, conversion, passes);
    png_opaque = alpha ? out.opaque : 1;  // without alpha every pixel is drawn, whatever its colour
    return status;
}

}  // namespace

void png_read_memory(png_structp png, png_bytep destination, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    const auto count = static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX));
    const uint32_t copied = memory_source_read(*source, destination, count);
    // A request past the end is an error at once: a chunk may declare up to 2 GB, and
    // feeding the library made-up bytes for it would keep a small file decoding for minutes.
    if (copied < length) png_error(png, "data ended");
}

namespace {

// Record why a decode of the source ended with status (nothing for PNG_DECODE_OK); the status.
int decode_status(int status, const PngSource& source) {
    if (status == PNG_DECODE_OK) return status;
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool signed_png = source.data != nullptr && source.size >= 8 && std::memcmp(source.data, SIGNATURE, 8) == 0;
    const bool ran_out = source.position >= source.size;
    const char* reason = LOAD_NO_MEMORY;  // no read or info structure, no output block
    if (status == PNG_DECODE_HEADER_ERROR) {
        // A header over the user limits is refused by the library itself.
        const bool over_limits = source.size >= 24 && (read_be32(source.data + 16) > MAX_WIDTH ||
                                                       read_be32(source.data + 20) > MAX_HEIGHT);
        reason = !signed_png ? LOAD_NOT_A_PNG
                 : header_refusal != nullptr ? header_refusal
                 : over_limits ? LOAD_TOO_LARGE
                 : ran_out ? LOAD_TRUNCATED
                           : LOAD_BROKEN;
    } else if (status == PNG_DECODE_ROW_ERROR) {
        reason = ran_out ? LOAD_TRUNCATED : LOAD_BROKEN;
    }
    load_failure_set(reason);
    return status;
}

}  // namespace

int png_decode(uint16_t** pixels, const uint8_t* data, int32_t size) {
    load_failure_clear();
    PngSource source{data, data != nullptr ? static_cast<uint32_t>(std::max(size, 0)) : 0u, 8};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, png_on_error, png_on_warning, nullptr,
                                                library_allocate, library_release);
    if (png == nullptr) return decode_status(PNG_DECODE_NO_READ_STRUCT, source);
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return decode_status(PNG_DECODE_NO_INFO_STRUCT, source);
    }
    header_refusal = nullptr;
    uint8_t* row = nullptr;
    const int status = read_picture(png, info, source, pixels, &row);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(row);
    return decode_status(status, source);
}

void png_release(uint16_t* pixels) { std::free(pixels); }

namespace {

// The loaders' decode: the output block, or null with nothing left allocated.
uint16_t* decode_block(const uint8_t* data, int32_t size) {
    uint16_t* block = nullptr;
    if (png_decode(&block, data, size) == PNG_DECODE_OK) return block;
    png_release(block);
    return nullptr;
}

}  // namespace

Image* image_from_png(const uint8_t* data, int32_t size) {
    uint16_t* block = decode_block(data, size);
    if (block == nullptr) return nullptr;
    const auto w = static_cast<uint32_t>(png_width), h = static_cast<uint32_t>(png_height);
    Image* image = png_has_alpha ? image_make_alpha(block, w, h, png_opaque)
                                 : image_make_keyed(block, w, h, png_opaque);
    if (image == nullptr) png_release(block);  // the builder refused the block: it is still ours
    return image;
}

}  // namespace handheld
