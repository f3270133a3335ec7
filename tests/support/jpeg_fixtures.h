// jpeg_fixtures.h: synthetic pictures and JPEG files made from them with
// libjpeg, and libjpeg's own decode of a file, for the JPEG decoder's tests
// and benchmarks and the game's picture checks (never the engine).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace jpeg_fixtures {

// ---------------------------------------------------------------------------
// Pictures: 24-bit RGB, row-major
// ---------------------------------------------------------------------------
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3
    uint8_t* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

enum class Pattern { Gradient, Edges, Noise, Blobs, Scene };

inline uint8_t to_byte(double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); }

// Deterministic pseudo-random numbers, the same on every machine.
struct Lcg {
    uint32_t state;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    double unit() { return (next() >> 8) / 16777216.0; }
};

inline Picture make_picture(Pattern pattern, int width, int height, uint32_t seed = 1) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<size_t>(width) * height * 3);
    Lcg lcg{seed};
    struct Blob {
        double x, y, radius, r, g, b;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 12; ++i) {
        blobs.push_back({lcg.unit() * width, lcg.unit() * height, 10 + lcg.unit() * width / 4, lcg.unit() * 255,
                         lcg.unit() * 255, lcg.unit() * 255});
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.at(x, y);
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            switch (pattern) {
                case Pattern::Gradient:
                    px[0] = to_byte(255 * u);
                    px[1] = to_byte(255 * v);
                    px[2] = to_byte(255 * (1 - u) * (0.5 + 0.5 * v));
                    break;
                case Pattern::Edges: {
                    // Hard-edged bars and checks in saturated colours, plus a black and white band.
                    const bool check = ((x / 12) + (y / 10)) % 2 == 0;
                    const int bar = (x / 30) % 4;
                    static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 200, 0}, {20, 40, 255}, {250, 250, 0}};
                    if (y < height / 4) {
                        const uint8_t c = (x / 6) % 2 ? 255 : 0;
                        px[0] = px[1] = px[2] = c;
                    } else {
                        for (int c = 0; c < 3; ++c) px[c] = check ? colours[bar][c] : static_cast<uint8_t>(255 - colours[bar][c]);
                    }
                    break;
                }
                case Pattern::Noise: {
                    // Grain over a soft picture: strong in luminance, milder in colour.
                    const double base = 128 + 80 * std::sin(u * 6.0) * std::cos(v * 4.0);
                    const double grain = (lcg.unit() - 0.5) * 90;
                    px[0] = to_byte(base + grain + (lcg.unit() - 0.5) * 30);
                    px[1] = to_byte(base + grain + (lcg.unit() - 0.5) * 30);
                    px[2] = to_byte(255 - base + grain + (lcg.unit() - 0.5) * 30);
                    break;
                }
                case Pattern::Scene:
                case Pattern::Blobs: {
                    // Soft overlapping discs of colour over a sky-like ramp, like a photograph.
                    double r = 60 + 80 * v, g = 90 + 60 * v, b = 200 - 60 * v;
                    for (const Blob& blob : blobs) {
                        const double dx = x - blob.x, dy = y - blob.y;
                        const double w = std::exp(-(dx * dx + dy * dy) / (blob.radius * blob.radius));
                        r += (blob.r - r) * w;
                        g += (blob.g - g) * w;
                        b += (blob.b - b) * w;
                    }
                    if (pattern == Pattern::Scene) {
                        // A photograph-like mix: a horizon, a few hard-edged shapes and light grain.
                        if (y > height * 2 / 3) {
                            r = 70 + 30 * std::sin(x * 0.05);
                            g = 110 + 20 * std::cos(y * 0.1);
                            b = 50;
                        }
                        if ((x / (width / 6)) % 2 == 0 && std::abs(y - height / 2) < height / 10) {
                            r = 230, g = 220, b = 200;
                        }
                        const double grain = (lcg.unit() - 0.5) * 16;
                        r += grain, g += grain, b += grain;
                    }
                    px[0] = to_byte(r);
                    px[1] = to_byte(g);
                    px[2] = to_byte(b);
                    break;
                }
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------------------
// Encoding with libjpeg
// ---------------------------------------------------------------------------
struct EncodeOptions {
    int h = 2, v = 1;          // luminance sampling; chroma is 1 x 1
    bool grey = false;         // one component
    int restart_interval = 0;  // in MCUs, 0 = none
    int quality = 90;
    bool sof_after_app0 = true;  // move the frame header right behind the JFIF segment
};

// The segments of a file up to SOS (marker at offset, length including the marker).
struct Segment {
    size_t offset, length;
    uint8_t marker;
};

inline std::vector<Segment> list_segments(const std::vector<uint8_t>& f) {
    std::vector<Segment> segments;
    size_t pos = 2;
    while (pos + 4 <= f.size() && f[pos] == 0xFF) {
        const size_t length = 2 + (static_cast<size_t>(f[pos + 2]) << 8 | f[pos + 3]);
        segments.push_back({pos, length, f[pos + 1]});
        if (f[pos + 1] == 0xDA) break;
        pos += length;
    }
    return segments;
}

