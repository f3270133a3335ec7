// png_encode.cpp: the PNG writer over the PNG library's encoder. The library
// reports a refused picture by longjmp to the setjmp in write_chunks; nothing
// with a destructor lives across it (the rows, palette and key are made
// before, in png_encode).
#include <handheld/image/png_write.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <handheld/base/path.h>
#include "image/png_impl.h"

namespace handheld {

namespace {

void append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flush_nothing(png_structp) {}

// The picture's optional chunks in the library's own records.
struct LibraryChunks {
    std::vector<png_color> palette;
    png_color_16 key{};
};

LibraryChunks library_chunks(const PngPicture& p) {
    LibraryChunks chunks;
    for (int i = 0; p.palette != nullptr && i < p.palette_count; ++i) {
        chunks.palette.push_back(png_color{p.palette[i].red, p.palette[i].green, p.palette[i].blue});
    }
    if (p.key != nullptr) {
        chunks.key.red = p.key->red;
        chunks.key.green = p.key->green;
        chunks.key.blue = p.key->blue;
        chunks.key.gray = p.key->grey;
    }
    return chunks;
}

// The chunks of one picture; false when the library refused it.
bool write_chunks(png_structp png, png_infop info, const PngPicture& p, const LibraryChunks& chunks,
                  png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, p.width, p.height, p.bit_depth, p.colour_type,
                 p.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!chunks.palette.empty()) {
        png_set_PLTE(png, info, chunks.palette.data(), static_cast<int>(chunks.palette.size()));
    }
    if (p.palette_alpha != nullptr && p.palette_alpha_count > 0) {
        png_set_tRNS(png, info, p.palette_alpha, p.palette_alpha_count, nullptr);
    }
    if (p.key != nullptr) png_set_tRNS(png, info, nullptr, 0, &chunks.key);
    png_write_info(png, info);
    if (p.header_only) return true;
    if (p.interlace) png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool png_encode(const PngPicture& picture, std::vector<uint8_t>& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_on_error, png_on_warning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(picture.header_only ? 0 : picture.height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(picture.rows + y * picture.stride);
    const LibraryChunks chunks = library_chunks(picture);
    png_set_write_fn(png, &out, append, flush_nothing);
    const bool ok = info != nullptr && write_chunks(png, info, picture, chunks, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return ok;
}

bool png_write_file(const char* path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = path_open(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace handheld
