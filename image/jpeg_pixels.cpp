// jpeg_pixels.cpp: the JPEG decoder's pixel stages, the 8-bit inverse DCT and
// the table-driven conversion of an MCU's samples to RGB565.
#include <cstring>

#include "image/jpeg.h"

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

// Y 2 x 2 over chroma 1 x 1: each chroma sample covers a 2 x 2 block of pixels.
void convert_420(const int8_t* y, const int8_t* cb, const int8_t* cr, uint16_t* dest, int32_t stride,
                 const uint8_t* clamp5, const uint8_t* clamp6) {
    for (int ci = 0; ci < 8; ++ci) {
        const int8_t* y0 = y + ci * 32;
        const int8_t* y1 = y0 + 16;
        uint16_t* d0 = dest + static_cast<ptrdiff_t>(ci) * 2 * stride;
        uint16_t* d1 = d0 + stride;
        for (int cj = 0; cj < 8; ++cj) {
            const Chroma c = chroma_terms(cb[ci * 8 + cj], cr[ci * 8 + cj]);
            d0[2 * cj] = pixel565(y0[2 * cj], c, clamp5, clamp6);
            d0[2 * cj + 1] = pixel565(y0[2 * cj + 1], c, clamp5, clamp6);
            d1[2 * cj] = pixel565(y1[2 * cj], c, clamp5, clamp6);
            d1[2 * cj + 1] = pixel565(y1[2 * cj + 1], c, clamp5, clamp6);
        }
    }
}

// Y 2 x 1 over chroma 1 x 1: each chroma sample covers two pixels of a row.
void convert_h2v1(const int8_t* y, const int8_t* cb, const int8_t* cr, uint16_t* dest, int32_t stride,
                  const uint8_t* clamp5, const uint8_t* clamp6) {
    for (int i = 0; i < 8; ++i) {
        const int8_t* yr = y + i * 16;
        const int8_t* cbr = cb + i * 8;
        const int8_t* crr = cr + i * 8;
        uint16_t* d = dest + static_cast<ptrdiff_t>(i) * stride;
        for (int cj = 0; cj < 8; ++cj) {
            const Chroma c = chroma_terms(cbr[cj], crr[cj]);
            d[2 * cj] = pixel565(yr[2 * cj], c, clamp5, clamp6);
            d[2 * cj + 1] = pixel565(yr[2 * cj + 1], c, clamp5, clamp6);
        }
    }
}

// Every component at full resolution over an 8 x 8 MCU.
void convert_h1v1(const int8_t* y, const int8_t* cb, const int8_t* cr, uint16_t* dest, int32_t stride,
                  const uint8_t* clamp5, const uint8_t* clamp6) {
    for (int i = 0; i < 8; ++i) {
        uint16_t* d = dest + static_cast<ptrdiff_t>(i) * stride;
        for (int j = 0; j < 8; ++j) {
            const int k = i * 8 + j;
            d[j] = pixel565(y[k], chroma_terms(cb[k], cr[k]), clamp5, clamp6);
        }
    }
}

}  // namespace

extern const std::array<uint8_t, 256> JPEG_CLAMP5 = make_clamp<JPEG_CLAMP5_ZERO, 256, 31>();
extern const std::array<uint8_t, 384> JPEG_CLAMP6 = make_clamp<JPEG_CLAMP6_ZERO, 384, 63>();

void jpeg_idct(int32_t block[64], int8_t* dest, int stride) {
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
}

void jpeg_colour_convert(const int8_t* y, const int8_t* cb, const int8_t* cr, int32_t ratio_h_y, int32_t ratio_v_y,
                         int32_t ratio_h_cb, int32_t ratio_v_cb, int32_t ratio_h_cr, int32_t ratio_v_cr,
                         int mcu_width, int mcu_height, int is_420, uint16_t* dest, int32_t stride,
                         const uint8_t* clamp5, const uint8_t* clamp6) {
    if (is_420) {
        convert_420(y, cb, cr, dest, stride, clamp5, clamp6);
        return;
    }
    if (mcu_width == 16 && mcu_height == 8 && ratio_h_y == 256 && ratio_v_y == 256 && ratio_h_cb == 128 &&
        ratio_v_cb == 256 && ratio_h_cr == 128 && ratio_v_cr == 256) {
        convert_h2v1(y, cb, cr, dest, stride, clamp5, clamp6);
        return;
    }
    if (mcu_width == 8 && mcu_height == 8 && ratio_h_y == 256 && ratio_v_y == 256 && ratio_h_cb == 256 &&
        ratio_v_cb == 256 && ratio_h_cr == 256 && ratio_v_cr == 256) {
        convert_h1v1(y, cb, cr, dest, stride, clamp5, clamp6);
        return;
    }
    // Any other sampling: each area's rows are its H x 8 bytes, that is
    // ratio x MCU width / 256; a sample is repeated over the pixels it covers.
    const int y_row = (ratio_h_y * mcu_width) >> 8;
    const int cb_row = (ratio_h_cb * mcu_width) >> 8;
    const int cr_row = (ratio_h_cr * mcu_width) >> 8;
    for (int i = 0; i < mcu_height; ++i) {
        const int8_t* yr = y + ((i * ratio_v_y) >> 8) * y_row;
        const int8_t* cbr = cb + ((i * ratio_v_cb) >> 8) * cb_row;
        const int8_t* crr = cr + ((i * ratio_v_cr) >> 8) * cr_row;
        uint16_t* d = dest + static_cast<ptrdiff_t>(i) * stride;
        for (int j = 0; j < mcu_width; ++j) {
            const Chroma c = chroma_terms(cbr[(j * ratio_h_cb) >> 8], crr[(j * ratio_h_cr) >> 8]);
            d[j] = pixel565(yr[(j * ratio_h_y) >> 8], c, clamp5, clamp6);
        }
    }
}
