// gif_write.cpp: an animated GIF written frame by frame through the GIF
// library's encoder, with a colour table per frame.
#include <handheld/image/gif_write.h>

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>

#include <handheld/image/image.h>

namespace handheld {

namespace {

constexpr int COLOUR_COUNT = 65536;  // every RGB565 colour
constexpr int TABLE_SIZE = 256;

// Bits kept of red, green and blue: one level after another until a frame's
// colours fall into 256 groups or fewer. The last level has 256 groups in all.
struct Grouping {
    int red, green, blue;
};
constexpr Grouping GROUPINGS[] = {{5, 6, 5}, {5, 5, 5}, {5, 5, 4}, {4, 5, 4}, {4, 4, 4},
                                  {4, 4, 3}, {3, 4, 3}, {3, 3, 3}, {3, 3, 2}};

int group_of(uint16_t colour, const Grouping& g) {
    const int r = colour >> 11, gr = (colour >> 5) & 0x3F, b = colour & 0x1F;
    return ((r >> (5 - g.red)) << (g.green + g.blue)) | ((gr >> (6 - g.green)) << g.blue) | (b >> (5 - g.blue));
}

int output(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* writer = static_cast<GifWriter*>(gif->UserData);
    const size_t wrote = std::fwrite(bytes, 1, static_cast<size_t>(length), writer->file);
    writer->bytes += wrote;
    return static_cast<int>(wrote);
}

// The frame's distinct colours and their pixel counts.
void count_colours(GifWriter& w, const uint16_t* pixels, size_t count) {
    w.colours.clear();
    for (size_t i = 0; i < count; ++i) {
        if (w.counts[pixels[i]]++ == 0) w.colours.push_back(pixels[i]);
    }
}

// The first grouping with 256 groups or fewer; each used group gets a table
// entry in group_slot. Returns the number of entries.
int choose_groups(GifWriter& w, const Grouping** chosen) {
    for (const Grouping& g : GROUPINGS) {
        int used = 0;
        for (uint16_t c : w.colours) {
            int16_t& slot = w.group_slot[static_cast<size_t>(group_of(c, g))];
            if (slot < 0) slot = static_cast<int16_t>(used++);
        }
        if (used <= TABLE_SIZE) {
            *chosen = &g;
            return used;
        }
        for (uint16_t c : w.colours) w.group_slot[static_cast<size_t>(group_of(c, g))] = -1;
    }
    return 0;  // not reached: the last grouping has 256 groups
}

// Each entry the average of its pixels' colours; every colour's entry in
// colour_index. Leaves counts and group_slot all clear again.
void fill_table(GifWriter& w, const Grouping& g, int entries, GifColorType* table) {
    uint64_t sums[TABLE_SIZE][4] = {};
    for (uint16_t c : w.colours) {
        const size_t group = static_cast<size_t>(group_of(c, g));
        const int slot = w.group_slot[group];
        const uint32_t rgb = rgb565_to_rgb888(c);
        const uint64_t n = w.counts[c];
        sums[slot][0] += ((rgb >> 16) & 0xFF) * n;
        sums[slot][1] += ((rgb >> 8) & 0xFF) * n;
        sums[slot][2] += (rgb & 0xFF) * n;
        sums[slot][3] += n;
        w.colour_index[c] = static_cast<uint8_t>(slot);
    }
    for (int e = 0; e < entries; ++e) {
        const uint64_t n = sums[e][3];
        table[e].Red = static_cast<GifByteType>((sums[e][0] + n / 2) / n);
        table[e].Green = static_cast<GifByteType>((sums[e][1] + n / 2) / n);
        table[e].Blue = static_cast<GifByteType>((sums[e][2] + n / 2) / n);
    }
    for (uint16_t c : w.colours) {
        w.group_slot[static_cast<size_t>(group_of(c, g))] = -1;
        w.counts[c] = 0;
    }
}

int table_bits(int entries) {
    int bits = 1;
    while ((1 << bits) < entries) ++bits;
    return bits;
}

// The animation loops forever (the application extension browsers read).
bool put_loop(GifFileType* gif) {
    static const GifByteType NAME[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType LOOP[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof NAME, NAME) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof LOOP, LOOP) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

void release(GifWriter& w) {
    w = GifWriter{};
}

}  // namespace

bool gif_writer_open(GifWriter& w, const char* path, uint16_t width, uint16_t height) {
    release(w);
    if (width == 0 || height == 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) return false;
    w.file = std::fopen(path, "wb");
    if (w.file == nullptr) return false;
    int error = 0;
    w.gif = EGifOpen(&w, output, &error);
    if (w.gif == nullptr) {
        std::fclose(w.file);
        release(w);
        return false;
    }
    w.width = width;
    w.height = height;
    w.indices.assign(size_t{width} * height, 0);
    w.counts.assign(COLOUR_COUNT, 0);
    w.colours.reserve(size_t{width} * height < COLOUR_COUNT ? size_t{width} * height : COLOUR_COUNT);
    w.group_slot.assign(COLOUR_COUNT, -1);
    w.colour_index.assign(COLOUR_COUNT, 0);
    EGifSetGifVersion(w.gif, true);
    if (EGifPutScreenDesc(w.gif, width, height, 8, 0, nullptr) != GIF_OK || !put_loop(w.gif) ||
        std::ferror(w.file)) {
        gif_writer_close(w);
        return false;
    }
    return true;
}

bool gif_writer_add(GifWriter& w, const uint16_t* pixels, uint16_t delay) {
    if (w.gif == nullptr || w.failed) return false;
    const size_t count = w.indices.size();
    count_colours(w, pixels, count);
    const Grouping* grouping = &GROUPINGS[0];
    const int entries = choose_groups(w, &grouping);
    GifColorType table[TABLE_SIZE] = {};
    fill_table(w, *grouping, entries, table);
    for (size_t i = 0; i < count; ++i) w.indices[i] = w.colour_index[pixels[i]];

    const int bits = table_bits(entries);
    ColorMapObject map = {1 << bits, bits, false, table};
    // No transparency; the frame stays until the next one covers it.
    const GifByteType control[] = {0x04, static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>(delay >> 8),
                                   0};
    const bool ok = EGifPutExtension(w.gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) == GIF_OK &&
                    EGifPutImageDesc(w.gif, 0, 0, w.width, w.height, false, &map) == GIF_OK &&
                    EGifPutLine(w.gif, w.indices.data(), static_cast<int>(count)) == GIF_OK &&
                    !std::ferror(w.file);
    if (!ok) {
        w.failed = true;
        return false;
    }
    ++w.frames;
    return true;
}

bool gif_writer_close(GifWriter& w) {
    if (w.file == nullptr) return false;
    bool ok = !w.failed;
    if (w.gif != nullptr) {
        int error = 0;
        ok = EGifCloseFile(w.gif, &error) == GIF_OK && ok;  // frees the encoder whatever it returns
    }
    ok = !std::ferror(w.file) && ok;
    ok = std::fclose(w.file) == 0 && ok;
    release(w);
    return ok;
}

}  // namespace handheld
