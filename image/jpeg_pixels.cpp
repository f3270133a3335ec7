// jpeg_pixels.cpp: the JPEG decoder's pixel stages, the 8-bit inverse DCT and
// the conversion of an MCU's samples to RGB565: through the clamp tables, or
// in vector registers with lane-wise clamps where the processor allows, with
// the same results either way.
#include <cstring>

#include "image/jpeg_impl.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace handheld {

namespace {

// ---------------------------------------------------------------------------
// Clamp tables
// ---------------------------------------------------------------------------
template <int Zero, size_t Size, int Max>
constexpr std::array<uint8_t, Size> make_clamp() {
    std::array<uint8_t, Size> t{};
    for (size_t i = 0; i < Size; ++i) {
        const int v = static_cast<int>(i) - Zero;
        t[i] = static_cast<uint8_t>(v < 0 ? 0 : v > Max ? Max : v);
    }
    return t;
}

// ---------------------------------------------------------------------------
// Inverse DCT
// ---------------------------------------------------------------------------
// The transform works in 32-bit two's complement. It runs on unsigned values so
// that a corrupt file whose coefficients overflow wraps instead of being
// undefined; every right shift is arithmetic, done on the signed view.
inline uint32_t sar(uint32_t v, int n) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> n); }
inline uint32_t mul(uint32_t v, int32_t c) { return sar(v * static_cast<uint32_t>(c), 8); }

// One eight-point AAN transform: inputs x[0], x[step], ..., outputs in r[0..7].
inline void idct8(const uint32_t* x, int step, uint32_t r[8]) {
    const uint32_t in0 = x[0], in1 = x[step], in2 = x[2 * step], in3 = x[3 * step];
    const uint32_t in4 = x[4 * step], in5 = x[5 * step], in6 = x[6 * step], in7 = x[7 * step];
    // Even part.
    const uint32_t t10 = in0 + in4;
    const uint32_t t11 = in0 - in4;
    const uint32_t t13 = in2 + in6;
    const uint32_t t12 = mul(in2 - in6, 362) - t13;
    const uint32_t e0 = t10 + t13, e3 = t10 - t13;
    const uint32_t e1 = t11 + t12, e2 = t11 - t12;
    // Odd part.
    const uint32_t z13 = in5 + in3, z10 = in5 - in3;
    const uint32_t z11 = in1 + in7, z12 = in1 - in7;
    const uint32_t o7 = z11 + z13;
    const uint32_t o11 = mul(z11 - z13, 362);
    const uint32_t z5 = mul(z10 + z12, 473);
    const uint32_t o10 = mul(z12, 277) - z5;
    const uint32_t o12 = mul(z10, -668) + z5;
    const uint32_t o6 = o12 - o7;
    const uint32_t o5 = o11 - o6;
    const uint32_t o4 = o10 + o5;
    r[0] = e0 + o7;
    r[7] = e0 - o7;
    r[1] = e1 + o6;
    r[6] = e1 - o6;
    r[2] = e2 + o5;
    r[5] = e2 - o5;
    r[4] = e3 + o4;
    r[3] = e3 - o4;
}

// ---------------------------------------------------------------------------
// Colour conversion
// ---------------------------------------------------------------------------
// The chroma terms of one (Cb, Cr) pair.
struct Chroma {
    int r, g, b;
};
inline Chroma chroma_terms(int cb, int cr) {
    return {(cr * 359) >> 8, ((cb * 11) >> 5) + ((cr * 183) >> 8), (cb * 454) >> 8};
}
inline uint16_t pixel565(int y, Chroma c, const uint8_t* clamp5, const uint8_t* clamp6) {
    const int yy = y + 63;
    return static_cast<uint16_t>(clamp5[(c.r + yy) >> 2] << 11 | clamp6[(yy - c.g) >> 1] << 5 |
                                 clamp5[(c.b + yy) >> 2]);
}

#if defined(__SSE2__)
// ---------------------------------------------------------------------------
// SSE2 colour conversion: the same arithmetic on eight 16-bit lanes. The
// products x * c >> 8 are exact as the high half of (x << 8) * c, and the
// clamps are lane-wise minimum and maximum instead of table lookups.
// ---------------------------------------------------------------------------
struct ChromaLanes {
    __m128i r, g, b;  // the three chroma terms per lane
};

