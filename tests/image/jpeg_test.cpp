// jpeg_test.cpp: the engine's JPEG decoder against libjpeg's own decode of
// files libjpeg encodes from synthetic pictures, its exact arithmetic, and
// its handling of malformed, truncated and unsupported files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <handheld/image/image.h>
#include "image/jpeg_impl.h"
#include "support/jpeg_fixtures.h"
#include <handheld/render/layer.h>
#include <handheld/image/picture_file.h>
#include <handheld/render/layer_load.h>
#include "support/engine_reset.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace handheld;

using namespace jpeg_fixtures;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t SENTINEL = 0x1234;

// Ours, into a buffer with guard pixels before and after; checks the guards.
struct Decoded {
    int result = 0;
    std::vector<uint16_t> pixels;
};

constexpr size_t GUARD = 64;

// The output starts as `fill`: decoding twice with two fills tells pixels left unwritten.
Decoded decode(const Bytes& file, int width, int height, size_t size_override = SIZE_MAX, uint16_t fill = SENTINEL) {
    // The file in a block of exactly its size, so a read past it is caught by the sanitizer.
    const size_t size = size_override == SIZE_MAX ? file.size() : size_override;
    std::vector<uint8_t> data(file.begin(), file.begin() + static_cast<ptrdiff_t>(size));
    std::vector<uint16_t> buffer(static_cast<size_t>(width) * height + 2 * GUARD, SENTINEL);
    std::fill(buffer.begin() + GUARD, buffer.end() - GUARD, fill);
    Decoded d;
    d.result = jpeg_decode(data.data(), static_cast<uint32_t>(data.size()), buffer.data() + GUARD, width, height);
    for (size_t i = 0; i < GUARD; ++i) {
        EXPECT_EQ(buffer[i], SENTINEL) << "written before the output";
        EXPECT_EQ(buffer[buffer.size() - 1 - i], SENTINEL) << "written after the output";
    }
    d.pixels.assign(buffer.begin() + GUARD, buffer.end() - GUARD);
    return d;
}

std::vector<uint16_t> to_rgb565(const Picture& p) {
    std::vector<uint16_t> out(static_cast<size_t>(p.width) * p.height);
    for (size_t i = 0; i < out.size(); ++i) out[i] = rgb888_to_rgb565(p.rgb[3 * i], p.rgb[3 * i + 1], p.rgb[3 * i + 2]);
    return out;
}

// A rectangle of a picture: columns x .. x + width - 1, rows y .. y + height - 1.
struct Area {
    int x, y, width, height;
};

// PSNR over the three channels, both sides widened from RGB565 to 8 bits by
// bit replication, over the pixels of `area` of two pictures `stride` pixels wide.
double psnr(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int stride, Area area) {
    double sum = 0;
    long n = 0;
    auto widen = [](uint16_t c, int ch) {
        if (ch == 0) return ((c >> 11) << 3) | (c >> 13);
        if (ch == 1) return (((c >> 5) & 63) << 2) | ((c >> 9) & 3);
        return ((c & 31) << 3) | ((c >> 2) & 7);
    };
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const size_t i = static_cast<size_t>(y) * stride + x;
            for (int ch = 0; ch < 3; ++ch) {
                const double d = widen(a[i], ch) - widen(b[i], ch);
                sum += d * d;
                ++n;
            }
        }
    }
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / n));
}

// Ours against libjpeg's decode of the same file over the whole picture, and
// over its last row and last column alone, where the partial MCUs are.
void expect_close_to_libjpeg(const std::vector<uint16_t>& ours, const Bytes& file, int width, int height) {
    const std::vector<uint16_t> ref = to_rgb565(reference_decode(file));
    EXPECT_GE(psnr(ours, ref, width, {0, 0, width, height}), 30.0) << "the whole picture";
    EXPECT_GE(psnr(ours, ref, width, {0, height - 1, width, 1}), 30.0) << "the last row";
    EXPECT_GE(psnr(ours, ref, width, {width - 1, 0, 1, height}), 30.0) << "the last column";
}

// Decoded into an output cleared to black and into one cleared to white: a
// pixel the decoder leaves alone differs between the two.
std::vector<uint16_t> decode_every_pixel(const Bytes& file, int width, int height) {
    const Decoded black = decode(file, width, height, SIZE_MAX, 0x0000);
    const Decoded white = decode(file, width, height, SIZE_MAX, 0xFFFF);
    EXPECT_EQ(black.result, 1);
    EXPECT_EQ(white.result, 1);
    int unwritten = 0;
    for (size_t i = 0; i < black.pixels.size(); ++i) unwritten += black.pixels[i] != white.pixels[i];
    EXPECT_EQ(unwritten, 0) << "pixels left unwritten of " << width << " x " << height;
    return black.pixels;
}

uint16_t be16(const Bytes& f, size_t at) { return static_cast<uint16_t>(f[at] << 8 | f[at + 1]); }

// A small valid file for the exhaustive corruption tests.
Bytes small_file(int restart = 0) {
    EncodeOptions o;
    o.restart_interval = restart;
    o.quality = 75;
    return encode(make_picture(Pattern::Blobs, 48, 24, 7), o);
}

// ---------------------------------------------------------------------------
// Accuracy against libjpeg
// ---------------------------------------------------------------------------
struct Fixture {
    const char* name;
    Pattern pattern;
    int width, height;
    EncodeOptions options;
};
// Fixtures print as their name, the same on every machine.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

const Fixture FIXTURES[] = {
    {"gradient_2x1", Pattern::Gradient, 240, 160, {2, 1, false, 0, 90, true}},
    {"blobs_2x1", Pattern::Blobs, 240, 160, {2, 1, false, 0, 90, true}},
    {"edges_2x1", Pattern::Edges, 240, 160, {2, 1, false, 0, 90, true}},
    {"noise_2x1", Pattern::Noise, 240, 160, {2, 1, false, 0, 90, true}},
    {"blobs_2x1_restart15", Pattern::Blobs, 240, 160, {2, 1, false, 15, 90, true}},
    {"noise_2x1_restart15", Pattern::Noise, 240, 160, {2, 1, false, 15, 90, true}},
    {"blobs_2x2", Pattern::Blobs, 240, 160, {2, 2, false, 0, 90, true}},
    {"edges_2x2", Pattern::Edges, 240, 160, {2, 2, false, 0, 90, true}},
    {"noise_2x2_restart7", Pattern::Noise, 240, 160, {2, 2, false, 7, 90, true}},
    {"gradient_1x1", Pattern::Gradient, 240, 160, {1, 1, false, 0, 90, true}},
    {"edges_1x1", Pattern::Edges, 240, 160, {1, 1, false, 0, 90, true}},
    {"noise_1x1_restart15", Pattern::Noise, 240, 160, {1, 1, false, 15, 90, true}},
    {"blobs_grey", Pattern::Blobs, 240, 160, {1, 1, true, 0, 90, true}},
    {"edges_grey", Pattern::Edges, 240, 160, {1, 1, true, 0, 90, true}},
    {"noise_grey_restart15", Pattern::Noise, 240, 160, {1, 1, true, 15, 90, true}},
    // A lone component is not interleaved: one block per MCU whatever its sampling factors.
    {"blobs_grey_sampled_2x2", Pattern::Blobs, 240, 160, {2, 2, true, 0, 90, true}},
    // Libjpeg's own segment order (frame header after the tables).
    {"blobs_2x1_libjpeg_order", Pattern::Blobs, 240, 160, {2, 1, false, 0, 90, false}},
    {"blobs_2x1_quality50", Pattern::Blobs, 240, 160, {2, 1, false, 0, 50, true}},
    {"blobs_4x1", Pattern::Blobs, 256, 160, {4, 1, false, 0, 90, true}},
    {"edges_4x2", Pattern::Edges, 256, 160, {4, 2, false, 0, 90, true}},
    {"blobs_1x2", Pattern::Blobs, 240, 160, {1, 2, false, 0, 90, true}},
};

