// encode.cpp: colour reduction and the three file writers.
#include "encode.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>

#include "tools/common/png_out.h"

namespace art {

namespace {

// Clamping comes first because dithering in finish can push a component slightly below 0 or above
// 1, which would wrap around in the cast. Rounds to nearest, so 0.5 becomes 128.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Snap a colour to the nearest value the 5-6-5 screen can show, expanded back to 8 bits.
void snap565(uint8_t& r, uint8_t& g, uint8_t& b) {
    // Adding 127 before the division by 255 rounds to the nearest level: r = 200 gives 6327 / 255
    // = 24. Green has 63 steps where red and blue have 31.
    int r5 = std::min(31, (r * 31 + 127) / 255), g6 = std::min(63, (g * 63 + 127) / 255),
        b5 = std::min(31, (b * 31 + 127) / 255);
    // A visible colour must never reduce to the transparent key.
    if (r5 == 31 && b5 == 31 && g6 == 0) g6 = 1;
    const uint32_t shown = rgb565_to_rgb888(static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5));
    r = static_cast<uint8_t>(shown >> 16);
    g = static_cast<uint8_t>(shown >> 8);
    b = static_cast<uint8_t>(shown);
}

// Ordered-dither thresholds: each value from 0 to 15 once, tiled over the picture by the low two
// bits of x and y in finish.
const int BAYER4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// One distinct colour of a histogram, packed as 0xRRGGBB, with the number of pixels that have it.
struct ColourCount {
    uint32_t rgb;
    uint32_t count;
};

// k is 0 for red, 1 for green and 2 for blue.
int channel(uint32_t c, int k) { return (c >> (16 - 8 * k)) & 0xFF; }

// Median cut down to at most n colours; deterministic for a given histogram.
std::vector<uint32_t> median_cut(std::vector<ColourCount> colours, size_t n) {
    // A half-open range of `colours`. The buckets always split the whole list between them without
    // overlap, so sorting inside one leaves the others as they were.
    struct Bucket {
        size_t begin, end;
    };
    std::vector<Bucket> buckets{{0, colours.size()}};
    auto range = [&](const Bucket& b, int k) {
        int lo = 255, hi = 0;
        for (size_t i = b.begin; i < b.end; i++) lo = std::min(lo, channel(colours[i].rgb, k)), hi = std::max(hi, channel(colours[i].rgb, k));
        return hi - lo;
    };
    while (buckets.size() < n) {
        // Split the bucket with the widest channel, weighted by its pixel count.
        size_t best = 0;
        double best_score = -1;
        int best_axis = 0;
        for (size_t i = 0; i < buckets.size(); i++) {
            if (buckets[i].end - buckets[i].begin < 2) continue;
            uint64_t count = 0;
            for (size_t j = buckets[i].begin; j < buckets[i].end; j++) count += colours[j].count;
            for (int k = 0; k < 3; k++) {
                // The square root keeps large flat areas from taking every split: a range of 40
                // over 100 pixels scores 400 and beats a range of 100 over 9 pixels, which scores
                // 300. On a tie the earlier bucket and channel stay chosen.
                double score = range(buckets[i], k) * std::sqrt(static_cast<double>(count));
                if (score > best_score) best_score = score, best = i, best_axis = k;
            }
        }
        // Nothing is left to split once every bucket holds a single colour, so the palette may
        // come out smaller than n.
        if (best_score <= 0) break;
        Bucket b = buckets[best];
        int axis = best_axis;
        // Ties on the axis are broken by the whole colour. std::sort does not keep equal elements
        // in order, so without this the cut could differ between standard libraries.
        std::sort(colours.begin() + b.begin, colours.begin() + b.end, [axis](const ColourCount& x, const ColourCount& y) {
            if (channel(x.rgb, axis) != channel(y.rgb, axis)) return channel(x.rgb, axis) < channel(y.rgb, axis);
            return x.rgb < y.rgb;
        });
        uint64_t total = 0, half = 0;
        for (size_t j = b.begin; j < b.end; j++) total += colours[j].count;
        size_t mid = b.begin + 1;
        // Cuts where the running pixel count reaches half the total. Counts 5, 1, 1, 1 cut after
        // the first colour, since 5 * 2 >= 8. Stopping at end - 1 leaves at least one colour in
        // the upper part even if the last one holds most pixels, and the averaging below needs
        // that to avoid dividing by zero.
        for (size_t j = b.begin; j < b.end - 1; j++) {
            half += colours[j].count;
            mid = j + 1;
            if (half * 2 >= total) break;
        }
        buckets[best] = {b.begin, mid};
        buckets.push_back({mid, b.end});
    }
    std::vector<uint32_t> palette;
    for (const Bucket& b : buckets) {
        // Each bucket becomes the mean of its colours weighted by pixels: 100 on three pixels and
        // 200 on one give 125.
        double sum[3] = {0, 0, 0}, count = 0;
        for (size_t j = b.begin; j < b.end; j++) {
            for (int k = 0; k < 3; k++) sum[k] += channel(colours[j].rgb, k) * double(colours[j].count);
            count += colours[j].count;
        }
        uint8_t c[3];
        for (int k = 0; k < 3; k++) c[k] = static_cast<uint8_t>(std::lround(sum[k] / count));
        snap565(c[0], c[1], c[2]);
        palette.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
    // Snapping can bring two bucket means to the same screen colour, so duplicates are dropped;
    // unique only finds neighbours and needs the sort.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

// Squared distance with green weighted most and blue least. The largest possible value is 9 * 255
// * 255 = 585,225, well inside an int.
int distance2(uint32_t a, uint32_t b) {
    int d = 0;
    const int weight[3] = {3, 4, 2};
    for (int k = 0; k < 3; k++) {
        int e = channel(a, k) - channel(b, k);
        d += weight[k] * e * e;
    }
    return d;
}

}  // namespace

// Turns the canvas into 8-bit samples plus a visibility mask. Keyed pictures get a hard edge at
// half coverage, others are flattened onto black with every pixel visible.
Picture finish(const Canvas& c, bool keyed, bool dither) {
    Picture p;
    p.width = c.width;
    p.height = c.height;
    p.keyed = keyed;
    p.rgb.resize(c.width * c.height * 3);
    p.visible.resize(c.width * c.height);
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            int i = y * c.width + x;
            Colour col;
            bool vis;
            if (keyed) {
                vis = c.a[i] >= 0.5f;
                // The straight colour keeps edges from darkening: white at coverage 0.5 is stored
                // as 0.5, and dividing by coverage brings it back to full white.
                col = c.get(x, y);
            } else {
                vis = true;
                col = {c.r[i], c.g[i], c.b[i]};  // premultiplied over black
            }
            if (dither) {
                // t runs from -0.46875 to 0.46875, so the offset stays under half a 5-6-5 step
                // either way and a colour lying exactly on a step still snaps to it.
                float t = (BAYER4[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
                col.r += t / 31.0f, col.g += t / 63.0f, col.b += t / 31.0f;
            }
            p.visible[i] = vis;
            // Hidden pixels are written as magenta, the same colour encode_gif puts at index 0 of
            // a keyed table.
            p.rgb[i * 3 + 0] = vis ? to_byte(col.r) : 255;
            p.rgb[i * 3 + 1] = vis ? to_byte(col.g) : 0;
            p.rgb[i * 3 + 2] = vis ? to_byte(col.b) : 255;
        }
    return p;
}

namespace {
// Output callback for giflib, appending to the vector handed to EGifOpen as user data. Returning n
// reports that all bytes were taken.
int gif_write(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}
}  // namespace

// Snaps visible pixels to screen colours, builds a palette, maps each pixel to its nearest entry
// and writes the GIF. Colours that already fit are used exactly; median_cut runs only when there
// are too many.
std::vector<uint8_t> encode_gif(const Picture& p, Picture* shown) {
    int n = p.width * p.height;
    std::map<uint32_t, uint32_t> histogram;
    std::vector<uint32_t> snapped(n);
    for (int i = 0; i < n; i++) {
        if (!p.visible[i]) continue;
        uint8_t r = p.rgb[i * 3], g = p.rgb[i * 3 + 1], b = p.rgb[i * 3 + 2];
        snap565(r, g, b);
        snapped[i] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        histogram[snapped[i]]++;
    }
    // A keyed picture gives up one of the 256 entries to the key colour.
    size_t room = p.keyed ? 255 : 256;
    std::vector<ColourCount> colours;
    // The map yields colours in ascending order, so the palette order does not depend on where
    // pixels lie.
    for (auto [c, k] : histogram) colours.push_back({c, k});
    std::vector<uint32_t> palette;
    if (colours.size() <= room) {
        for (auto& c : colours) palette.push_back(c.rgb);
    } else {
        palette = median_cut(colours, room);
    }
    std::vector<uint32_t> table;
    if (p.keyed) table.push_back(0xFF00FF);
    table.insert(table.end(), palette.begin(), palette.end());
    size_t first = p.keyed ? 1 : 0;
    // Remembers the entry found for each distinct colour, so the table is searched once per colour
    // and not once per pixel.
    std::map<uint32_t, uint8_t> lookup;
    // Hidden pixels keep index 0, the key entry of a keyed picture. The search starts at `first`
    // so that no visible pixel can land on it.
    std::vector<uint8_t> indices(n, 0);
    for (int i = 0; i < n; i++) {
        if (!p.visible[i]) continue;
        auto it = lookup.find(snapped[i]);
        if (it == lookup.end()) {
            size_t best = first;
            int best_d = 1 << 30;
            for (size_t j = first; j < table.size(); j++) {
                int d = distance2(snapped[i], table[j]);
                if (d < best_d) best_d = d, best = j;
            }
            it = lookup.emplace(snapped[i], static_cast<uint8_t>(best)).first;
        }
        indices[i] = it->second;
    }
    while (table.size() < 256) table.push_back(0x000000);
    // Optionally hands back the picture as the GIF will show it, with palette colours in place of
    // the originals and the same mask.
    if (shown) {
        *shown = p;
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 3; k++) shown->rgb[i * 3 + k] = static_cast<uint8_t>(channel(table[indices[i]], k));
    }

    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gif_write, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    GifColorType map_colours[256];
    for (int i = 0; i < 256; i++)
        map_colours[i] = {static_cast<GifByteType>(table[i] >> 16), static_cast<GifByteType>(table[i] >> 8),
                          static_cast<GifByteType>(table[i])};
    // giflib accepts only power-of-two map sizes, hence the padding of the table to 256. The map
    // is allocated here and freed after the file is closed.
    ColorMapObject* map = GifMakeMapObject(256, map_colours);
    if (EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr) == GIF_ERROR)
        throw std::runtime_error("GIF header failed");
    for (int y = 0; y < p.height; y++)
        if (EGifPutLine(gif, indices.data() + y * p.width, p.width) == GIF_ERROR) throw std::runtime_error("GIF line failed");
    // Closing writes the GIF trailer, so `out` is complete only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

std::vector<uint8_t> encode_jpeg(const Picture& p, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // Starting from a null buffer makes libjpeg allocate the output itself; it stays ours to free
    // after the compressor is destroyed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = p.width;
    cinfo.image_height = p.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets quality, DCT and sampling, so those settings
    // must follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;
    // Luma at 2x1 against chroma at 1x1 halves the colour resolution across but keeps it full
    // down, in place of the library's default 2x2.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 1;
    for (int k = 1; k < 3; k++) cinfo.comp_info[k].h_samp_factor = cinfo.comp_info[k].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which drives the loop and picks the row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(p.rgb.data() + cinfo.next_scanline * p.width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> raw(buffer, buffer + size);
    free(buffer);

    // Reorder the header segments: SOI, APP0, SOF0, then the rest as written, so
    // the frame size sits at a fixed place for readers that look there.
    std::vector<uint8_t> soi(raw.begin(), raw.begin() + 2), app0, sof0, rest;
    size_t pos = 2;
    while (pos + 4 <= raw.size()) {
        if (raw[pos] != 0xFF) throw std::runtime_error("JPEG marker expected");
        uint8_t marker = raw[pos + 1];
        if (marker == 0xDA) break;  // SOS: entropy data follows
        // The big-endian length counts its own two bytes but not the two marker bytes, so a
        // segment spans 2 + len bytes: a length of 16 means 18 bytes.
        size_t len = raw[pos + 2] << 8 | raw[pos + 3];
        std::vector<uint8_t> seg(raw.begin() + pos, raw.begin() + pos + 2 + len);
        if (marker == 0xE0 && app0.empty()) app0 = seg;
        else if (marker == 0xC0) sof0 = seg;
        else rest.insert(rest.end(), seg.begin(), seg.end());
        pos += 2 + len;
    }
    // With 2 bytes of SOI and exactly 18 of APP0, SOF0 always starts at offset 20. Any other APP0
    // size would move it, and a frame that is not baseline has no SOF0 at all.
    if (app0.size() != 18 || sof0.empty()) throw std::runtime_error("JPEG without JFIF APP0 or SOF0");
    std::vector<uint8_t> out;
    out.reserve(raw.size());
    for (const std::vector<uint8_t>* part : {&soi, &app0, &sof0, &rest})
        for (uint8_t byte : *part) out.push_back(byte);
    // From SOS on, the bytes are copied untouched, including the end marker.
    for (size_t i = pos; i < raw.size(); i++) out.push_back(raw[i]);
    return out;
}

Picture decode_jpeg(const std::vector<uint8_t>& data) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), data.size());
    jpeg_read_header(&cinfo, TRUE);
    // Must come after jpeg_read_header, which fills in default output settings, and before
    // jpeg_start_decompress, which fixes them and the output size read below.
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    Picture p;
    p.width = cinfo.output_width;
    p.height = cinfo.output_height;
    p.rgb.resize(p.width * p.height * 3);
    p.visible.assign(p.width * p.height, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = p.rgb.data() + cinfo.output_scanline * p.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return p;
}

// Writes the RGB samples alone; the visibility mask is not used, so hidden pixels appear in
// whatever colour they hold.
std::vector<uint8_t> encode_png(const Picture& p) {
    std::vector<uint8_t> out = png_from_samples(p.rgb.data(), p.width, p.height, false);
    if (out.empty()) throw std::runtime_error("PNG write failed");
    return out;
}

// Keeps soft edges: PNG stores straight colour beside alpha, so get() undoes the premultiplication
// and coverage goes out as alpha, with no dithering or snapping.
std::vector<uint8_t> encode_png_rgba(const Canvas& c) {
    std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4);
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            uint8_t* d = &rgba[(static_cast<size_t>(y) * c.width + x) * 4];
            Colour col = c.get(x, y);
            d[0] = to_byte(col.r), d[1] = to_byte(col.g), d[2] = to_byte(col.b);
            d[3] = to_byte(c.coverage(x, y));
        }
    std::vector<uint8_t> out = png_from_samples(rgba.data(), c.width, c.height, true);
    if (out.empty()) throw std::runtime_error("PNG write failed");
    return out;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    return png_write_file(path.c_str(), bytes);
}

}  // namespace art
