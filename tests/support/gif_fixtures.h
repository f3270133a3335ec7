// gif_fixtures.h: GIF files made in memory with the GIF library's encoder,
// for the GIF tests, the GIF benchmark and the fuzz seed corpus.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gif_fixtures {

struct Rgb {
    uint8_t r, g, b;
};

struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    // Rows in the order they are stored in the file (for an interlaced picture
    // the pass order), width indices each.
    std::vector<std::vector<uint8_t>> rows;
    std::vector<Rgb> local_colours;          // empty: no local colour table
    int transparent_index = -1;              // >= 0: a graphic control extension naming it
};

struct File {
    int width = 0, height = 0;
    std::vector<Rgb> global_colours;         // empty: no global colour table
    std::vector<Picture> pictures;
};

inline int write_bytes(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// A colour table padded with black to the next power of two (at least 2 entries).
inline ColorMapObject* make_map(const std::vector<Rgb>& colours) {
    if (colours.empty()) return nullptr;
    int size = 2;
    while (size < static_cast<int>(colours.size())) size *= 2;
    std::vector<GifColorType> table(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i) table[i] = {colours[i].r, colours[i].g, colours[i].b};
    return GifMakeMapObject(size, table.data());
}

// Encode `file`; an empty result means the encoder refused it.
inline std::vector<uint8_t> encode(const File& file) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write_bytes, &error);
    if (gif == nullptr) return {};
    EGifSetGifVersion(gif, true);
    bool ok = true;
    ColorMapObject* global = make_map(file.global_colours);
    const int bits = global != nullptr ? global->BitsPerPixel : 8;
    ok = EGifPutScreenDesc(gif, file.width, file.height, bits, 0, global) == GIF_OK;
    GifFreeMapObject(global);
    for (const Picture& p : file.pictures) {
        if (!ok) break;
        if (p.transparent_index >= 0) {
            const uint8_t control[4] = {0x01, 10, 0, static_cast<uint8_t>(p.transparent_index)};
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        ColorMapObject* local = make_map(p.local_colours);
        ok = ok && EGifPutImageDesc(gif, p.left, p.top, p.width, p.height, p.interlace, local) == GIF_OK;
        GifFreeMapObject(local);
        for (const auto& row : p.rows) {
            if (!ok) break;
            std::vector<uint8_t> line = row;
            ok = EGifPutLine(gif, line.data(), p.width) == GIF_OK;
        }
        // The encoder forgets an image's local table when the next image has none; drop it here.
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : std::vector<uint8_t>{};
}

// A picture of w x h where pixel (x, y) has index f(x, y), rows in file order.
template <typename F>
Picture picture(int w, int h, F f) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> row(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x) row[static_cast<size_t>(x)] = static_cast<uint8_t>(f(x, y));
        p.rows.push_back(row);
    }
    return p;
}

// `count` distinct colours, none of them the key colour.
inline std::vector<Rgb> plain_colours(int count) {
    std::vector<Rgb> colours;
    for (int i = 0; i < count; ++i) {
        colours.push_back({static_cast<uint8_t>(i * 37), static_cast<uint8_t>(64 + (i * 5) % 192),
                           static_cast<uint8_t>(255 - i)});
    }
    return colours;
}

// A single-image file of w x h over `colours` with pixel (x, y) = f(x, y).
template <typename F>
std::vector<uint8_t> single(int w, int h, const std::vector<Rgb>& colours, F f) {
    File file;
    file.width = w;
    file.height = h;
    file.global_colours = colours;
    file.pictures.push_back(picture(w, h, f));
    return encode(file);
}

// ---------------------------------------------------------------------------
// Hostile files, written byte by byte: images coded with the longest LZW runs
// ---------------------------------------------------------------------------

// One image of a single index, its place on the screen and its size.
struct SolidImage {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    uint8_t index = 0;  // 0..3
};

// LZW codes packed least significant bit first into 255-byte sub-blocks.
class CodeWriter {
public:
    void put(uint32_t code, int bits) {
        acc_ |= uint64_t{code} << fill_;
        fill_ += bits;
        while (fill_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    std::vector<uint8_t> blocks() {
        if (fill_ > 0) bytes_.push_back(static_cast<uint8_t>(acc_));
        std::vector<uint8_t> out;
        for (size_t at = 0; at < bytes_.size(); at += 255) {
            const size_t n = std::min<size_t>(255, bytes_.size() - at);
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), bytes_.begin() + static_cast<long>(at), bytes_.begin() + static_cast<long>(at + n));
        }
        out.push_back(0);
        return out;
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t acc_ = 0;
    int fill_ = 0;
};

// The image's pixels coded with 2-bit literals: a literal, then each new code one pixel
// longer than the last (codes 6, 7, ... 4095 give runs of 2, 3, ... 4091), then code 4095
// again and again once the table is full: about 2,700 pixels per byte of data.
inline std::vector<uint8_t> longest_run_codes(uint64_t pixels, uint8_t index) {
    constexpr uint32_t CLEAR = 4, END = 5, LAST = 4095;
    CodeWriter out;
    int bits = 3;
    uint32_t running = 6, max_code = 8;  // the code table's state as the decoder keeps it
    auto put = [&](uint32_t code) {
        out.put(code, bits);
        if (running < LAST + 2 && ++running > max_code && bits < 12) {
            max_code <<= 1;
            ++bits;
        }
    };
    put(CLEAR);
    running = 6, bits = 3, max_code = 8;
    put(index);
    uint64_t done = 1;
    for (uint32_t code = 6; done < pixels; code = std::min(code + 1, LAST)) {
        put(code);
        done += code - 4;
    }
    put(END);
    return out.blocks();
}

// A file of the given screen, a 4-colour global table (black, white, red, blue) and the runs.
inline std::vector<uint8_t> runs_file(int screen_w, int screen_h, const std::vector<SolidImage>& runs) {
    auto u16 = [](std::vector<uint8_t>& v, int x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
    u16(f, screen_w);
    u16(f, screen_h);
    f.insert(f.end(), {0x81, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255});
    for (const SolidImage& r : runs) {
        f.push_back(',');
        u16(f, r.left);
        u16(f, r.top);
        u16(f, r.width);
        u16(f, r.height);
        f.push_back(r.interlace ? 0x40 : 0x00);
        f.push_back(2);  // LZW minimum code size
        const auto data = longest_run_codes(uint64_t(r.width) * uint64_t(r.height), r.index);
        f.insert(f.end(), data.begin(), data.end());
    }
    f.push_back(';');
    return f;
}

// The benchmark's hostile file: a 16 x 16 screen and one 65535 x 65535 image, about 1.6 MB.
inline std::vector<uint8_t> hostile_offscreen() { return runs_file(16, 16, {{0, 0, 65535, 65535, false, 1}}); }

// The benchmark picture: 240 x 160, all 256 colours, a busy diagonal pattern.
inline std::vector<uint8_t> photo_240x160() {
    return single(240, 160, plain_colours(256), [](int x, int y) { return (x * 7 + y * 13 + (x * y) / 17) & 0xFF; });
}

}  // namespace gif_fixtures