// The terms of eight (Cb, Cr) pairs.
inline ChromaLanes chroma_lanes(const int8_t* cb, const int8_t* cr) {
    const __m128i cb8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb));
    const __m128i cr8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr));
    const __m128i cb16 = _mm_srai_epi16(_mm_unpacklo_epi8(cb8, cb8), 8);
    const __m128i cr16 = _mm_srai_epi16(_mm_unpacklo_epi8(cr8, cr8), 8);
    const __m128i cb_hi = _mm_slli_epi16(cb16, 8), cr_hi = _mm_slli_epi16(cr16, 8);
    ChromaLanes c;
    c.r = _mm_mulhi_epi16(cr_hi, _mm_set1_epi16(359));
    c.g = _mm_add_epi16(_mm_srai_epi16(_mm_mullo_epi16(cb16, _mm_set1_epi16(11)), 5),
                        _mm_mulhi_epi16(cr_hi, _mm_set1_epi16(183)));
    c.b = _mm_mulhi_epi16(cb_hi, _mm_set1_epi16(454));
    return c;
}

// Each term doubled, lanes 0..3 (low) or 4..7 (high) over eight pixels.
inline ChromaLanes chroma_double_lo(const ChromaLanes& c) {
    return {_mm_unpacklo_epi16(c.r, c.r), _mm_unpacklo_epi16(c.g, c.g), _mm_unpacklo_epi16(c.b, c.b)};
}
inline ChromaLanes chroma_double_hi(const ChromaLanes& c) {
    return {_mm_unpackhi_epi16(c.r, c.r), _mm_unpackhi_epi16(c.g, c.g), _mm_unpackhi_epi16(c.b, c.b)};
}

// Eight pixels from eight 16-bit Y samples and their chroma terms.
inline __m128i pixels565(__m128i y16, const ChromaLanes& c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i yy = _mm_add_epi16(y16, _mm_set1_epi16(63));
    __m128i r = _mm_srai_epi16(_mm_add_epi16(c.r, yy), 2);
    __m128i g = _mm_srai_epi16(_mm_sub_epi16(yy, c.g), 1);
    __m128i b = _mm_srai_epi16(_mm_add_epi16(c.b, yy), 2);
    r = _mm_min_epi16(_mm_max_epi16(r, zero), _mm_set1_epi16(31));
    g = _mm_min_epi16(_mm_max_epi16(g, zero), _mm_set1_epi16(63));
    b = _mm_min_epi16(_mm_max_epi16(b, zero), _mm_set1_epi16(31));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Sixteen Y samples over eight chroma samples into sixteen pixels.
inline void row16(const int8_t* y, const ChromaLanes& c, uint16_t* d) {
    const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    const __m128i lo = _mm_srai_epi16(_mm_unpacklo_epi8(y8, y8), 8);
    const __m128i hi = _mm_srai_epi16(_mm_unpackhi_epi8(y8, y8), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), pixels565(lo, chroma_double_lo(c)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), pixels565(hi, chroma_double_hi(c)));
}

void convert_420_sse2(const int8_t* y, const int8_t* cb, const int8_t* cr, uint16_t* dest, int32_t stride) {
    for (int ci = 0; ci < 8; ++ci) {
        const ChromaLanes c = chroma_lanes(cb + ci * 8, cr + ci * 8);
        uint16_t* d = dest + static_cast<ptrdiff_t>(ci) * 2 * stride;
        row16(y + ci * 32, c, d);
        row16(y + ci * 32 + 16, c, d + stride);
    }
}

void convert_h2v1_sse2(const int8_t* y, const int8_t* cb, const int8_t* cr, uint16_t* dest, int32_t stride) {
    for (int i = 0; i < 8; ++i) row16(y + i * 16, chroma_lanes(cb + i * 8, cr + i * 8), dest + static_cast<ptrdiff_t>(i) * stride);
}

void convert_h1v1_sse2(const int8_t* y, const int8_t* cb, const int8_t* cr, uint16_t* dest, int32_t stride) {
    for (int i = 0; i < 8; ++i) {
        const __m128i y8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + i * 8));
        const __m128i y16 = _mm_srai_epi16(_mm_unpacklo_epi8(y8, y8), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + static_cast<ptrdiff_t>(i) * stride),
                         pixels565(y16, chroma_lanes(cb + i * 8, cr + i * 8)));
    }
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// ---------------------------------------------------------------------------
// AVX2 inverse DCT: one row of eight 32-bit values per register, so the
// column pass works on all eight columns at once; a transpose turns the rows
// into columns for the row pass. Same wrapping products and shifts.
// ---------------------------------------------------------------------------
#define JPEG_AVX2 __attribute__((target("avx2")))

JPEG_AVX2 inline __m256i mul_avx2(__m256i v, int32_t c) {
    return _mm256_srai_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(c)), 8);
}

