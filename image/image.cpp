// image.cpp: Image builders, span lists, release and the image registry.
#include <handheld/image/image.h>

#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>

namespace handheld {

Image* image_registry[IMAGE_REGISTRY_SIZE];
uint16_t image_registry_count;

uint16_t rgb888_to_rgb565(uint8_t r, uint8_t g, uint8_t b) { return rgb565(r, g, b); }

namespace {

constexpr size_t SPAN_BYTES_MAX = 65535;  // row_offsets entries are 16-bit
constexpr uint32_t SPAN_COUNT_MAX = 255;  // every count is one byte
constexpr size_t SPAN_TAIL = 4;           // 0xFF bytes that make reading past a row safe

// The finished span lists of one picture.
struct SpanBlocks {
    uint16_t* row_offsets;
    uint8_t* spans;
};

// Formats 1 and 2: alternating skip and run counts, starting with a skip.
// `transparent(i)` says whether pixel i of the picture is invisible.
template <class Transparent>
size_t row_spans_keyed(uint8_t* out, size_t row_start, uint32_t width, Transparent transparent) {
    size_t n = 0;
    uint32_t x = 0;
    while (x < width) {
        uint32_t skip = 0;
        while (x < width && transparent(row_start + x)) ++skip, ++x;
        out[n++] = static_cast<uint8_t>(skip);
        if (x == width) break;
        uint32_t run = 0;
        while (x < width && !transparent(row_start + x)) ++run, ++x;
        out[n++] = static_cast<uint8_t>(run);
    }
    return n;
}

// Format 3: triples of skip, blend and solid counts.
size_t row_spans_alpha(uint8_t* out, const uint16_t* pixels, const uint8_t* alpha, size_t row_start,
                       uint32_t width) {
    size_t n = 0;
    uint32_t x = 0;
    while (x < width) {
        uint32_t skip = 0, blend = 0, solid = 0;
        for (; x < width; ++x) {
            size_t i = row_start + x;
            if (!(alpha[i] == 0 || pixels[i] == COLOUR_KEY)) break;
            ++skip;
        }
        for (; x < width; ++x) {
            size_t i = row_start + x;
            if (pixels[i] == COLOUR_KEY || alpha[i] == 0 || alpha[i] == ALPHA_OPAQUE) break;
            ++blend;
        }
        if (x < width && alpha[row_start + x] == ALPHA_OPAQUE) {
            for (; x < width; ++x) {
                size_t i = row_start + x;
                if (pixels[i] == COLOUR_KEY || alpha[i] != ALPHA_OPAQUE) break;
                ++solid;
            }
        }
        out[n++] = static_cast<uint8_t>(skip);
        out[n++] = static_cast<uint8_t>(blend);
        out[n++] = static_cast<uint8_t>(solid);
    }
    return n;
}

// Walks every row once into a bounded scratch block, then copies the bytes
// into an exactly sized span block. `row_bytes_max` is the most one row can
// write. Returns false (and allocates nothing) when the picture breaks the
// span format or memory runs out.
template <class RowFn>
bool spans_build(uint32_t width, uint32_t height, size_t row_bytes_max, RowFn row_fn, SpanBlocks& out,
                 const char* too_wide) {
    out = {nullptr, nullptr};
    if (width > SPAN_COUNT_MAX) {
        load_failure_set(too_wide);
        return false;
    }
    // Every row of a non-empty width writes at least one byte.
    if (width > 0 && height > SPAN_BYTES_MAX) {
        load_failure_set(LOAD_TOO_MANY_RUNS);
        return false;
    }

    size_t worst = row_bytes_max * height;
    size_t cap = SPAN_BYTES_MAX + row_bytes_max;  // one row may overshoot before the check
    size_t scratch_size = (worst < cap ? worst : cap) + SPAN_TAIL;
    auto* scratch = static_cast<uint8_t*>(std::malloc(scratch_size));
    auto* offsets = static_cast<uint16_t*>(std::malloc(height > 0 ? size_t{height} * sizeof(uint16_t) : 1));
    if (!scratch || !offsets) {
        std::free(scratch);
        std::free(offsets);
        load_failure_set(LOAD_NO_MEMORY);
        return false;
    }

    size_t pos = 0;
    for (uint32_t y = 0; y < height; ++y) {
        offsets[y] = static_cast<uint16_t>(pos);
        pos += row_fn(scratch + pos, size_t{y} * width);
        if (pos > SPAN_BYTES_MAX) {
            std::free(scratch);
            std::free(offsets);
            load_failure_set(LOAD_TOO_MANY_RUNS);
            return false;
        }
    }
    std::memset(scratch + pos, 0xFF, SPAN_TAIL);

    auto* spans = static_cast<uint8_t*>(std::malloc(pos + SPAN_TAIL));
    if (!spans) {
        std::free(scratch);
        std::free(offsets);
        load_failure_set(LOAD_NO_MEMORY);
        return false;
    }
    std::memcpy(spans, scratch, pos + SPAN_TAIL);
    std::free(scratch);
    out = {offsets, spans};
    return true;
}

// Allocates the record; the span blocks are attached by the caller.
Image* image_record(const void* pixels, int32_t format, uint32_t width, uint32_t height, const SpanBlocks* spans) {
    auto* image = static_cast<Image*>(std::calloc(1, sizeof(Image)));
    if (!image) {
        load_failure_set(LOAD_NO_MEMORY);
        return nullptr;
    }
    image->pixels = pixels;
    image->format = format;
    image->width = width;
    image->height = height;
    image->opaque = spans ? 0 : 1;
    image->row_offsets = spans ? spans->row_offsets : nullptr;
    image->spans = spans ? spans->spans : nullptr;
    return image;
}

// The start of every builder: a null block is refused.
bool pixels_given(const void* pixels, const void* palette) {
    load_failure_clear();
    if (pixels != nullptr && palette != nullptr) return true;
    load_failure_set(LOAD_NO_PIXELS);
    return false;
}

void spans_release(SpanBlocks& blocks) {
    std::free(blocks.row_offsets);
    std::free(blocks.spans);
}

}  // namespace

Image* image_make_indexed(uint8_t* pixels, uint16_t* palette, uint32_t width, uint32_t height, uint8_t opaque) {
    if (!pixels_given(pixels, palette)) return nullptr;
    SpanBlocks blocks{};
    if (!opaque) {
        auto row = [&](uint8_t* out, size_t start) {
            return row_spans_keyed(out, start, width, [pixels](size_t i) { return pixels[i] == 0; });
        };
        if (!spans_build(width, height, size_t{width} + 1, row, blocks, LOAD_TOO_WIDE_KEYED)) return nullptr;
    }
    Image* image = image_record(pixels, IMAGE_INDEXED, width, height, opaque ? nullptr : &blocks);
    if (!image) {
        spans_release(blocks);
        return nullptr;
    }
    image->palette = palette;
    return image;
}

Image* image_make_keyed(uint16_t* pixels, uint32_t width, uint32_t height, uint8_t opaque) {
    if (!pixels_given(pixels, pixels)) return nullptr;
    SpanBlocks blocks{};
    if (!opaque) {
        auto row = [&](uint8_t* out, size_t start) {
            return row_spans_keyed(out, start, width, [pixels](size_t i) { return pixels[i] == COLOUR_KEY; });
        };
        if (!spans_build(width, height, size_t{width} + 1, row, blocks, LOAD_TOO_WIDE_KEYED)) return nullptr;
    }
    Image* image = image_record(pixels, IMAGE_RGB565, width, height, opaque ? nullptr : &blocks);
    if (!image) spans_release(blocks);
    return image;
}

Image* image_make_alpha(uint16_t* pixels, uint32_t width, uint32_t height, uint8_t opaque) {
    if (!pixels_given(pixels, pixels)) return nullptr;
    const auto* alpha = reinterpret_cast<const uint8_t*>(pixels + size_t{width} * height);
    SpanBlocks blocks{};
    if (!opaque) {
        auto row = [&](uint8_t* out, size_t start) { return row_spans_alpha(out, pixels, alpha, start, width); };
        if (!spans_build(width, height, size_t{width} * 3, row, blocks, LOAD_TOO_WIDE_ALPHA)) return nullptr;
    }
    Image* image = image_record(pixels, IMAGE_RGB565_ALPHA, width, height, opaque ? nullptr : &blocks);
    if (!image) {
        spans_release(blocks);
        return nullptr;
    }
    image->alpha_plane = alpha;
    return image;
}

void image_free(Image* image) {
    if (!image) return;
    std::free(const_cast<void*>(image->pixels));
    std::free(const_cast<uint16_t*>(image->palette));
    if (!image->opaque) {
        std::free(const_cast<uint8_t*>(image->spans));
        std::free(const_cast<uint16_t*>(image->row_offsets));
    }
    std::free(image);
}

void image_free_all() {
    uint32_t count = image_registry_count < IMAGE_REGISTRY_SIZE ? image_registry_count : IMAGE_REGISTRY_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        image_free(image_registry[i]);
        image_registry[i] = nullptr;
    }
    image_registry_count = 0;
}

}  // namespace handheld
