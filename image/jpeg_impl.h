// jpeg_impl.h: the JPEG decoder's stages and state, for its sources, the
// tests and the benchmarks; a game calls image/jpeg.h.
//
// Huffman tables stay in the file and only the ones the scan uses are built;
// dequantisation carries the inverse DCT's scale factors; the 8-bit AAN
// inverse DCT leaves its samples at half scale in signed bytes; colour
// conversion goes through clamp tables and repeats chroma samples for
// subsampled components. The bounds of image/jpeg.h hold for every stage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <handheld/image/jpeg.h>

namespace handheld {

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------
constexpr int JPEG_MAX_COMPONENTS = 4;
constexpr int JPEG_MAX_TABLES = 4;         // table ids 0..3 of each kind
constexpr int JPEG_MAX_MCU_BLOCKS = 10;
constexpr int JPEG_SAMPLE_AREA_BLOCKS = JPEG_MAX_MCU_BLOCKS + 2;  // + the zero chroma blocks of a grey MCU

// A view of the file being decoded and the entropy decoder's bit reservoir.
// `pos` may run past `size` while the reservoir fills: those bytes read as 0.
struct JpegStream {
    const uint8_t* data;
    uint32_t size;
    size_t pos;      // next byte to read
    uint64_t bits;   // reservoir, valid bits right-aligned
    uint32_t count;  // number of valid bits in the reservoir
};

// What the headers say, filled by jpeg_parse_headers.
struct JpegDecoder {
    const uint8_t* ac_tables[JPEG_MAX_TABLES];  // each table's 16 counts inside the file (symbols follow); null = undefined
    const uint8_t* dc_tables[JPEG_MAX_TABLES];
    int32_t dequant[JPEG_MAX_TABLES][64];       // zig-zag order: stored value times AAN_SCALE, 8.8 fixed point
    int32_t restart_interval;                   // MCUs between restart markers, 0 = none
    uint16_t height, width;
    uint8_t components[JPEG_MAX_COMPONENTS][4];  // per frame component: id, H, V, quantisation table id
    int32_t component_count;
    uint8_t scan[JPEG_MAX_COMPONENTS][3];        // per scan entry: component id, DC table id, AC table id
    int32_t scan_count;
    uint8_t quant_defined;                       // bit t set once quantisation table t was read
    uint8_t frame_seen;                          // 1 once SOF0 was read
};

// A Huffman decoding table built from a table in the file.
struct HuffTable {
    const uint8_t* symbols;          // the table's symbol list, right after its 16 counts
    int32_t max_code[16];            // entry L-1: largest code of length L, -1 when there is none
    int32_t value_offset[16];        // entry L-1: symbols[code + value_offset] is the symbol of a code of length L
    uint8_t lookahead_length[256];   // by the next 8 bits: length 1..8 of the code they begin with, 0 = longer
    uint8_t lookahead_symbol[256];   // the symbol of that code
    uint16_t symbol_count;
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern const uint8_t ZIGZAG[64];     // entry k: natural (row-major) index of the k-th zig-zag coefficient
extern const int32_t AAN_SCALE[64];  // row u, column v: floor(256 a(u) a(v)), a(0) = 1, a(k) = sqrt 2 cos(k pi / 16)
constexpr int JPEG_CLAMP5_ZERO = 128;  // covers v = -128..127, every value the conversion can give
constexpr int JPEG_CLAMP6_ZERO = 128;  // covers v = -128..255
extern const std::array<uint8_t, 256> JPEG_CLAMP5;  // JPEG_CLAMP5[JPEG_CLAMP5_ZERO + v] = v clamped to 0..31
extern const std::array<uint8_t, 384> JPEG_CLAMP6;  // JPEG_CLAMP6[JPEG_CLAMP6_ZERO + v] = v clamped to 0..63

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Read the markers up to SOS; 1 with stream->pos at the first byte of entropy-coded data.
int jpeg_parse_headers(JpegDecoder* decoder, JpegStream* stream);

// Decode every MCU and draw each as far as it lies inside the picture and the
// output; 1 on success, 0 on corrupt or truncated data (the MCUs decoded
// before stay drawn).
int jpeg_decode_scan(const JpegDecoder* decoder, JpegStream* stream, uint16_t* out, int32_t out_width,
                     int32_t out_height);

// Decode one block into natural-order, dequantised coefficients; returns 0 on corrupt
// data, otherwise 1 + the zig-zag index of the last coefficient decoded.
int jpeg_decode_block(int32_t* predictor, int32_t block[64], const int32_t* dequant, const HuffTable* dc,
                      const HuffTable* ac, JpegStream* stream, const uint8_t* zigzag);

// Build a decoding table from the counts at *location (bounds already checked) and move
// *location past its symbols; 0 when the counts describe no valid code.
int jpeg_build_huffman(HuffTable* table, const uint8_t** location);

// Inverse DCT of a block into eight rows of eight half-scale samples, stride bytes apart;
// the block is left all zero, ready for the next one.
// Uses vector instructions where the processor has them.
void jpeg_idct(int32_t block[64], int8_t* dest, int stride);
// The same transform in plain integer code, one column and one row at a time.
void jpeg_idct_scalar(int32_t block[64], int8_t* dest, int stride);

// Convert one MCU's Y, Cb and Cr sample areas to RGB565 at dest (rows stride pixels apart).
// Only its top-left `columns` x `rows` pixels are written: the whole MCU, or the part of
// it inside the picture and the output when the right or bottom edge of either cuts it.
// Ratios are 8.8 fixed point (256 x H / Hmax); each area's rows are 8 x H bytes long;
// clamp5 and clamp6 point at the clamp tables' entries for 0.
void jpeg_colour_convert(const int8_t* y, const int8_t* cb, const int8_t* cr, int32_t ratio_h_y, int32_t ratio_v_y,
                         int32_t ratio_h_cb, int32_t ratio_v_cb, int32_t ratio_h_cr, int32_t ratio_v_cr,
                         int mcu_width, int mcu_height, int columns, int rows, int is_420, uint16_t* dest,
                         int32_t stride, const uint8_t* clamp5, const uint8_t* clamp6);

}  // namespace handheld