JPEG_AVX2 inline void idct8_avx2(__m256i x[8]) {
    const __m256i t10 = _mm256_add_epi32(x[0], x[4]);
    const __m256i t11 = _mm256_sub_epi32(x[0], x[4]);
    const __m256i t13 = _mm256_add_epi32(x[2], x[6]);
    const __m256i t12 = _mm256_sub_epi32(mul_avx2(_mm256_sub_epi32(x[2], x[6]), 362), t13);
    const __m256i e0 = _mm256_add_epi32(t10, t13), e3 = _mm256_sub_epi32(t10, t13);
    const __m256i e1 = _mm256_add_epi32(t11, t12), e2 = _mm256_sub_epi32(t11, t12);
    const __m256i z13 = _mm256_add_epi32(x[5], x[3]), z10 = _mm256_sub_epi32(x[5], x[3]);
    const __m256i z11 = _mm256_add_epi32(x[1], x[7]), z12 = _mm256_sub_epi32(x[1], x[7]);
    const __m256i o7 = _mm256_add_epi32(z11, z13);
    const __m256i o11 = mul_avx2(_mm256_sub_epi32(z11, z13), 362);
    const __m256i z5 = mul_avx2(_mm256_add_epi32(z10, z12), 473);
    const __m256i o10 = _mm256_sub_epi32(mul_avx2(z12, 277), z5);
    const __m256i o12 = _mm256_add_epi32(mul_avx2(z10, -668), z5);
    const __m256i o6 = _mm256_sub_epi32(o12, o7);
    const __m256i o5 = _mm256_sub_epi32(o11, o6);
    const __m256i o4 = _mm256_add_epi32(o10, o5);
    x[0] = _mm256_add_epi32(e0, o7);
    x[7] = _mm256_sub_epi32(e0, o7);
    x[1] = _mm256_add_epi32(e1, o6);
    x[6] = _mm256_sub_epi32(e1, o6);
    x[2] = _mm256_add_epi32(e2, o5);
    x[5] = _mm256_sub_epi32(e2, o5);
    x[4] = _mm256_add_epi32(e3, o4);
    x[3] = _mm256_sub_epi32(e3, o4);
}

JPEG_AVX2 inline void transpose8_avx2(__m256i x[8]) {
    const __m256i a0 = _mm256_unpacklo_epi32(x[0], x[1]), a1 = _mm256_unpackhi_epi32(x[0], x[1]);
    const __m256i a2 = _mm256_unpacklo_epi32(x[2], x[3]), a3 = _mm256_unpackhi_epi32(x[2], x[3]);
    const __m256i a4 = _mm256_unpacklo_epi32(x[4], x[5]), a5 = _mm256_unpackhi_epi32(x[4], x[5]);
    const __m256i a6 = _mm256_unpacklo_epi32(x[6], x[7]), a7 = _mm256_unpackhi_epi32(x[6], x[7]);
    const __m256i b0 = _mm256_unpacklo_epi64(a0, a2), b1 = _mm256_unpackhi_epi64(a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi64(a1, a3), b3 = _mm256_unpackhi_epi64(a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi64(a4, a6), b5 = _mm256_unpackhi_epi64(a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi64(a5, a7), b7 = _mm256_unpackhi_epi64(a5, a7);
    x[0] = _mm256_permute2x128_si256(b0, b4, 0x20);
    x[1] = _mm256_permute2x128_si256(b1, b5, 0x20);
    x[2] = _mm256_permute2x128_si256(b2, b6, 0x20);
    x[3] = _mm256_permute2x128_si256(b3, b7, 0x20);
    x[4] = _mm256_permute2x128_si256(b0, b4, 0x31);
    x[5] = _mm256_permute2x128_si256(b1, b5, 0x31);
    x[6] = _mm256_permute2x128_si256(b2, b6, 0x31);
    x[7] = _mm256_permute2x128_si256(b3, b7, 0x31);
}

JPEG_AVX2 void idct_avx2(int32_t block[64], int8_t* dest, int stride) {
    __m256i x[8];
    for (int i = 0; i < 8; ++i) {
        x[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i * 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + i * 8), _mm256_setzero_si256());
    }
    idct8_avx2(x);  // columns
    transpose8_avx2(x);
    idct8_avx2(x);  // rows: x[n] now holds output column n of every row
    transpose8_avx2(x);
    // The low byte of each 32-bit lane, gathered into the row's eight bytes.
    const __m256i pick = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                          0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
    for (int row = 0; row < 8; ++row) {
        const __m256i bytes = _mm256_shuffle_epi8(_mm256_srai_epi32(x[row], 12), pick);
        const __m256i packed = _mm256_permutevar8x32_epi32(bytes, join);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + static_cast<ptrdiff_t>(row) * stride),
                         _mm256_castsi256_si128(packed));
    }
}
#undef JPEG_AVX2

using IdctFunction = void (*)(int32_t*, int8_t*, int);
IdctFunction choose_idct() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? idct_avx2 : jpeg_idct_scalar;
}
#endif

}  // namespace

