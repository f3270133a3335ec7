// gif.cpp: GIF decoding from memory through the GIF library, and the Image builder.
#include <handheld/image/gif.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include "image/gif_impl.h"
#include <handheld/image/image.h>

namespace handheld {

uint8_t gif_output_mode;
uint16_t gif_colour_table[256];
uint8_t GIF_LINE_BUFFER[GIF_LINE_BUFFER_SIZE];
uint16_t gif_frame_count = 1;
uint32_t gif_rows_decoded;

namespace {

constexpr int PALETTE_SIZE = 256;

// Where one image's rows may be written: the destination's row length and
// height, the logical screen, and the image's place in them.
struct Target {
    uint8_t* base;           // destination start
    int32_t stride;          // pixels per destination row
    uint32_t rows;           // destination rows
    int32_t bytes_per_pixel;
    int32_t screen_height;
    int64_t base_row;        // first destination row of the current image's screen
    int32_t left, top;
    int32_t width;
    int32_t visible_columns; // image columns 0..visible_columns-1 land inside the screen and the row
    int32_t landing_rows;    // image rows 0..landing_rows-1 land inside the screen and the destination
    uint64_t dropped;        // pixels of this decode decoded only to be dropped
};

// Image rows 0..n-1 land: those inside the screen and the destination, none when no column does.
int32_t landing_rows(const Target& t, int32_t height) {
    if (t.visible_columns <= 0) return 0;
    const int64_t below_screen = int64_t{t.screen_height} - t.top;
    const int64_t below_rows = int64_t{t.rows} - t.base_row - t.top;
    return static_cast<int32_t>(std::clamp<int64_t>(std::min(below_screen, below_rows), 0, height));
}

// Write `count` indices of `line` to `out` in the current output mode.
void put_pixels(void* out, const uint8_t* line, int count) {
    if (gif_output_mode == 0) {
        std::memcpy(out, line, static_cast<size_t>(count));
        return;
    }
    auto* colours = static_cast<uint16_t*>(out);
    for (int i = 0; i < count; ++i) colours[i] = gif_colour_table[line[i]];
}

// Decode one image row through GIF_LINE_BUFFER, in pieces when it is longer, keeping only
// columns below `keep` (none when out is null). 1 on success, 0 on a library error.
int read_row_pieces(GifFileType* gif, uint8_t* out, int width, int keep, int bytes_per_pixel) {
    for (int done = 0; done < width;) {
        const int piece = std::min(width - done, GIF_LINE_BUFFER_SIZE);
        if (DGifGetLine(gif, GIF_LINE_BUFFER, piece) == GIF_ERROR) return 0;
        if (out != nullptr && done < keep) {
            put_pixels(out + static_cast<size_t>(done) * bytes_per_pixel, GIF_LINE_BUFFER,
                       std::min(piece, keep - done));
        }
        done += piece;
    }
    return 1;
}

// Read image row r into its place, or decode and drop it when it lies outside. The pixels
// dropped are counted against GIF_MAX_DROPPED_PIXELS. One of the GIF_DECODE_ results.
int read_image_row(GifFileType* gif, Target& t, int32_t r) {
    const bool inside = r < t.landing_rows;
    const uint32_t dropped = static_cast<uint32_t>(inside ? t.width - t.visible_columns : t.width);
    if (t.dropped + dropped > GIF_MAX_DROPPED_PIXELS) return GIF_DECODE_TOO_LARGE;
    t.dropped += dropped;
    ++gif_rows_decoded;
    if (!inside) return read_row_pieces(gif, nullptr, t.width, 0, t.bytes_per_pixel) ? GIF_DECODE_OK : GIF_DECODE_BROKEN;
    const int64_t dest_row = t.base_row + t.top + r;
    uint8_t* out = t.base + (static_cast<size_t>(dest_row) * t.stride + t.left) * t.bytes_per_pixel;
    const int read = t.visible_columns == t.width ? gif_read_line(gif, out, t.width) == GIF_OK
                                                  : read_row_pieces(gif, out, t.width, t.visible_columns, t.bytes_per_pixel);
    return read ? GIF_DECODE_OK : GIF_DECODE_BROKEN;
}

// Step over the rest of the current image's compressed data, block by block, without
// decoding it, so the next record is read in step. 1 on success.
int skip_image_data(GifFileType* gif) {
    GifByteType* block = nullptr;
    do {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return 0;
    } while (block != nullptr);
    return 1;
}

// Rows 0..count-1 of one interlace pass (or of a plain image: first 0, step 1).
int read_rows(GifFileType* gif, Target& t, int32_t first, int32_t step, int32_t count, int32_t& read) {
    for (int32_t r = first; r < count; r += step) {
        const int result = read_image_row(gif, t, r);
        if (result != GIF_DECODE_OK) return result;
        ++read;
    }
    return GIF_DECODE_OK;
}

// Decode the rows of the current image (interlaced in four passes) up to the last one that
// can land, then step over the rest of its data. One of the GIF_DECODE_ results.
int read_image(GifFileType* gif, Target& t, int32_t height) {
    int32_t read = 0;
    int result = GIF_DECODE_OK;
    if (t.width > 0 && height > 0 && t.landing_rows > 0) {
        if (gif->Image.Interlace) {
            static constexpr int32_t FIRST[4] = {0, 4, 2, 1};
            static constexpr int32_t STEP[4] = {8, 8, 4, 2};
            // Rows that lie outside are decoded only while a later pass still has a row to land.
            int last = 0;
            for (int pass = 0; pass < 4; ++pass) {
                if (FIRST[pass] < t.landing_rows) last = pass;
            }
            for (int pass = 0; pass <= last && result == GIF_DECODE_OK; ++pass) {
                result = read_rows(gif, t, FIRST[pass], STEP[pass], pass < last ? height : t.landing_rows, read);
            }
        } else {
            result = read_rows(gif, t, 0, 1, t.landing_rows, read);
        }
    }
    if (result != GIF_DECODE_OK) return result;
    // Once every row is read the library has consumed the data itself.
    if (t.width > 0 && height > 0 && read == height) return GIF_DECODE_OK;
    return skip_image_data(gif) ? GIF_DECODE_OK : GIF_DECODE_BROKEN;
}

// Convert a colour table into RGB565, from its last entry down to 0; entries past its count stay.
void convert_colour_map(const ColorMapObject* map, uint16_t* palette) {
    if (map == nullptr || map->Colors == nullptr) return;
    const int count = std::min(map->ColorCount, PALETTE_SIZE);
    for (int i = count - 1; i >= 0; --i) {
        const GifColorType& c = map->Colors[i];
        palette[i] = rgb888_to_rgb565(c.Red, c.Green, c.Blue);
    }
}

// Consume one extension record with all its sub-blocks, unread. 1 on success.
int skip_extension(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return 0;
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return 0;
    }
    return 1;
}

// The logical screen size from the screen descriptor, checked against what a loader can hold:
// rows_per_screen x frames rows of width pixels, each dimension usable as a 16-bit stride or size,
// and no more pixels than the file's bytes could fill (GIF_PIXELS_PER_BYTE, past GIF_FREE_PIXELS).
bool has_key(const uint16_t* palette) { return std::find(palette, palette + PALETTE_SIZE, COLOUR_KEY) != palette + PALETTE_SIZE; }

// Record why a decode ended with status (nothing for GIF_DECODE_OK) and return the status.
// ran_out: the library had read every byte, so a break is the data ending early.
int decode_status(int status, bool ran_out) {
    if (status == GIF_DECODE_NOT_OPENED) load_failure_set(LOAD_NOT_A_GIF);
    if (status == GIF_DECODE_BROKEN) load_failure_set(ran_out ? LOAD_TRUNCATED : LOAD_BROKEN);
    if (status == GIF_DECODE_TOO_LARGE) load_failure_set(LOAD_TOO_LARGE);
    return status;
}

}  // namespace