// The offset of the first segment with this marker, or 0.
inline size_t find_segment(const std::vector<uint8_t>& f, uint8_t marker) {
    for (const Segment& s : list_segments(f)) {
        if (s.marker == marker) return s.offset;
    }
    return 0;
}

// Moves the SOF0 segment directly behind the first (APP0) segment.
inline std::vector<uint8_t> move_sof_after_app0(const std::vector<uint8_t>& f) {
    const std::vector<Segment> segments = list_segments(f);
    std::vector<uint8_t> out;
    out.reserve(f.size());
    out.push_back(f[0]);
    out.push_back(f[1]);
    auto append = [&](const Segment& s) {
        for (size_t i = 0; i < s.length; ++i) out.push_back(f[s.offset + i]);
    };
    size_t rest = 2;
    for (const Segment& s : segments) rest = s.marker == 0xDA ? s.offset : rest;
    append(segments[0]);
    for (const Segment& s : segments) {
        if (s.marker == 0xC0) append(s);
    }
    for (size_t i = 1; i < segments.size(); ++i) {
        if (segments[i].marker != 0xC0 && segments[i].marker != 0xDA) append(segments[i]);
    }
    for (size_t i = rest; i < f.size(); ++i) out.push_back(f[i]);
    return out;
}

inline std::vector<uint8_t> encode(const Picture& p, const EncodeOptions& o = {}) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(p.width);
    cinfo.image_height = static_cast<JDIMENSION>(p.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (o.grey) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    cinfo.comp_info[0].h_samp_factor = o.h;
    cinfo.comp_info[0].v_samp_factor = o.v;
    for (int c = 1; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    cinfo.restart_interval = static_cast<unsigned int>(o.restart_interval);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(p.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        std::memcpy(row.data(), &p.rgb[static_cast<size_t>(cinfo.next_scanline) * p.width * 3], row.size());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return o.sof_after_app0 ? move_sof_after_app0(file) : file;
}

// ---------------------------------------------------------------------------
// libjpeg's own decode, the reference the engine's decoder is held against
// ---------------------------------------------------------------------------
// How libjpeg is asked to decode: the output colour space (JCS_RGB, 3 bytes a
// pixel, or JCS_RGB565, 2 bytes a pixel in the machine's order, undithered),
// the inverse DCT, and chroma upsampled by replication or by libjpeg's
// smoothing filter.
struct LibjpegOptions {
    J_COLOR_SPACE colour = JCS_RGB;
    J_DCT_METHOD dct = JDCT_ISLOW;
    bool fancy = false;
};

// What libjpeg read in the file's header, and the warnings the decode gave.
struct LibjpegHeader {
    unsigned width = 0, height = 0;
    bool progressive = false, arithmetic = false;
    int components = 0;
    J_COLOR_SPACE colour_space = JCS_UNKNOWN;
    int luma_h = 0, luma_v = 0;  // the first component's sampling factors
    long warnings = 0;
};

// Decodes the file with libjpeg into pixels (rows one after another, resized
// to fit; a buffer already of that size is reused as it is). libjpeg's own
// error handler ends the process on a file it cannot read: feed it only files
// that are whole.
inline LibjpegHeader libjpeg_decode(const uint8_t* data, size_t size, const LibjpegOptions& o,
                                    std::vector<uint8_t>& pixels) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    LibjpegHeader h;
    h.progressive = cinfo.progressive_mode;
    h.arithmetic = cinfo.arith_code;
    h.components = cinfo.num_components;
    h.colour_space = cinfo.jpeg_color_space;
    h.luma_h = cinfo.comp_info[0].h_samp_factor;
    h.luma_v = cinfo.comp_info[0].v_samp_factor;
    cinfo.out_color_space = o.colour;
    cinfo.dct_method = o.dct;
    cinfo.do_fancy_upsampling = o.fancy ? TRUE : FALSE;
    cinfo.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&cinfo);
    h.width = cinfo.output_width;
    h.height = cinfo.output_height;
    const size_t stride = static_cast<size_t>(h.width) * (o.colour == JCS_RGB565 ? 2 : 3);
    pixels.resize(stride * h.height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {&pixels[static_cast<size_t>(cinfo.output_scanline) * stride]};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    h.warnings = jerr.num_warnings;
    jpeg_destroy_decompress(&cinfo);
    return h;
}

// libjpeg's own decode to 24-bit RGB with its accurate inverse DCT; chroma is
// upsampled by replication unless `fancy` asks for libjpeg's smoothing filter.
inline Picture reference_decode(const std::vector<uint8_t>& f, bool fancy = false) {
    Picture p;
    LibjpegOptions o;
    o.fancy = fancy;
    const LibjpegHeader h = libjpeg_decode(f.data(), f.size(), o, p.rgb);
    p.width = static_cast<int>(h.width);
    p.height = static_cast<int>(h.height);
    return p;
}

}  // namespace jpeg_fixtures