extern const std::array<uint8_t, 256> JPEG_CLAMP5 = make_clamp<JPEG_CLAMP5_ZERO, 256, 31>();
extern const std::array<uint8_t, 384> JPEG_CLAMP6 = make_clamp<JPEG_CLAMP6_ZERO, 384, 63>();

void jpeg_idct_scalar(int32_t block[64], int8_t* dest, int stride) {
    uint32_t* w = reinterpret_cast<uint32_t*>(block);
    uint32_t r[8];
    // Column pass, in place. A column whose AC terms are all zero comes out as
    // its DC term in every row (and an all-zero column stays zero).
    for (int c = 0; c < 8; ++c) {
        uint32_t* x = w + c;
        if ((x[8] | x[16] | x[24] | x[32] | x[40] | x[48] | x[56]) == 0) {
            if (x[0] != 0) {
                for (int i = 1; i < 8; ++i) x[i * 8] = x[0];
            }
            continue;
        }
        idct8(x, 8, r);
        for (int i = 0; i < 8; ++i) x[i * 8] = r[i];
    }
    // Row pass into signed bytes: the low 8 bits of result >> 12, no clamping.
    for (int row = 0; row < 8; ++row) {
        const uint32_t* x = w + row * 8;
        int8_t* d = dest + static_cast<ptrdiff_t>(row) * stride;
        if ((x[1] | x[2] | x[3] | x[4] | x[5] | x[6] | x[7]) == 0) {
            std::memset(d, static_cast<uint8_t>(sar(x[0], 12)), 8);
            continue;
        }
        idct8(x, 1, r);
        for (int i = 0; i < 8; ++i) d[i] = static_cast<int8_t>(sar(r[i], 12));
    }
    std::memset(block, 0, 64 * sizeof(int32_t));
}

void jpeg_idct(int32_t block[64], int8_t* dest, int stride) {
#if defined(__x86_64__) || defined(__i386__)
    static const IdctFunction best = choose_idct();
    best(block, dest, stride);
#else
    jpeg_idct_scalar(block, dest, stride);
#endif
}

void jpeg_colour_convert(const int8_t* y, const int8_t* cb, const int8_t* cr, int32_t ratio_h_y, int32_t ratio_v_y,
                         int32_t ratio_h_cb, int32_t ratio_v_cb, int32_t ratio_h_cr, int32_t ratio_v_cr,
                         int mcu_width, int mcu_height, int columns, int rows, int is_420, uint16_t* dest,
                         int32_t stride, const uint8_t* clamp5, const uint8_t* clamp6) {
#if defined(__SSE2__)
    // The vector paths convert whole MCUs, computing with lane-wise clamps; the
    // results are the tables'. An MCU cut by the output's edge takes the plain loop.
    if (columns == mcu_width && rows == mcu_height) {
        if (is_420) {
            convert_420_sse2(y, cb, cr, dest, stride);
            return;
        }
        if (mcu_width == 16 && mcu_height == 8 && ratio_h_y == 256 && ratio_v_y == 256 && ratio_h_cb == 128 &&
            ratio_v_cb == 256 && ratio_h_cr == 128 && ratio_v_cr == 256) {
            convert_h2v1_sse2(y, cb, cr, dest, stride);
            return;
        }
        if (mcu_width == 8 && mcu_height == 8 && ratio_h_y == 256 && ratio_v_y == 256 && ratio_h_cb == 256 &&
            ratio_v_cb == 256 && ratio_h_cr == 256 && ratio_v_cr == 256) {
            convert_h1v1_sse2(y, cb, cr, dest, stride);
            return;
        }
    }
#else
    (void)is_420;
#endif
    // Any other sampling, or part of an MCU: each area's rows are its H x 8
    // bytes, that is ratio x MCU width / 256; a sample is repeated over the
    // pixels it covers.
    const int y_row = (ratio_h_y * mcu_width) >> 8;
    const int cb_row = (ratio_h_cb * mcu_width) >> 8;
    const int cr_row = (ratio_h_cr * mcu_width) >> 8;
    for (int i = 0; i < rows; ++i) {
        const int8_t* yr = y + ((i * ratio_v_y) >> 8) * y_row;
        const int8_t* cbr = cb + ((i * ratio_v_cb) >> 8) * cb_row;
        const int8_t* crr = cr + ((i * ratio_v_cr) >> 8) * cr_row;
        uint16_t* d = dest + static_cast<ptrdiff_t>(i) * stride;
        for (int j = 0; j < columns; ++j) {
            const Chroma c = chroma_terms(cbr[(j * ratio_h_cb) >> 8], crr[(j * ratio_h_cr) >> 8]);
            d[j] = pixel565(yr[(j * ratio_h_y) >> 8], c, clamp5, clamp6);
        }
    }
}

}  // namespace handheld