int gif_read_memory(GifFileType* handle, uint8_t* destination, int count) {
    auto* source = static_cast<GifSource*>(handle->UserData);
    if (source == nullptr || count <= 0) return 0;
    return static_cast<int>(memory_source_read(*source, destination, static_cast<uint32_t>(count)));
}

int gif_read_line(GifFileType* handle, void* destination, int width) {
    if (width <= 0) return GIF_OK;
    if (gif_output_mode == 0) return DGifGetLine(handle, static_cast<GifPixelType*>(destination), width);
    return read_row_pieces(handle, static_cast<uint8_t*>(destination), width, width, 2) ? GIF_OK : GIF_ERROR;
}

int gif_decode(const uint8_t* data, uint32_t size, void* destination, uint16_t* palette, uint8_t rgb565,
               int16_t stride, uint32_t rows) {
    gif_output_mode = rgb565 ? 1 : 0;
    if (gif_output_mode) {
        palette = gif_colour_table;
        std::fill(gif_colour_table, gif_colour_table + PALETTE_SIZE, uint16_t{0});
    }
    gif_rows_decoded = 0;
    load_failure_clear();
    if (data == nullptr || destination == nullptr || palette == nullptr || stride <= 0) {
        return decode_status(GIF_DECODE_NOT_OPENED, false);
    }
    if (uint64_t{static_cast<uint32_t>(stride)} * rows > IMAGE_MAX_PIXELS) return decode_status(GIF_DECODE_TOO_LARGE, false);

    GifSource source{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gif_read_memory, &error);
    if (gif == nullptr) return decode_status(GIF_DECODE_NOT_OPENED, false);

    Target t{};
    t.base = static_cast<uint8_t*>(destination);
    t.stride = stride;
    t.rows = rows;
    t.bytes_per_pixel = 1 + gif_output_mode;
    t.screen_height = gif->SHeight;
    const int32_t columns = std::min<int32_t>(stride, gif->SWidth);

    int result = GIF_DECODE_BROKEN;
    for (bool reading = true; reading;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            if (gif->Error == D_GIF_ERR_WRONG_RECORD) continue;  // a stray byte: ask again
            break;                                                // the data ended before the trailer
        }
        switch (type) {
            case IMAGE_DESC_RECORD_TYPE: {
                if (DGifGetImageDesc(gif) == GIF_ERROR) {
                    reading = false;
                    break;
                }
                const GifImageDesc& desc = gif->Image;
                convert_colour_map(desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap, palette);
                t.left = desc.Left;
                t.top = desc.Top;
                t.width = desc.Width;
                t.visible_columns = std::clamp(columns - desc.Left, 0, std::max(desc.Width, 0));
                t.landing_rows = landing_rows(t, desc.Height);
                const int image_result = read_image(gif, t, desc.Height);
                if (image_result != GIF_DECODE_OK) {
                    result = image_result;
                    reading = false;
                    break;
                }
                t.base_row += std::max(desc.Height, 0);
                break;
            }
            case EXTENSION_RECORD_TYPE:
                if (!skip_extension(gif)) reading = false;
                break;
            case TERMINATE_RECORD_TYPE:
                result = GIF_DECODE_OK;
                reading = false;
                break;
            default:
                break;
        }
    }
    DGifCloseFile(gif, &error);
    return decode_status(result, source.position >= source.size);
}