class JpegAccuracy : public ::testing::TestWithParam<Fixture> {};

TEST_P(JpegAccuracy, MatchesLibjpegWithin30dB) {
    const Fixture& f = GetParam();
    const EncodeOptions& o = f.options;
    const Bytes file = encode(make_picture(f.pattern, f.width, f.height, 3), o);
    if (o.sof_after_app0) {
        // The game's layout: SOF0 at byte 20, height and width at bytes 25-28.
        ASSERT_EQ(file[20], 0xFF);
        ASSERT_EQ(file[21], 0xC0);
        EXPECT_EQ(be16(file, 25), f.height);
        EXPECT_EQ(be16(file, 27), f.width);
    }
    if (o.grey) {
        // The lone component keeps the sampling factors it was given.
        EXPECT_EQ(file[find_segment(file, 0xC0) + 11], o.h << 4 | o.v);
    }
    const Decoded ours = decode(file, f.width, f.height);
    ASSERT_EQ(ours.result, 1);
    // Against libjpeg upsampling chroma the same way (replication), and for
    // the record against its smoothing filter too.
    const double db = psnr(ours.pixels, to_rgb565(reference_decode(file)), f.width, {0, 0, f.width, f.height});
    const double fancy_db = psnr(ours.pixels, to_rgb565(reference_decode(file, true)), f.width, {0, 0, f.width, f.height});
    RecordProperty("psnr_db", std::to_string(db));
    std::printf("[ psnr ] %-26s %6.2f dB (smoothed chroma %6.2f dB, %zu bytes)\n", f.name, db, fancy_db, file.size());
    EXPECT_GE(db, 30.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegAccuracy, ::testing::ValuesIn(FIXTURES),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// Every size around the MCU sizes at the three common samplings: the MCUs
// at the right and bottom edges, partly outside the picture, are drawn as far
// as it reaches.
struct EdgeSampling {
    const char* name;
    int h, v;  // luminance sampling; chroma is 1 x 1
};
const EdgeSampling EDGE_SAMPLINGS[] = {{"yuv444", 1, 1}, {"yuv422", 2, 1}, {"yuv420", 2, 2}};
const int EDGE_SIZES[] = {1, 7, 8, 9, 15, 16, 17, 33};
using EdgeCase = std::tuple<EdgeSampling, int, int>;  // sampling, width, height
void PrintTo(const EdgeSampling& s, std::ostream* os) { *os << s.name; }

class JpegEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(JpegEdges, PartialMcusMatchLibjpeg) {
    const auto& [sampling, width, height] = GetParam();
    EncodeOptions o;
    o.h = sampling.h;
    o.v = sampling.v;
    const Bytes file = encode(make_picture(Pattern::Blobs, width, height, 5), o);
    expect_close_to_libjpeg(decode_every_pixel(file, width, height), file, width, height);
}

// Cases print as sampling, width and height, such as yuv420_17x9.
std::string edge_case_name(const ::testing::TestParamInfo<EdgeCase>& info) {
    const auto& [sampling, width, height] = info.param;
    return std::string(sampling.name) + "_" + std::to_string(width) + "x" + std::to_string(height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegEdges,
                         ::testing::Combine(::testing::ValuesIn(EDGE_SAMPLINGS), ::testing::ValuesIn(EDGE_SIZES),
                                            ::testing::ValuesIn(EDGE_SIZES)),
                         edge_case_name);

TEST(Jpeg, GreyPixelsHaveEqualRedAndBlue) {
    EncodeOptions o;
    o.grey = true;
    o.h = o.v = 1;
    const Bytes file = encode(make_picture(Pattern::Blobs, 64, 32), o);
    const Decoded d = decode(file, 64, 32);
    ASSERT_EQ(d.result, 1);
    for (uint16_t c : d.pixels) {
        const int r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        ASSERT_EQ(r, b);
        // G6 = (Y + 63) >> 1 and R5 = (Y + 63) >> 2 of the same sample.
        ASSERT_EQ(g >> 1, r);
    }
}

// ---------------------------------------------------------------------------
// Exact arithmetic
// ---------------------------------------------------------------------------
TEST(JpegExact, DcOnlyBlockGivesEqualSamples) {
    for (int32_t dc : {0, 1, 4095, 4096, -1, -4096, -4097, 131071, 262143, -262144, 300000}) {
        int32_t block[64] = {};
        block[0] = dc;
        int8_t out[64];
        jpeg_idct(block, out, 8);
        const int8_t expected = static_cast<int8_t>(dc >> 12);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(out[i], expected) << "dc " << dc << " sample " << i;
    }
}

TEST(JpegExact, IdctWritesRowsAtTheStride) {
    int32_t block[64] = {};
    block[0] = 20 << 12;
    int8_t out[3 * 64];
    std::memset(out, 0x55, sizeof out);
    jpeg_idct(block, out + 5, 24);
    for (int i = 0; i < 3 * 64; ++i) {
        const int row = (i - 5) / 24, col = (i - 5) % 24;
        const bool inside = i >= 5 && row < 8 && col < 8;
        ASSERT_EQ(out[i], inside ? 20 : 0x55) << i;
    }
}

// The 8-bit transform follows a floating-point inverse DCT of the same
// coefficients to within a few half-scale steps: wrong constants or a wrong
// butterfly show up as errors of tens.
TEST(JpegExact, IdctFollowsTheTransform) {
    Lcg lcg{42};
    for (int trial = 0; trial < 200; ++trial) {
        double coef[64] = {};
        int32_t block[64] = {};
        const int terms = 1 + trial % 12;
        for (int t = 0; t < terms; ++t) {
            const int k = static_cast<int>(lcg.next() % 64);
            const int zz_k = ZIGZAG[k];
            // Keep each term small enough that the picture stays in range.
            const double value = std::floor((lcg.unit() - 0.5) * (k == 0 ? 1600 : 300 / (1 + trial % 3)));
            coef[zz_k] = value;
        }
        for (int i = 0; i < 64; ++i) block[i] = static_cast<int32_t>(coef[i]) * AAN_SCALE[i];
        int8_t out[64];
        jpeg_idct(block, out, 8);
        for (int yy = 0; yy < 8; ++yy) {
            for (int xx = 0; xx < 8; ++xx) {
                double s = 0;
                for (int v = 0; v < 8; ++v) {
                    for (int u = 0; u < 8; ++u) {
                        const double cu = u == 0 ? std::sqrt(0.5) : 1, cv = v == 0 ? std::sqrt(0.5) : 1;
                        s += cu * cv * coef[v * 8 + u] * std::cos((2 * xx + 1) * u * M_PI / 16) *
                             std::cos((2 * yy + 1) * v * M_PI / 16);
                    }
                }
                const double half = s / 4 / 2;  // the sample at half scale
                if (half < -120 || half > 120) continue;
                ASSERT_NEAR(out[yy * 8 + xx], half, 3.0) << "trial " << trial << " at " << xx << "," << yy;
            }
        }
    }
}

// The vector transform gives the plain one's bytes exactly, on ordinary
// blocks and on corrupt ones whose sums wrap around.
TEST(JpegExact, IdctPathsAgree) {
    Lcg lcg{9};
    for (int trial = 0; trial < 3000; ++trial) {
        int32_t a[64], b[64];
        const int kind = trial % 4;
        for (int i = 0; i < 64; ++i) {
            const uint32_t r = lcg.next();
            if (kind == 0) a[i] = (r % 5 == 0) ? static_cast<int32_t>(r >> 12) - (1 << 19) : 0;  // sparse, in range
            if (kind == 1) a[i] = static_cast<int32_t>(r >> 11) - (1 << 20);                      // dense, in range
            if (kind == 2) a[i] = static_cast<int32_t>(r);                                        // anything: wraps
            if (kind == 3) a[i] = i == 0 || r % 9 == 0 ? static_cast<int32_t>(r >> 8) - (1 << 23) : 0;
            b[i] = a[i];
        }
        int8_t out_a[64 * 2], out_b[64 * 2];
        std::memset(out_a, 0x11, sizeof out_a);
        std::memset(out_b, 0x11, sizeof out_b);
        jpeg_idct(a, out_a + 3, 16);
        jpeg_idct_scalar(b, out_b + 3, 16);
        ASSERT_EQ(std::memcmp(out_a, out_b, sizeof out_a), 0) << "trial " << trial;
    }
}

// The conversion rule written out plainly, as the oracle for every path.
uint16_t expected_pixel(int y, int cb, int cr) {
    const int yy = y + 63;
    const int r = std::clamp((((cr * 359) >> 8) + yy) >> 2, 0, 31);
    const int g = std::clamp((yy - ((cb * 11) >> 5) - ((cr * 183) >> 8)) >> 1, 0, 63);
    const int b = std::clamp((((cb * 454) >> 8) + yy) >> 2, 0, 31);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

uint16_t convert_one(int8_t y, int8_t cb, int8_t cr) {
    alignas(16) int8_t ys[64], cbs[64], crs[64];
    std::memset(ys, y, 64);
    std::memset(cbs, cb, 64);
    std::memset(crs, cr, 64);
    uint16_t out[64];
    jpeg_colour_convert(ys, cbs, crs, 256, 256, 256, 256, 256, 256, 8, 8, 8, 8, 0, out, 8,
                        JPEG_CLAMP5.data() + JPEG_CLAMP5_ZERO, JPEG_CLAMP6.data() + JPEG_CLAMP6_ZERO);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(out[i], out[0]);
    return out[0];
}

TEST(JpegExact, ColourConversionValues) {
    struct Case {
        int8_t y, cb, cr;
        uint16_t expected;
    };
    const Case cases[] = {
        {0, 0, 0, 15 << 11 | 31 << 5 | 15},  // mid-grey
        {63, 0, 0, 0xFFFF},                  // white
        {-64, 0, 0, 0x0000},                 // the lowest sample
        {127, 0, 0, 0xFFFF},                 // above white still clamps
        {-128, 0, 0, 0x0000},
        // Strong chroma, clamped at both ends. Y' = 63; Cb -128: G term -44, B term -227;
        // Cr 127: R term 178, G term 90. R (241 >> 2) -> 31, G (17 >> 1) = 8, B -> 0.
        {0, -128, 127, 31 << 11 | 8 << 5 | 0},
        // Cb 127: G term 43, B term 225; Cr -128: R term -180, G term -92. R -> 0, G 112 >> 1, B -> 31.
        {0, 127, -128, 0 << 11 | 56 << 5 | 31},
        // Y' = 83, Cb = 10 (G term 3, B term 17), Cr = -20 (R term -29, G term -15).
        {20, 10, -20, ((83 - 29) >> 2) << 11 | ((83 - 3 + 15) >> 1) << 5 | ((83 + 17) >> 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert_one(c.y, c.cb, c.cr), c.expected) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
        EXPECT_EQ(expected_pixel(c.y, c.cb, c.cr), c.expected);
    }
    // Every sample value with a spread of chroma pairs.
    for (int y = -128; y < 128; ++y) {
        for (int cb = -128; cb < 128; cb += 15) {
            for (int cr = -128; cr < 128; cr += 17) {
                ASSERT_EQ(convert_one(static_cast<int8_t>(y), static_cast<int8_t>(cb), static_cast<int8_t>(cr)),
                          expected_pixel(y, cb, cr))
                    << y << " " << cb << " " << cr;
            }
        }
    }
}

// Every sampling path gives the per-pixel rule's result: a chroma sample is
// repeated over the pixels it covers. Cut to fewer columns or rows, as at the
// output's edge, it writes those alone.
TEST(JpegExact, SubsampledChromaIsRepeated) {
    struct Case {
        int h_y, v_y;  // Y blocks; chroma 1 x 1
        int is_420;
    };
    const Case cases[] = {{2, 1, 0}, {2, 2, 1}, {2, 2, 0}, {1, 2, 0}, {4, 1, 0}, {4, 2, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        const int mw = c.h_y * 8, mh = c.v_y * 8;
        int8_t ys[8 * 64], cbs[64], crs[64];
        Lcg lcg{static_cast<uint32_t>(c.h_y * 10 + c.v_y)};
        for (int8_t& v : ys) v = static_cast<int8_t>(lcg.next() >> 24);
        for (int i = 0; i < 64; ++i) {
            cbs[i] = static_cast<int8_t>(lcg.next() >> 24);
            crs[i] = static_cast<int8_t>(lcg.next() >> 24);
        }
        for (const auto& [columns, rows] : {std::pair{mw, mh}, std::pair{1, 1}, std::pair{mw - 1, mh - 1},
                                            std::pair{mw, 3}, std::pair{5, mh}}) {
            std::vector<uint16_t> out(static_cast<size_t>(mw + 3) * mh, SENTINEL);
            jpeg_colour_convert(ys, cbs, crs, 256, 256, 256 / c.h_y, 256 / c.v_y, 256 / c.h_y, 256 / c.v_y, mw, mh,
                                columns, rows, c.is_420, out.data(), mw + 3, JPEG_CLAMP5.data() + JPEG_CLAMP5_ZERO,
                                JPEG_CLAMP6.data() + JPEG_CLAMP6_ZERO);
            for (int i = 0; i < mh; ++i) {
                for (int j = 0; j < mw + 3; ++j) {
                    const uint16_t got = out[static_cast<size_t>(i) * (mw + 3) + j];
                    if (j >= columns || i >= rows) {
                        ASSERT_EQ(got, SENTINEL) << columns << " x " << rows << " at " << j << "," << i;
                        continue;
                    }
                    const int k = (i / c.v_y) * 8 + j / c.h_y;
                    ASSERT_EQ(got, expected_pixel(ys[i * mw + j], cbs[k], crs[k]))
                        << c.h_y << "x" << c.v_y << ", " << columns << " x " << rows << " at " << j << "," << i;
                }
            }
        }
    }
}

TEST(JpegExact, QuantisationFoldsTheScale) {
    const Bytes file = encode(make_picture(Pattern::Blobs, 16, 8), {});
    JpegDecoder d{};
    JpegStream s{file.data(), static_cast<uint32_t>(file.size()), 0, 0, 0};
    ASSERT_EQ(jpeg_parse_headers(&d, &s), 1);
    const size_t dqt = find_segment(file, 0xDB);
    ASSERT_NE(dqt, 0u);
    const int id = file[dqt + 4] & 15;
    for (int k = 0; k < 64; ++k) EXPECT_EQ(d.dequant[id][k], file[dqt + 5 + k] * AAN_SCALE[ZIGZAG[k]]);
    EXPECT_EQ(AAN_SCALE[9], 492);
    EXPECT_EQ(AAN_SCALE[63], 19);
    EXPECT_EQ(ZIGZAG[2], 8);
    EXPECT_EQ(ZIGZAG[63], 63);
    EXPECT_EQ(d.width, 16);
    EXPECT_EQ(d.height, 8);
    EXPECT_EQ(d.component_count, 3);
    EXPECT_EQ(d.scan_count, 3);
    EXPECT_EQ(file[s.pos - 1], 0x00);  // Ah/Al, the last byte before the entropy-coded data
}

// A hand-made table: `counts` codes per length, then the symbols.
struct HandTable {
    uint8_t bytes[16 + 256] = {};
    HuffTable table{};
    HandTable(std::initializer_list<uint8_t> counts, std::initializer_list<uint8_t> symbols) {
        size_t i = 0;
        for (uint8_t c : counts) bytes[i++] = c;
        i = 16;
        for (uint8_t s : symbols) bytes[i++] = s;
        const uint8_t* location = bytes;
        built = jpeg_build_huffman(&table, &location);
        moved = static_cast<size_t>(location - bytes);
    }
    int built;
    size_t moved;
};

TEST(JpegExact, HuffmanTablesAreCanonical) {
    // Lengths 2, 2, 3, 3, 3, 4 and one of 9: codes 00, 01, 100, 101, 110, 1110, 111100000.
    HandTable t({0, 2, 3, 1, 0, 0, 0, 0, 1}, {10, 11, 12, 13, 14, 15, 16});
    ASSERT_EQ(t.built, 1);
    EXPECT_EQ(t.moved, 16u + 7u);
    EXPECT_EQ(t.table.max_code[0], -1);
    EXPECT_EQ(t.table.max_code[1], 1);
    EXPECT_EQ(t.table.max_code[2], 6);
    EXPECT_EQ(t.table.max_code[3], 14);
    EXPECT_EQ(t.table.max_code[8], 480);
    struct Look {
        uint8_t index, length, symbol;
    };
    for (Look l : {Look{0x00, 2, 10}, Look{0x3F, 2, 10}, Look{0x40, 2, 11}, Look{0x80, 3, 12}, Look{0xA0, 3, 13},
                   Look{0xDF, 3, 14}, Look{0xE0, 4, 15}, Look{0xEF, 4, 15}}) {
        EXPECT_EQ(t.table.lookahead_length[l.index], l.length) << int(l.index);
        EXPECT_EQ(t.table.lookahead_symbol[l.index], l.symbol) << int(l.index);
    }
    EXPECT_EQ(t.table.lookahead_length[0xF0], 0);  // the 9-bit code
    EXPECT_EQ(t.table.lookahead_length[0xFF], 0);  // no code
    // Over-subscribed counts describe no code.
    EXPECT_EQ(HandTable({3}, {1, 2, 3}).built, 0);
    EXPECT_EQ(HandTable({1, 2, 2}, {1, 2, 3, 4, 5}).built, 0);
    EXPECT_EQ(HandTable({2}, {1, 2}).built, 1);
}

// Runs jpeg_decode_block over hand-made entropy-coded bytes.
struct BlockRun {
    int result;
    int32_t block[64];
    int32_t predictor;
    JpegStream stream;
};

BlockRun run_block(const HandTable& dc, const HandTable& ac, const Bytes& data, int32_t predictor = 0) {
    BlockRun r{};
    r.predictor = predictor;
    int32_t dequant[64];
    for (int k = 0; k < 64; ++k) dequant[k] = k + 1;
    r.stream = {data.data(), static_cast<uint32_t>(data.size()), 0, 0, 0};
    r.result = jpeg_decode_block(&r.predictor, r.block, dequant, &dc.table, &ac.table, &r.stream, ZIGZAG);
    return r;
}

TEST(JpegExact, StuffedZeroAfterFFIsSkipped) {
    // DC: "0" = size 0, "1" = size 7. AC: "0" = run 0 size 1, "1" = end of block.
    const HandTable dc({2}, {0, 7});
    const HandTable ac({2}, {0x01, 0x00});
    // 1 1111111 | (00 stuffed) | 0 1 1 11111: DC +127, AC[1] = +1, end of block.
    const Bytes data = {0xFF, 0x00, 0x7F, 0xFF, 0xD9};
    const BlockRun r = run_block(dc, ac, data, 3);
    ASSERT_EQ(r.result, 2);
    EXPECT_EQ(r.predictor, 130);
    EXPECT_EQ(r.block[0], 130 * 1);
    EXPECT_EQ(r.block[ZIGZAG[1]], 1 * 2);
    for (int k = 2; k < 64; ++k) EXPECT_EQ(r.block[ZIGZAG[k]], 0);
    // Negative magnitudes: 1 0000000 = -127, then 0 0 = AC -1, then end of block.
    const BlockRun n = run_block(dc, ac, Bytes{0x80, 0x3F, 0xFF, 0xD9});
    ASSERT_EQ(n.result, 2);
    EXPECT_EQ(n.predictor, -127);
    EXPECT_EQ(n.block[ZIGZAG[1]], -1 * 2);
}

TEST(JpegExact, LongCodesAndRuns) {
    // DC: one code "0" of size 0. AC: 0x00 end of block at "0", run-length
    // symbols 0xF0 (sixteen zeros) at "10", 0x31 at "110", and 0x05 on a 12-bit code.
    const HandTable dc({1}, {0});
    const HandTable ac({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0x00, 0xF0, 0x31, 0x05});
    // 0 | 10 | 110 1 | 111000000000 10110 | 0 + padding:
    // DC 0, 16 zeros, run 3 then +1 at k = 20, 12-bit code then 5 bits +22 at k = 21, end of block.
    // 0101 1011 1100 0000 0001 0110 0111 1111
    const Bytes data = {0x5B, 0xC0, 0x16, 0x7F, 0xFF, 0xD9};
    const BlockRun r = run_block(dc, ac, data);
    ASSERT_EQ(r.result, 22);
    EXPECT_EQ(r.block[ZIGZAG[20]], 1 * 21);
    EXPECT_EQ(r.block[ZIGZAG[21]], 22 * 22);
    int nonzero = 0;
    for (int32_t c : r.block) nonzero += c != 0;
    EXPECT_EQ(nonzero, 2);
}

TEST(JpegExact, CorruptBlocksFail) {
    const HandTable dc({1}, {0});
    // No code begins with 1: 16 ones is a code longer than 16 bits.
    EXPECT_EQ(run_block(dc, HandTable({1}, {0x00}), Bytes{0x7F, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}).result, 0);
    // Runs of 15 then a coefficient: k = 16, 32, 48, then 64 is past the block.
    EXPECT_EQ(run_block(dc, HandTable({1}, {0xF1}), Bytes{0x00, 0x00, 0x00}).result, 0);
    // A DC size above 15 is no baseline category.
    EXPECT_EQ(run_block(HandTable({1}, {16}), HandTable({1}, {0x00}), Bytes{0x00, 0x00, 0x00, 0x00}).result, 0);
}

// ---------------------------------------------------------------------------
// The file around the scan
// ---------------------------------------------------------------------------
TEST(Jpeg, PartialMcusAreDrawnToTheEdge) {
    // 250 x 160 with 16 x 8 MCUs: 15 whole MCUs across, and the last 10 columns
    // drawn from the 16th, whose other 6 columns lie outside the picture.
    const Bytes file = encode(make_picture(Pattern::Blobs, 250, 160), {});
    const std::vector<uint16_t> wide = decode_every_pixel(file, 250, 160);
    const std::vector<uint16_t> ref = to_rgb565(reference_decode(file));
    EXPECT_GE(psnr(wide, ref, 250, {240, 0, 10, 160}), 30.0);
    expect_close_to_libjpeg(wide, file, 250, 160);
    // Likewise at the bottom: 240 x 164 draws the last 4 rows from the 21st MCU row.
    const Bytes tall_file = encode(make_picture(Pattern::Blobs, 240, 164), {});
    const std::vector<uint16_t> tall = decode_every_pixel(tall_file, 240, 164);
    EXPECT_GE(psnr(tall, to_rgb565(reference_decode(tall_file)), 240, {0, 160, 240, 4}), 30.0);
}

// Into a smaller output: its top-left corner of the picture, MCUs cut at both
// edges. Into a larger one: the picture at the top left, rows the output's
// width apart, and the rest untouched, also beside and below partial MCUs.
TEST(Jpeg, OutputOfAnotherSizeGetsThePictureClipped) {
    for (const auto& [width, height] : {std::pair{240, 160}, std::pair{250, 164}}) {
        const Bytes file = encode(make_picture(Pattern::Gradient, width, height), {});
        const Decoded full = decode(file, width, height);
        ASSERT_EQ(full.result, 1);
        const auto at = [&](const std::vector<uint16_t>& pixels, int stride, int x, int y) {
            return pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
        };
        for (const auto& [out_width, out_height] : {std::pair{40, 20}, std::pair{9, 1}}) {
            const std::vector<uint16_t> part = decode_every_pixel(file, out_width, out_height);
            for (int y = 0; y < out_height; ++y) {
                for (int x = 0; x < out_width; ++x) {
                    ASSERT_EQ(at(part, out_width, x, y), at(full.pixels, width, x, y))
                        << out_width << " x " << out_height << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(decode(file, 0, 0).result, 1);
        const Decoded wide = decode(file, 300, 170);
        ASSERT_EQ(wide.result, 1);
        for (int y = 0; y < 170; ++y) {
            for (int x = 0; x < 300; ++x) {
                const uint16_t expected = x < width && y < height ? at(full.pixels, width, x, y) : SENTINEL;
                ASSERT_EQ(at(wide.pixels, 300, x, y), expected) << width << " x " << height << " at " << x << "," << y;
            }
        }
    }
}

// Inserts a segment right before SOS.
Bytes insert_before_sos(const Bytes& f, const Bytes& segment) {
    const size_t sos = find_segment(f, 0xDA);
    Bytes out(f.begin(), f.begin() + static_cast<ptrdiff_t>(sos));
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), f.begin() + static_cast<ptrdiff_t>(sos), f.end());
    return out;
}

TEST(Jpeg, CommentAndApplicationSegmentsAreSkippedByLength) {
    const Bytes file = encode(make_picture(Pattern::Blobs, 64, 32), {});
    const Decoded plain = decode(file, 64, 32);
    ASSERT_EQ(plain.result, 1);
    // Their contents hold marker-like bytes that must not be acted on.
    const Bytes com = {0xFF, 0xFE, 0x00, 0x0A, 0xFF, 0xDA, 0x00, 0x08, 0xFF, 0xC2, 0xFF, 0xD9};
    const Bytes app = {0xFF, 0xE5, 0x00, 0x08, 0xFF, 0xDB, 0x00, 0x43, 0xFF, 0xC1};
    const Bytes empty_app = {0xFF, 0xEF, 0x00, 0x02};
    for (const Bytes& seg : {com, app, empty_app}) {
        const Bytes f = insert_before_sos(file, seg);
        const Decoded d = decode(f, 64, 32);
        ASSERT_EQ(d.result, 1);
        EXPECT_EQ(d.pixels, plain.pixels);
    }
    // Also between SOI and APP0.
    Bytes front = {0xFF, 0xD8};
    front.insert(front.end(), com.begin(), com.end());
    front.insert(front.end(), file.begin() + 2, file.end());
    EXPECT_EQ(decode(front, 64, 32).pixels, plain.pixels);
}

TEST(Jpeg, OtherMarkersAreWalkedTwoBytesAtATime) {
    const Bytes file = encode(make_picture(Pattern::Blobs, 64, 32), {});
    // A reserved JPG0 marker whose contents, read two bytes at a time, hold a
    // DRI segment: its interval is taken even though a length would have skipped it.
    const Bytes jpg0 = {0xFF, 0xF0, 0x00, 0x08, 0xFF, 0xDD, 0x00, 0x04, 0x00, 0x05};
    const Bytes f = insert_before_sos(file, jpg0);
    JpegDecoder d{};
    JpegStream s{f.data(), static_cast<uint32_t>(f.size()), 0, 0, 0};
    ASSERT_EQ(jpeg_parse_headers(&d, &s), 1);
    EXPECT_EQ(d.restart_interval, 5);
    // Fill bytes and stray values between segments are walked the same way.
    const Bytes fill = {0xFF, 0xFF, 0x12, 0x34, 0xFF, 0xD8, 0xFF, 0xD0};
    const Decoded plain = decode(file, 64, 32);
    const Decoded walked = decode(insert_before_sos(file, fill), 64, 32);
    ASSERT_EQ(walked.result, 1);
    EXPECT_EQ(walked.pixels, plain.pixels);
    // The restart interval starts at 0 on every parse.
    JpegStream s2{file.data(), static_cast<uint32_t>(file.size()), 0, 0, 0};
    ASSERT_EQ(jpeg_parse_headers(&d, &s2), 1);
    EXPECT_EQ(d.restart_interval, 0);
}

TEST(Jpeg, RestartIntervalResetsPredictorsAtEachRow) {
    // 240 wide with 16 x 8 MCUs and an interval of 15: a restart after every MCU row.
    const Picture pic = make_picture(Pattern::Blobs, 240, 160);
    EncodeOptions o;
    o.restart_interval = 15;
    const Bytes with = encode(pic, o);
    const Bytes without = encode(pic, {});
    JpegDecoder d{};
    JpegStream s{with.data(), static_cast<uint32_t>(with.size()), 0, 0, 0};
    ASSERT_EQ(jpeg_parse_headers(&d, &s), 1);
    EXPECT_EQ(d.restart_interval, 15);
    // Same coefficients, so the same pixels either way.
    const Decoded a = decode(with, 240, 160), b = decode(without, 240, 160);
    ASSERT_EQ(a.result, 1);
    ASSERT_EQ(b.result, 1);
    EXPECT_EQ(a.pixels, b.pixels);
    // The scan's end: 2 bytes past the last byte the reservoir used, i.e. past EOI.
    JpegStream s3{with.data(), static_cast<uint32_t>(with.size()), 0, 0, 0};
    JpegDecoder d3{};
    ASSERT_EQ(jpeg_parse_headers(&d3, &s3), 1);
    std::vector<uint16_t> out(240 * 160);
    ASSERT_EQ(jpeg_decode_scan(&d3, &s3, out.data(), 240, 160), 1);
    EXPECT_EQ(s3.pos, with.size());
}

TEST(Jpeg, EndOfImageAtARestartStopsEarly) {
    const Picture pic = make_picture(Pattern::Blobs, 240, 160);
    EncodeOptions o;
    o.restart_interval = 15;
    const Bytes file = encode(pic, o);
    const Decoded full = decode(file, 240, 160);
    ASSERT_EQ(full.result, 1);
    // Cut the file at its fourth restart marker and end it there.
    size_t pos = find_segment(file, 0xDA);
    pos += 2 + be16(file, pos + 2);
    int markers = 0;
    for (; pos + 1 < file.size(); ++pos) {
        if (file[pos] == 0xFF && file[pos + 1] >= 0xD0 && file[pos + 1] <= 0xD7 && ++markers == 4) break;
    }
    Bytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(pos));
    cut.push_back(0xFF);
    cut.push_back(0xD9);
    const Decoded d = decode(cut, 240, 160);
    ASSERT_EQ(d.result, 1);
    for (size_t i = 0; i < d.pixels.size(); ++i) {
        ASSERT_EQ(d.pixels[i], i < 4 * 8 * 240 ? full.pixels[i] : SENTINEL) << i;
    }
}

TEST(Jpeg, UnknownComponentIsDecodedAndDiscarded) {
    // Renumber Cr as component 7: decoded, not drawn, so the picture loses its red-green axis.
    const Bytes file = encode(make_picture(Pattern::Blobs, 64, 32), {});
    Bytes f = file;
    const size_t sof = find_segment(f, 0xC0), sos = find_segment(f, 0xDA);
    ASSERT_EQ(f[sof + 10 + 6], 3);
    f[sof + 10 + 6] = 7;
    ASSERT_EQ(f[sos + 5 + 4], 3);
    f[sos + 5 + 4] = 7;
    const Decoded d = decode(f, 64, 32);
    ASSERT_EQ(d.result, 1);
    EXPECT_NE(d.pixels, decode(file, 64, 32).pixels);
    // The scan may list the components in another order than the frame: the
    // blocks are read in scan order, so a red picture whose scan names its
    // first chroma component Cr and its second Cb comes out blue.
    Picture red;
    red.width = 32;
    red.height = 16;
    red.rgb.assign(32 * 16 * 3, 0);
    for (size_t i = 0; i < red.rgb.size(); i += 3) red.rgb[i] = 230;
    Bytes swapped = encode(red, {});
    const Decoded plain = decode(swapped, 32, 16);
    const size_t sos2 = find_segment(swapped, 0xDA);
    std::swap(swapped[sos2 + 5 + 2], swapped[sos2 + 5 + 4]);
    const Decoded blue = decode(swapped, 32, 16);
    ASSERT_EQ(plain.result, 1);
    ASSERT_EQ(blue.result, 1);
    EXPECT_GT(plain.pixels[100] >> 11, 25);
    EXPECT_LT(plain.pixels[100] & 31, 5);
    EXPECT_GT(blue.pixels[100] & 31, 25);
    EXPECT_LT(blue.pixels[100] >> 11, 5);
}

// ---------------------------------------------------------------------------
// The game's pictures and the layer loader
// ---------------------------------------------------------------------------
// The game's two backgrounds, as the game embeds them.
constexpr const char* GAME_JPEGS[] = {"assets/top_background.jpg", "assets/bottom_background.jpg"};

TEST(JpegLayer, GamePicturesDecodeIntoLayers) {
    layer_free_all();
    int index = 4;
    for (const char* path : GAME_JPEGS) {
        SCOPED_TRACE(path);
        const Bytes file = test_support::file_bytes(path);
        ASSERT_FALSE(file.empty());
        // The size found by parsing is the one at the fixed offsets.
        JpegDecoder d{};
        JpegStream s{file.data(), static_cast<uint32_t>(file.size()), 0, 0, 0};
        ASSERT_EQ(jpeg_parse_headers(&d, &s), 1);
        EXPECT_EQ(d.height, be16(file, 25));
        EXPECT_EQ(d.width, be16(file, 27));
        ASSERT_EQ(d.width, 240);
        ASSERT_EQ(d.height, 160);

        const Decoded ours = decode(file, 240, 160);
        ASSERT_EQ(ours.result, 1);
        const double db = psnr(ours.pixels, to_rgb565(reference_decode(file)), 240, {0, 0, 240, 160});
        std::printf("[ psnr ] game picture %d             %6.2f dB\n", index, db);
        EXPECT_GE(db, 30.0);

        ASSERT_EQ(layer_load_jpeg(static_cast<uint8_t>(index), file.data(), static_cast<uint32_t>(file.size())), 1);
        const Layer& l = layers[index];
        EXPECT_EQ(l.active, 1);
        EXPECT_EQ(l.kind, LAYER_OWNED_BITMAP);
        EXPECT_EQ(l.format, IMAGE_RGB565);
        EXPECT_EQ(l.opaque, 1);
        EXPECT_EQ(l.width, 240);
        EXPECT_EQ(l.height, 160);
        EXPECT_EQ(l.depth, index);
        ASSERT_NE(l.pixels, nullptr);
        EXPECT_EQ(std::memcmp(l.pixels, ours.pixels.data(), 240 * 160 * 2), 0);
        ++index;
    }
    layer_free_all();
}

TEST(JpegLayer, FailedLoadLeavesTheLayerInactive) {
    layer_free_all();
    const Bytes file = encode(make_picture(Pattern::Blobs, 48, 24), {});
    ASSERT_EQ(layer_load_jpeg(2, file.data(), static_cast<uint32_t>(file.size())), 1);
    ASSERT_EQ(layers[2].active, 1);
    // A second load over it that fails inside the scan frees the old picture too.
    ASSERT_EQ(layer_load_jpeg(2, file.data(), static_cast<uint32_t>(file.size() - 40)), 0);
    EXPECT_EQ(layers[2].active, 0);
    layer_free_all();
}

// FNV-1a over the pixels, low byte first.
uint64_t pixel_hash(const uint16_t* pixels, size_t count) {
    uint64_t h = 0xCBF29CE484222325u;
    for (size_t i = 0; i < count; ++i) {
        for (const uint8_t b : {static_cast<uint8_t>(pixels[i]), static_cast<uint8_t>(pixels[i] >> 8)}) {
            h = (h ^ b) * 0x100000001B3u;
        }
    }
    return h;
}

// The game's pictures fill whole MCUs, so drawing the partial ones changes
// none of their pixels: the hashes are those of the decoder that drew whole
// MCUs only.
TEST(JpegLayer, GamePicturesDecodeAsBefore) {
    struct Case {
        const char* name;
        int width, height;
        uint64_t hash;
    };
    const Case cases[] = {
        {GAME_JPEGS[0], 240, 160, 0x050539F4AF103023u},
        {GAME_JPEGS[1], 240, 160, 0x9F47052FA7B02B1Cu},
    };
    for (const Case& c : cases) {
        const Bytes file = test_support::file_bytes(c.name);
        ASSERT_FALSE(file.empty()) << c.name;
        int16_t width = 0, height = 0;
        uint16_t* pixels = jpeg_decode_whole(file.data(), static_cast<uint32_t>(file.size()), &width, &height);
        ASSERT_NE(pixels, nullptr) << c.name;
        ASSERT_EQ(width, c.width) << c.name;
        ASSERT_EQ(height, c.height) << c.name;
        EXPECT_EQ(pixel_hash(pixels, static_cast<size_t>(width) * static_cast<size_t>(height)), c.hash) << c.name;
        std::free(pixels);
    }
}

class JpegLoad : public test_support::EngineTest {};

// What a person met: a 70 x 46 photo at 4:2:0 (its right 6 columns and bottom
// 14 rows in partial MCUs) and a 300 x 200 one at 4:4:4 (its right 4 columns),
// loaded from a file by image_load and into a layer, as the tour's picture
// browser does, come out drawn to their edges.
TEST_F(JpegLoad, LoadersDrawPicturesToTheirEdges) {
    struct Case {
        int width, height, h, v;
    };
    const TempFolder folder;
    for (const Case& c : {Case{70, 46, 2, 2}, Case{300, 200, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EncodeOptions o;
        o.h = c.h;
        o.v = c.v;
        const Bytes file = encode(make_picture(Pattern::Scene, c.width, c.height, 9), o);
        folder.write("photo.jpg", file);
        Image* image = image_load(folder.at("photo.jpg").c_str());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, static_cast<uint32_t>(c.width));
        ASSERT_EQ(image->height, static_cast<uint32_t>(c.height));
        const auto* px = static_cast<const uint16_t*>(image->pixels);
        const std::vector<uint16_t> loaded(px, px + static_cast<size_t>(c.width) * c.height);
        image_free(image);
        expect_close_to_libjpeg(loaded, file, c.width, c.height);
        // The strips beyond the last whole MCU, on their own.
        const std::vector<uint16_t> ref = to_rgb565(reference_decode(file));
        const int whole_width = c.width / (8 * c.h) * 8 * c.h, whole_height = c.height / (8 * c.v) * 8 * c.v;
        EXPECT_GE(psnr(loaded, ref, c.width, {whole_width, 0, c.width - whole_width, c.height}), 30.0);
        if (whole_height < c.height) {
            EXPECT_GE(psnr(loaded, ref, c.width, {0, whole_height, c.width, c.height - whole_height}), 30.0);
        }
        ASSERT_EQ(layer_load_jpeg(2, file.data(), static_cast<uint32_t>(file.size())), 1);
        EXPECT_EQ(std::memcmp(layers[2].pixels, loaded.data(), loaded.size() * 2), 0);
    }
}

// ---------------------------------------------------------------------------
// Bad input
// ---------------------------------------------------------------------------
TEST(JpegBadInput, EveryTruncationFails) {
    for (int restart : {0, 1}) {
        const Bytes file = small_file(restart);
        const Decoded full = decode(file, 48, 24);
        ASSERT_EQ(full.result, 1);
        const size_t scan = find_segment(file, 0xDA);
        int kept_first_mcu = 0;
        for (size_t n = 0; n < file.size(); ++n) {
            const Decoded d = decode(file, 48, 24, n);
            ASSERT_EQ(d.result, 0) << "cut at " << n << " of " << file.size();
            // Cut well inside the scan: the MCUs decoded before the cut stay drawn.
            if (n > scan + 40 && d.pixels[0] == full.pixels[0] && d.pixels[15] == full.pixels[15]) ++kept_first_mcu;
        }
        EXPECT_GT(kept_first_mcu, 0);
    }
    EXPECT_EQ(jpeg_decode(nullptr, 0, nullptr, 0, 0), 0);
}

TEST(JpegBadInput, SingleByteCorruptionsStayInBounds) {
    const Bytes file = small_file(2);
    int failures = 0, successes = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        for (int mode = 0; mode < 4; ++mode) {
            Bytes f = file;
            f[i] = mode == 0 ? 0x00 : mode == 1 ? 0xFF : mode == 2 ? f[i] ^ 0x01 : f[i] ^ 0x80;
            // Decoded into an output of the file's size, and one smaller and one larger.
            const Decoded d = decode(f, 48, 24);
            decode(f, 17, 9);
            decode(f, 64, 40);
            (d.result ? successes : failures) += 1;
        }
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
}

// A valid file with one edit; the table says which, and why it must fail.
struct BadCase {
    const char* what;
    Bytes (*edit)(Bytes);
};

Bytes set_at(Bytes f, uint8_t marker, size_t offset, uint8_t value) {
    f[find_segment(f, marker) + offset] = value;
    return f;
}

const BadCase BAD_CASES[] = {
    {"no SOS", [](Bytes f) { return Bytes(f.begin(), f.begin() + static_cast<ptrdiff_t>(find_segment(f, 0xDA))); }},
    {"SOS before SOF0", [](Bytes f) { return set_at(f, 0xC0, 1, 0xE3); }},
    {"SOF1 frame", [](Bytes f) { return set_at(f, 0xC0, 1, 0xC1); }},
    {"SOF2 frame", [](Bytes f) { return set_at(f, 0xC0, 1, 0xC2); }},
    {"SOF3 frame", [](Bytes f) { return set_at(f, 0xC0, 1, 0xC3); }},
    {"SOF9 arithmetic frame", [](Bytes f) { return set_at(f, 0xC0, 1, 0xC9); }},
    {"SOF2 marker before the frame",
     [](Bytes f) { return insert_before_sos(f, Bytes{0xFF, 0xC2, 0x00, 0x02}); }},
    {"5 components", [](Bytes f) { return set_at(f, 0xC0, 9, 5); }},
    {"0 components", [](Bytes f) { return set_at(f, 0xC0, 9, 0); }},
    {"height 0", [](Bytes f) { f = set_at(f, 0xC0, 5, 0); return set_at(f, 0xC0, 6, 0); }},
    {"width 0", [](Bytes f) { f = set_at(f, 0xC0, 7, 0); return set_at(f, 0xC0, 8, 0); }},
    {"quantisation table id 4 in the frame", [](Bytes f) { return set_at(f, 0xC0, 12, 4); }},
    {"quantisation table never defined", [](Bytes f) { return set_at(f, 0xC0, 12, 3); }},
    {"quantisation table id 4", [](Bytes f) { return set_at(f, 0xDB, 4, 0x04); }},
    {"16-bit quantisation table", [](Bytes f) { return set_at(f, 0xDB, 4, 0x10); }},
    {"Huffman table id 4", [](Bytes f) { return set_at(f, 0xC4, 4, 0x04); }},
    {"scan DC table id 4", [](Bytes f) { return set_at(f, 0xDA, 6, 0x40); }},
    {"scan AC table id 5", [](Bytes f) { return set_at(f, 0xDA, 6, 0x05); }},
    {"scan DC table never defined", [](Bytes f) { return set_at(f, 0xDA, 6, 0x20); }},
    {"scan AC table never defined", [](Bytes f) { return set_at(f, 0xDA, 6, 0x03); }},
    {"third distinct DC table", [](Bytes f) {
         // Chroma tables are id 1; make Cr use table id 2, defined as a copy of table 0.
         const size_t dht = find_segment(f, 0xC4);
         Bytes table(f.begin() + static_cast<ptrdiff_t>(dht), f.begin() + static_cast<ptrdiff_t>(dht + 2 + be16(f, dht + 2)));
         table[4] = 0x02;  // libjpeg writes one table per segment: DC 0 first
         f = insert_before_sos(f, table);
         return set_at(f, 0xDA, 10, 0x21);
     }},
    {"component missing from the scan", [](Bytes f) { return set_at(f, 0xDA, 9, 9); }},
    {"scan with fewer components", [](Bytes f) { return set_at(f, 0xDA, 4, 2); }},
    {"scan with 5 components", [](Bytes f) { return set_at(f, 0xDA, 4, 5); }},
    {"two components with one id", [](Bytes f) { return set_at(f, 0xC0, 13, 1); }},
    {"MCU of 16 blocks", [](Bytes f) { return set_at(f, 0xC0, 11, 0x44); }},
    {"MCU of 11 blocks", [](Bytes f) { f = set_at(f, 0xC0, 11, 0x42); return set_at(f, 0xC0, 14, 0x21); }},
    {"sampling factor 3", [](Bytes f) { return set_at(f, 0xC0, 11, 0x31); }},
    {"sampling factor 0", [](Bytes f) { return set_at(f, 0xC0, 14, 0x10); }},
    {"APP0 length past the data", [](Bytes f) { f[4] = 0xFF; return f; }},
    {"APP0 length below 2", [](Bytes f) { f[4] = 0; f[5] = 1; return f; }},
    {"DQT length past the data", [](Bytes f) { return set_at(f, 0xDB, 2, 0xFF); }},
    {"DHT counts past the segment", [](Bytes f) { return set_at(f, 0xC4, 5 + 15, 0xF0); }},
    {"DHT with more than 256 codes", [](Bytes f) {
         const size_t dht = find_segment(f, 0xC4);
         for (int l = 0; l < 16; ++l) f[dht + 5 + l] = 17;
         return f;
     }},
    {"SOF0 length too short for its components", [](Bytes f) { return set_at(f, 0xC0, 3, 11); }},
    {"over-subscribed Huffman table", [](Bytes f) {
         // Two 1-bit codes leave no room for the rest; the symbol count stays the same.
         f = set_at(f, 0xC4, 5, 2);
         f = set_at(f, 0xC4, 6, 0);
         return set_at(f, 0xC4, 7, 4);
     }},
};

TEST(JpegBadInput, UnsupportedInputFails) {
    const Bytes file = encode(make_picture(Pattern::Blobs, 48, 24), {});
    ASSERT_EQ(decode(file, 48, 24).result, 1);
    for (const BadCase& c : BAD_CASES) {
        const Bytes f = c.edit(file);
        EXPECT_EQ(decode(f, 48, 24).result, 0) << c.what;
        EXPECT_EQ(layer_load_jpeg(3, f.data(), static_cast<uint32_t>(f.size())), 0) << c.what;
        EXPECT_EQ(layers[3].active, 0) << c.what;
    }
}

// jpeg_decode_scan checks a decoder record it did not get from the parser.
TEST(JpegBadInput, ScanChecksTheDecoderRecord) {
    const Bytes file = encode(make_picture(Pattern::Blobs, 48, 24), {});
    JpegDecoder good{};
    JpegStream s0{file.data(), static_cast<uint32_t>(file.size()), 0, 0, 0};
    ASSERT_EQ(jpeg_parse_headers(&good, &s0), 1);
    struct Edit {
        const char* what;
        void (*apply)(JpegDecoder&);
    };
    const Edit edits[] = {
        {"scan DC table id 7", [](JpegDecoder& d) { d.scan[0][1] = 7; }},
        {"scan AC table id 200", [](JpegDecoder& d) { d.scan[1][2] = 200; }},
        {"quantisation table id 9", [](JpegDecoder& d) { d.components[0][3] = 9; }},
        {"sampling factor 3", [](JpegDecoder& d) { d.components[0][1] = 3; }},
        {"sampling factor 0", [](JpegDecoder& d) { d.components[2][2] = 0; }},
        {"frame ids repeated", [](JpegDecoder& d) { d.components[1][0] = d.components[0][0]; }},
        {"scan ids repeated", [](JpegDecoder& d) { d.scan[2][0] = d.scan[1][0]; }},
        {"6 components", [](JpegDecoder& d) { d.component_count = d.scan_count = 6; }},
        {"no frame", [](JpegDecoder& d) { d.frame_seen = 0; }},
    };
    std::vector<uint16_t> out(48 * 24);
    for (const Edit& e : edits) {
        JpegDecoder d = good;
        e.apply(d);
        JpegStream s = s0;
        EXPECT_EQ(jpeg_decode_scan(&d, &s, out.data(), 48, 24), 0) << e.what;
    }
    JpegStream s = s0;
    EXPECT_EQ(jpeg_decode_scan(&good, &s, out.data(), 48, 24), 1);
}

TEST(JpegBadInput, LayerLoaderRefusesWhatItCannotHold) {
    layer_free_all();
    const Bytes file = encode(make_picture(Pattern::Blobs, 48, 24), {});
    // A frame far larger than the data could describe is refused before allocating.
    Bytes huge = file;
    const size_t sof = find_segment(huge, 0xC0);
    huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = 0x7F;
    EXPECT_EQ(layer_load_jpeg(0, huge.data(), static_cast<uint32_t>(huge.size())), 0);
    huge[sof + 5] = 0x80;  // taller than a layer can be
    EXPECT_EQ(layer_load_jpeg(0, huge.data(), static_cast<uint32_t>(huge.size())), 0);
    EXPECT_EQ(layer_load_jpeg(LAYER_COUNT, file.data(), static_cast<uint32_t>(file.size())), 0);
    EXPECT_EQ(layer_load_jpeg(0, nullptr, 0), 0);
    EXPECT_EQ(layers[0].active, 0);
}

// ---------------------------------------------------------------------------
// Hostile files: small files that declare huge or cut-short pictures
// ---------------------------------------------------------------------------

// A grey baseline file of w x h made by hand: quantisation all 1, and DC and AC
// tables of one 1-bit code each (DC size 0, AC end of block), so every block is
// two zero bits and decodes to mid-grey. `scan` is the entropy-coded data; EOI
// and `padding` zero bytes follow it.
Bytes grey_file(int w, int h, int restart, const Bytes& scan, size_t padding = 0) {
    Bytes f = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    f.insert(f.end(), 64, 1);
    f.insert(f.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                       static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), 0x01, 0x01, 0x11, 0x00});
    for (uint8_t table : {uint8_t{0x00}, uint8_t{0x10}}) {
        f.insert(f.end(), {0xFF, 0xC4, 0x00, 0x14, table, 1});
        f.insert(f.end(), 15, 0);
        f.push_back(0x00);  // the one symbol
    }
    if (restart > 0) f.insert(f.end(), {0xFF, 0xDD, 0x00, 0x04, static_cast<uint8_t>(restart >> 8), static_cast<uint8_t>(restart)});
    f.insert(f.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    f.insert(f.end(), scan.begin(), scan.end());
    f.insert(f.end(), {0xFF, 0xD9});
    f.insert(f.end(), padding, 0);
    return f;
}

// Zero-bit scan data for `mcus` one-block MCUs, with a restart marker after every one
// but the last when `restart` is set.
Bytes zero_scan(uint64_t mcus, bool restart) {
    if (!restart) return Bytes(static_cast<size_t>((mcus * 2 + 7) / 8), 0);
    Bytes scan;
    for (uint64_t i = 0; i < mcus; ++i) {
        scan.push_back(0x00);
        if (i + 1 < mcus) scan.insert(scan.end(), {0xFF, static_cast<uint8_t>(0xD0 + i % 8)});
    }
    return scan;
}

constexpr uint16_t MID_GREY = 15 << 11 | 31 << 5 | 15;

// A frame over IMAGE_MAX_PIXELS is refused before anything is allocated or decoded,
// even when the file holds enough data for every block.
TEST(JpegHostile, FramesOverThePixelLimitAreRefused) {
    struct Case {
        const char* name;
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {"4096 x 4096, the limit", 4096, 4096, true},
        {"4097 x 4096", 4097, 4096, false},
        {"32767 x 32767", 32767, 32767, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t blocks = uint64_t((c.width + 7) / 8) * uint64_t((c.height + 7) / 8);
        const Bytes file = grey_file(c.width, c.height, 0, zero_scan(blocks, false));
        layer_free_all();
        EXPECT_EQ(layer_load_jpeg(1, file.data(), static_cast<uint32_t>(file.size())), c.accepted ? 1 : 0);
        EXPECT_EQ(layers[1].active, c.accepted ? 1 : 0);
        if (c.accepted) {
            const auto* px = static_cast<const uint16_t*>(layers[1].pixels);
            EXPECT_EQ(px[0], MID_GREY);
            EXPECT_EQ(px[size_t(c.width) * size_t(c.height) - 1], MID_GREY);
        } else {
            EXPECT_EQ(decode(file, 8, 8).result, 0);
        }
    }
    layer_free_all();
}

// An end of image at a restart point before the last MCU row: jpeg_decode keeps what it
// drew and reports success, the layer loader refuses the cut picture.
TEST(JpegHostile, ScanEndingEarlyIsRefusedByTheLayerLoader) {
    struct Case {
        const char* name;
        int mcus;  // of the 8 rows of 8
        bool loaded;
    };
    const Case cases[] = {
        {"the whole scan", 64, true},
        {"ends inside the last row", 60, true},
        {"ends before the last row", 56, false},
        {"ends after the first MCU", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Padded behind its end so the size check alone cannot tell.
        const Bytes file = grey_file(64, 64, 1, zero_scan(static_cast<uint64_t>(c.mcus), true), 64);
        const Decoded d = decode(file, 64, 64);
        EXPECT_EQ(d.result, 1);
        EXPECT_EQ(d.pixels[0], MID_GREY);
        layer_free_all();
        EXPECT_EQ(layer_load_jpeg(1, file.data(), static_cast<uint32_t>(file.size())), c.loaded ? 1 : 0);
        EXPECT_EQ(layers[1].active, c.loaded ? 1 : 0);
    }
    layer_free_all();
}

}  // namespace