bool gif_screen_size(const uint8_t* data, uint32_t size, uint32_t frames, uint32_t* width, uint32_t* height) {
    load_failure_clear();
    const bool signed_gif = data != nullptr && size >= 3 && std::memcmp(data, "GIF", 3) == 0;
    if (data == nullptr || size < 10) {
        load_failure_set(signed_gif ? LOAD_TRUNCATED : LOAD_NOT_A_GIF);
        return false;
    }
    *width = data[6] | uint32_t{data[7]} << 8;
    *height = data[8] | uint32_t{data[9]} << 8;
    if (*width == 0 || *height == 0) {
        load_failure_set(signed_gif ? LOAD_BROKEN : LOAD_NOT_A_GIF);
        return false;
    }
    const uint64_t pixels = uint64_t{*width} * *height * frames;
    if (*width > IMAGE_MAX_SIDE || *height > IMAGE_MAX_SIDE || pixels > IMAGE_MAX_PIXELS ||
        pixels > uint64_t{size} * GIF_PIXELS_PER_BYTE + GIF_FREE_PIXELS) {
        load_failure_set(signed_gif ? LOAD_TOO_LARGE : LOAD_NOT_A_GIF);
        return false;
    }
    return true;
}

bool gif_colours_keyed() { return has_key(gif_colour_table); }

Image* image_from_gif(const uint8_t* data, uint32_t size) {
    const uint32_t frames = std::max<uint32_t>(gif_frame_count, 1);
    gif_frame_count = 1;
    uint32_t width = 0, height = 0;
    if (!gif_screen_size(data, size, frames, &width, &height)) return nullptr;
    const uint32_t rows = height * frames;
    const size_t count = size_t{width} * rows;
    auto* pixels = static_cast<uint8_t*>(std::calloc(count, 1));
    auto* palette = static_cast<uint16_t*>(std::calloc(PALETTE_SIZE, sizeof(uint16_t)));
    if (pixels == nullptr || palette == nullptr) load_failure_set(LOAD_NO_MEMORY);
    if (pixels == nullptr || palette == nullptr ||
        gif_decode(data, size, pixels, palette, 0, static_cast<int16_t>(width), rows) != GIF_DECODE_OK) {
        std::free(pixels);
        std::free(palette);
        return nullptr;
    }

    // The lowest index holding the key colour becomes index 0, the transparent index, and the
    // colour that was at 0 moves to its place, so the picture looks the same.
    uint8_t opaque = 1;
    const uint16_t* key = std::find(palette, palette + PALETTE_SIZE, COLOUR_KEY);
    if (key != palette + PALETTE_SIZE) {
        opaque = 0;
        const auto k = static_cast<uint8_t>(key - palette);
        if (k != 0) {
            uint16_t* remap = gif_colour_table;  // scratch
            for (int i = 0; i < PALETTE_SIZE; ++i) remap[i] = static_cast<uint16_t>(i);
            remap[0] = k;
            remap[k] = 0;
            palette[k] = palette[0];
            palette[0] = COLOUR_KEY;
            for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<uint8_t>(remap[pixels[i]]);
        }
    }

    Image* image = image_make_indexed(pixels, palette, width, rows, opaque);
    if (image == nullptr) {
        std::free(pixels);
        std::free(palette);
    }
    return image;
}

}  // namespace handheld
