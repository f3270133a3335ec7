// jpeg.cpp: the JPEG decoder's file side: markers, Huffman tables, entropy
// decoding, the MCU loop and the whole-picture decode the layer loader takes. The pixel stages (inverse DCT,
// colour conversion) live in jpeg_pixels.cpp.
#include "image/jpeg_impl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/image/image.h>

namespace handheld {

const uint8_t ZIGZAG[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

const int32_t AAN_SCALE[64] = {
    256, 355, 334, 301, 256, 201, 138, 70,   //
    355, 492, 463, 417, 355, 278, 192, 97,   //
    334, 463, 437, 393, 334, 262, 181, 92,   //
    301, 417, 393, 353, 301, 236, 162, 83,   //
    256, 355, 334, 301, 256, 201, 138, 70,   //
    201, 278, 262, 236, 201, 158, 108, 55,   //
    138, 192, 181, 162, 138, 108, 74,  38,   //
    70,  97,  92,  83,  70,  55,  38,  19,   //
};

namespace {

constexpr uint32_t MARKER_SOF0 = 0xFFC0;
constexpr uint32_t MARKER_DHT = 0xFFC4;
constexpr uint32_t MARKER_JPG = 0xFFC8;
constexpr uint32_t MARKER_DAC = 0xFFCC;
constexpr uint32_t MARKER_SOS = 0xFFDA;
constexpr uint32_t MARKER_DQT = 0xFFDB;
constexpr uint32_t MARKER_DRI = 0xFFDD;
constexpr uint32_t MARKER_APP0 = 0xFFE0;
constexpr uint32_t MARKER_APP15 = 0xFFEF;
constexpr uint32_t MARKER_COM = 0xFFFE;

inline uint32_t read_be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// SOF1..SOF15 (extended, progressive, lossless, hierarchical, arithmetic): not decoded.
inline bool is_other_sof(uint32_t m) {
    return m > MARKER_SOF0 && m <= 0xFFCF && m != MARKER_DHT && m != MARKER_JPG && m != MARKER_DAC;
}

inline bool is_sampling_factor(int f) { return f == 1 || f == 2 || f == 4; }

// The end of the segment whose length field is at pos, or 0 when the length is
// malformed or the segment runs past the data.
size_t segment_end(const JpegStream* s, size_t pos) {
    if (pos + 2 > s->size) return 0;
    const uint32_t length = read_be16(s->data + pos);
    if (length < 2 || pos + length > s->size) return 0;
    return pos + length;
}

int parse_sof0(JpegDecoder* d, const JpegStream* s, size_t* pos) {
    const size_t end = segment_end(s, *pos);
    if (end == 0 || *pos + 8 > end) return 0;
    const uint8_t* p = s->data + *pos;
    const int nf = p[7];
    if (nf < 1 || nf > JPEG_MAX_COMPONENTS || *pos + 8 + 3 * static_cast<size_t>(nf) > end) return 0;
    d->height = static_cast<uint16_t>(read_be16(p + 3));
    d->width = static_cast<uint16_t>(read_be16(p + 5));
    if (d->height == 0 || d->width == 0) return 0;  // a height given later by DNL is not supported
    d->component_count = nf;
    for (int i = 0; i < nf; ++i) {
        const uint8_t* e = p + 8 + 3 * i;
        const int h = e[1] >> 4, v = e[1] & 15;
        if (!is_sampling_factor(h) || !is_sampling_factor(v) || e[2] >= JPEG_MAX_TABLES) return 0;
        for (int j = 0; j < i; ++j) {
            if (d->components[j][0] == e[0]) return 0;  // two components with one id
        }
        d->components[i][0] = e[0];
        d->components[i][1] = static_cast<uint8_t>(h);
        d->components[i][2] = static_cast<uint8_t>(v);
        d->components[i][3] = e[2];
    }
    d->frame_seen = 1;
    *pos += 8 + 3 * static_cast<size_t>(nf);
    return 1;
}

int parse_dht(JpegDecoder* d, const JpegStream* s, size_t* pos) {
    const size_t end = segment_end(s, *pos);
    if (end == 0) return 0;
    size_t p = *pos + 2;
    while (p < end) {
        if (p + 17 > end) return 0;
        const uint8_t class_id = s->data[p];
        const int id = class_id & 15;
        if (id >= JPEG_MAX_TABLES) return 0;
        size_t total = 0;
        for (int l = 0; l < 16; ++l) total += s->data[p + 1 + l];
        if (total > 256 || p + 17 + total > end) return 0;
        if ((class_id >> 4) == 0) {
            d->dc_tables[id] = s->data + p + 1;
        } else {
            d->ac_tables[id] = s->data + p + 1;
        }
        p += 17 + total;
    }
    *pos = end;
    return 1;
}

int parse_dqt(JpegDecoder* d, const JpegStream* s, size_t* pos) {
    const size_t end = segment_end(s, *pos);
    if (end == 0) return 0;
    size_t p = *pos + 2;
    while (p < end) {
        if (p + 65 > end) return 0;
        const uint8_t precision_id = s->data[p];
        const int id = precision_id & 15;
        if ((precision_id >> 4) != 0 || id >= JPEG_MAX_TABLES) return 0;  // 16-bit tables are not supported
        // The inverse DCT's input scaling is folded in: q(k) x AAN_SCALE at the
        // coefficient's natural position, 8.8 fixed point.
        for (int k = 0; k < 64; ++k) {
            d->dequant[id][k] = ((static_cast<int32_t>(s->data[p + 1 + k]) * 256) * AAN_SCALE[ZIGZAG[k]]) >> 8;
        }
        d->quant_defined = static_cast<uint8_t>(d->quant_defined | 1 << id);
        p += 65;
    }
    *pos = end;
    return 1;
}

int parse_sos(JpegDecoder* d, JpegStream* s, size_t pos) {
    const size_t end = segment_end(s, pos);
    if (end == 0 || pos + 3 > end || !d->frame_seen) return 0;
    const uint8_t* p = s->data + pos;
    const int ns = p[2];
    if (ns < 1 || ns > JPEG_MAX_COMPONENTS || pos + 6 + 2 * static_cast<size_t>(ns) > end) return 0;
    d->scan_count = ns;
    for (int i = 0; i < ns; ++i) {
        const uint8_t* e = p + 3 + 2 * i;
        const int dc = e[1] >> 4, ac = e[1] & 15;
        if (dc >= JPEG_MAX_TABLES || ac >= JPEG_MAX_TABLES) return 0;
        d->scan[i][0] = e[0];
        d->scan[i][1] = static_cast<uint8_t>(dc);
        d->scan[i][2] = static_cast<uint8_t>(ac);
    }
    // Ss, Se, Ah and Al are read past: a baseline scan always covers 0..63.
    s->pos = pos + 6 + 2 * static_cast<size_t>(ns);
    return 1;
}

// ---------------------------------------------------------------------------
// Entropy decoding
// ---------------------------------------------------------------------------
// The reservoir in local variables for the hot loops; written back per block.
struct BitReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    uint64_t bits;
    uint32_t count;
};

// Fill to at least 57 valid bits. A 0xFF byte is followed by a stuffed zero
// (or a marker's second byte), which is stepped over unexamined. Past the end
// of the data the reservoir is fed zeros; the scan loop notices when it used them.
inline void fill(BitReader& r) {
    if (r.pos + 16 <= r.size) {
        // At most eight bytes, each advancing at most two: no bound check needed.
        while (r.count <= 56) {
            const uint32_t b = r.data[r.pos];
            r.pos += b == 0xFF ? 2 : 1;
            r.bits = r.bits << 8 | b;
            r.count += 8;
        }
        return;
    }
    while (r.count <= 56) {
        const uint32_t b = r.pos < r.size ? r.data[r.pos] : 0;
        r.pos += b == 0xFF ? 2 : 1;
        r.bits = r.bits << 8 | b;
        r.count += 8;
    }
}

// A code and its magnitude bits take at most 16 + 15 bits: with 32 valid bits
// in the reservoir one coefficient needs no further check.
constexpr uint32_t BITS_PER_COEFFICIENT = 32;

// One Huffman symbol, or -1 when the bits begin no code of the table. Needs 16 valid bits.
inline int decode_symbol(const HuffTable* t, BitReader& r) {
    const uint32_t index = static_cast<uint32_t>(r.bits >> (r.count - 8)) & 0xFF;
    const uint32_t length = t->lookahead_length[index];
    if (length != 0) {
        r.count -= length;
        return t->lookahead_symbol[index];
    }
    r.count -= 8;
    int32_t code = static_cast<int32_t>(index);
    for (int l = 9; l <= 16; ++l) {
        r.count -= 1;
        code = code << 1 | static_cast<int32_t>((r.bits >> r.count) & 1);
        if (code <= t->max_code[l - 1]) {
            const int32_t k = code + t->value_offset[l - 1];
            return k >= 0 && k < t->symbol_count ? t->symbols[k] : -1;
        }
    }
    return -1;  // longer than 16 bits
}

// The next s bits (1..15) as a signed magnitude.
inline uint32_t receive_extend(BitReader& r, int s) {
    r.count -= static_cast<uint32_t>(s);
    const uint32_t v = static_cast<uint32_t>(r.bits >> r.count) & ((1u << s) - 1);
    return v < (1u << (s - 1)) ? v + 1 - (1u << s) : v;
}

// AC codes with their magnitude bits decoded together from the next 9 bits:
// entry = value << 16 | run << 8 | bits used, 0 when the code and its
// magnitude do not fit (longer codes, end of block, runs of sixteen zeros).
constexpr int FAST_BITS = 9;
struct FastAc {
    int32_t entry[1 << FAST_BITS];
};

void build_fast_ac(const HuffTable* t, FastAc* fast) {
    for (uint32_t i = 0; i < (1u << FAST_BITS); ++i) {
        fast->entry[i] = 0;
        const int length = t->lookahead_length[i >> (FAST_BITS - 8)];
        if (length == 0) continue;
        const int symbol = t->lookahead_symbol[i >> (FAST_BITS - 8)];
        const int run = symbol >> 4, size = symbol & 15;
        if (size == 0 || length + size > FAST_BITS) continue;
        int32_t v = static_cast<int32_t>(i >> (FAST_BITS - length - size)) & ((1 << size) - 1);
        if (v < (1 << (size - 1))) v += 1 - (1 << size);
        fast->entry[i] = static_cast<int32_t>(static_cast<uint32_t>(v) << 16) | run << 8 | (length + size);
    }
}

// Coefficients are computed in wrapping 32-bit arithmetic so that a corrupt
// file cannot overflow; on valid data the results are the plain products.
// The block must be all zero on entry. With a FastAc table short codes take
// one lookup together with their magnitude.
inline int decode_block(int32_t* predictor, int32_t* block, const int32_t* dequant, const HuffTable* dc,
                        const HuffTable* ac, const FastAc* fast, BitReader& r, const uint8_t* zigzag) {
    if (r.count < BITS_PER_COEFFICIENT) fill(r);
    const int s = decode_symbol(dc, r);
    if (s < 0 || s > 15) return 0;
    const uint32_t dc_value = static_cast<uint32_t>(*predictor) + (s != 0 ? receive_extend(r, s) : 0);
    *predictor = static_cast<int32_t>(dc_value);
    block[zigzag[0]] = static_cast<int32_t>(dc_value * static_cast<uint32_t>(dequant[0]));
    int last = 0;
    for (int k = 1; k < 64;) {
        if (r.count < BITS_PER_COEFFICIENT) fill(r);
        if (fast != nullptr) {
            const int32_t e = fast->entry[static_cast<uint32_t>(r.bits >> (r.count - FAST_BITS)) & ((1 << FAST_BITS) - 1)];
            if (e != 0) {
                r.count -= static_cast<uint32_t>(e & 0xFF);
                k += (e >> 8) & 0xFF;
                if (k > 63) return 0;
                block[zigzag[k]] = static_cast<int32_t>(static_cast<uint32_t>(e >> 16) * static_cast<uint32_t>(dequant[k]));
                last = k;
                ++k;
                continue;
            }
        }
        const int symbol = decode_symbol(ac, r);
        if (symbol < 0) return 0;
        const int run = symbol >> 4, size = symbol & 15;
        if (size != 0) {
            k += run;
            if (k > 63) return 0;
            const uint32_t v = receive_extend(r, size);
            block[zigzag[k]] = static_cast<int32_t>(v * static_cast<uint32_t>(dequant[k]));
            last = k;
            ++k;
        } else if (run == 15) {
            k += 16;  // sixteen zeros
        } else {
            break;  // end of block
        }
    }
    return last + 1;
}

// Hand back the whole bytes still held: each is one byte back, or two when it
// followed a 0xFF (the byte passed over was a stuffed zero). Empties the reservoir.
void give_back(BitReader& r) {
    for (uint32_t n = r.count >> 3; n > 0; --n) {
        const size_t p = r.pos;
        const bool after_ff = p >= 2 && p - 2 < r.size && r.data[p - 2] == 0xFF;
        r.pos = after_ff ? p - 2 : (p >= 1 ? p - 1 : 0);
    }
    r.bits = 0;
    r.count = 0;
}

// Bytes consumed past the end of the data: the picture was cut short.
inline bool ran_out(const BitReader& r) { return r.pos - (r.count >> 3) > r.size; }

// Where one scan position's blocks come from and go to.
struct ScanPart {
    int h, v;
    const int32_t* dequant;
    const HuffTable* dc;
    const HuffTable* ac;
    const FastAc* fast;
    int area;  // byte offset of its sample area, -1 = decoded and discarded
};

// Frame geometry shared by the scan and the layer loader's size check.
struct Geometry {
    int hmax, vmax;
    int blocks;  // per MCU
    int h[JPEG_MAX_COMPONENTS], v[JPEG_MAX_COMPONENTS];
};

// Sampling of each frame component. A single-component scan is not
// interleaved: its MCU is one block whatever its sampling factors say.
// A frame of more than IMAGE_MAX_PIXELS is refused here, before any decoding.
int frame_geometry(const JpegDecoder* d, Geometry* g) {
    if (!d->frame_seen || d->component_count < 1 || d->component_count > JPEG_MAX_COMPONENTS) return 0;
    if (uint64_t{d->width} * d->height > IMAGE_MAX_PIXELS) {
        load_failure_set(LOAD_TOO_LARGE);
        return 0;
    }
    g->hmax = g->vmax = 1;
    g->blocks = 0;
    for (int i = 0; i < d->component_count; ++i) {
        if (!is_sampling_factor(d->components[i][1]) || !is_sampling_factor(d->components[i][2]) ||
            d->components[i][3] >= JPEG_MAX_TABLES) {
            return 0;
        }
        g->h[i] = d->component_count == 1 ? 1 : d->components[i][1];
        g->v[i] = d->component_count == 1 ? 1 : d->components[i][2];
        if (g->h[i] > g->hmax) g->hmax = g->h[i];
        if (g->v[i] > g->vmax) g->vmax = g->v[i];
        g->blocks += g->h[i] * g->v[i];
    }
    return g->blocks <= JPEG_MAX_MCU_BLOCKS;
}

inline int ratio_shift(int max) { return max == 1 ? 8 : max == 2 ? 7 : max == 4 ? 6 : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Headers
// ---------------------------------------------------------------------------
int jpeg_parse_headers(JpegDecoder* decoder, JpegStream* stream) {
    decoder->restart_interval = 0;
    const uint8_t* data = stream->data;
    const size_t size = stream->size;
    // The start-of-image marker is not examined: it only names the reason of a refusal.
    const bool soi = data != nullptr && size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    const auto refuse = [soi](const char* reason) {
        load_failure_set(soi ? reason : LOAD_NOT_A_JPEG);
        return 0;
    };
    size_t pos = 2;  // past SOI, not examined
    for (;;) {
        if (data == nullptr || pos + 2 > size) return refuse(LOAD_TRUNCATED);  // no SOS
        const uint32_t m = read_be16(data + pos);
        pos += 2;
        if (m < MARKER_SOF0 || m > MARKER_COM) continue;
        if (m == MARKER_SOF0) {
            if (!parse_sof0(decoder, stream, &pos)) return refuse(LOAD_BROKEN);
        } else if (is_other_sof(m)) {
            return refuse(LOAD_UNSUPPORTED);
        } else if (m == MARKER_DHT) {
            if (!parse_dht(decoder, stream, &pos)) return refuse(LOAD_BROKEN);
        } else if (m == MARKER_DQT) {
            if (!parse_dqt(decoder, stream, &pos)) return refuse(LOAD_BROKEN);
        } else if (m == MARKER_DRI) {
            if (pos + 4 > size) return refuse(LOAD_TRUNCATED);
            decoder->restart_interval = static_cast<int32_t>(read_be16(data + pos + 2));
            pos += 4;
        } else if ((m >= MARKER_APP0 && m <= MARKER_APP15) || m == MARKER_COM) {
            pos = segment_end(stream, pos);
            if (pos == 0) return refuse(LOAD_TRUNCATED);
        } else if (m == MARKER_SOS) {
            return parse_sos(decoder, stream, pos) ? 1 : refuse(LOAD_BROKEN);
        }
        // Any other marker carries no length we use: its contents are walked
        // two bytes at a time like everything else.
    }
}

// ---------------------------------------------------------------------------
// Huffman tables
// ---------------------------------------------------------------------------
int jpeg_build_huffman(HuffTable* table, const uint8_t** location) {
    const uint8_t* counts = *location;
    table->symbols = counts + 16;
    std::memset(table->lookahead_length, 0, sizeof table->lookahead_length);
    std::memset(table->lookahead_symbol, 0, sizeof table->lookahead_symbol);
    // Canonical codes: consecutive within a length, shifted left when the length grows.
    int32_t code = 0;
    int32_t index = 0;
    for (int l = 1; l <= 16; ++l) {
        const int32_t n = counts[l - 1];
        if (n == 0) {
            table->max_code[l - 1] = -1;
            table->value_offset[l - 1] = 0;
        } else {
            if (code + n > (1 << l)) return 0;  // more codes than the length can hold
            table->value_offset[l - 1] = index - code;
            if (l <= 8) {
                for (int32_t i = 0; i < n; ++i) {
                    const int first = (code + i) << (8 - l);
                    const int span = 1 << (8 - l);
                    std::memset(table->lookahead_length + first, l, static_cast<size_t>(span));
                    std::memset(table->lookahead_symbol + first, table->symbols[index + i], static_cast<size_t>(span));
                }
            }
            code += n;
            index += n;
            table->max_code[l - 1] = code - 1;
        }
        code <<= 1;
    }
    table->symbol_count = static_cast<uint16_t>(index);
    *location = table->symbols + index;
    return 1;
}

// ---------------------------------------------------------------------------
// Blocks and the scan
// ---------------------------------------------------------------------------
int jpeg_decode_block(int32_t* predictor, int32_t block[64], const int32_t* dequant, const HuffTable* dc,
                      const HuffTable* ac, JpegStream* stream, const uint8_t* zigzag) {
    std::memset(block, 0, 64 * sizeof(int32_t));
    if (stream->count > 64) return 0;  // not a reservoir this decoder left
    BitReader r{stream->data, stream->size, stream->pos, stream->bits, stream->count};
    const int result = decode_block(predictor, block, dequant, dc, ac, nullptr, r, zigzag);
    stream->pos = r.pos;
    stream->bits = r.bits;
    stream->count = r.count;
    return result;
}

namespace {

// Everything the MCU loop reads, prepared once per scan. The parts point into
// the tables beside them, so a ScanSetup is filled in place and never copied.
struct ScanSetup {
    Geometry g;
    HuffTable dc_tables[2], ac_tables[2];  // the tables the scan uses, at most two of each class
    int dc_ids[2], ac_ids[2];              // their table ids, -1 = slot free
    FastAc fast_ac[2];
    ScanPart parts[JPEG_MAX_COMPONENTS];
    int scan_count;
    int area_start[3];     // byte offsets of the Y, Cb and Cr sample areas
    int32_t ratio[3][2];   // Y, Cb, Cr: horizontal and vertical ratio to the MCU, 8.8 fixed point
    int is_420;
    int mcu_width, mcu_height;
};

// The built table for table id `id` of one class, building it in a free slot
// the first time; null when it was never defined or would be a third one.
const HuffTable* table_for(const uint8_t* const* locations, HuffTable* tables, int* ids, int id) {
    for (int s = 0; s < 2; ++s) {
        if (ids[s] == id) return &tables[s];
    }
    if (locations[id] == nullptr) return nullptr;  // never defined
    for (int s = 0; s < 2; ++s) {
        if (ids[s] == -1) {
            const uint8_t* location = locations[id];
            if (!jpeg_build_huffman(&tables[s], &location)) return nullptr;
            ids[s] = id;
            return &tables[s];
        }
    }
    return nullptr;  // a third distinct table
}

// Match the scan's entries to the frame's components (frame_of_scan) and note
// the sampling of Y, Cb and Cr; absent chroma stays one zero block (grey).
int match_components(const JpegDecoder* decoder, const Geometry& g, int frame_of_scan[JPEG_MAX_COMPONENTS],
                     int sampling[3][2]) {
    for (int f = 0; f < decoder->component_count; ++f) {
        int found = -1;
        for (int i = 0; i < decoder->scan_count && found < 0; ++i) {
            if (decoder->scan[i][0] == decoder->components[f][0]) found = i;
        }
        // The scan must hold every frame component, each once.
        if (found < 0 || frame_of_scan[found] >= 0) return 0;
        frame_of_scan[found] = f;
        const int id = decoder->components[f][0];
        if (id >= 1 && id <= 3) {
            sampling[id - 1][0] = g.h[f];
            sampling[id - 1][1] = g.v[f];
        }
    }
    return 1;
}

// Scan set-up: geometry, sample areas, tables and colour ratios; 0 when the
// scan cannot be decoded.
int scan_setup(const JpegDecoder* decoder, ScanSetup* s) {
    Geometry& g = s->g;
    if (!frame_geometry(decoder, &g) || decoder->scan_count != decoder->component_count) return 0;
    s->scan_count = decoder->scan_count;
    int sampling[3][2] = {{0, 0}, {1, 1}, {1, 1}};
    int frame_of_scan[JPEG_MAX_COMPONENTS] = {-1, -1, -1, -1};
    if (!match_components(decoder, g, frame_of_scan, sampling)) return 0;
    s->area_start[0] = 0;
    s->area_start[1] = sampling[0][0] * sampling[0][1] * 64;
    s->area_start[2] = (sampling[0][0] * sampling[0][1] + sampling[1][0] * sampling[1][1]) * 64;
    if (s->area_start[2] + sampling[2][0] * sampling[2][1] * 64 > JPEG_SAMPLE_AREA_BLOCKS * 64) return 0;

    for (int t = 0; t < 2; ++t) s->dc_ids[t] = s->ac_ids[t] = -1;
    for (int i = 0; i < decoder->scan_count; ++i) {
        if (decoder->scan[i][1] >= JPEG_MAX_TABLES || decoder->scan[i][2] >= JPEG_MAX_TABLES) return 0;
        const int f = frame_of_scan[i];
        const int q = decoder->components[f][3];
        if ((decoder->quant_defined >> q & 1) == 0) return 0;
        ScanPart& part = s->parts[i];
        part.h = g.h[f];
        part.v = g.v[f];
        part.dequant = decoder->dequant[q];
        part.dc = table_for(decoder->dc_tables, s->dc_tables, s->dc_ids, decoder->scan[i][1]);
        part.ac = table_for(decoder->ac_tables, s->ac_tables, s->ac_ids, decoder->scan[i][2]);
        if (part.dc == nullptr || part.ac == nullptr) return 0;
        const int id = decoder->components[f][0];
        part.area = id >= 1 && id <= 3 ? s->area_start[id - 1] : -1;
    }

    const int sh_h = ratio_shift(g.hmax), sh_v = ratio_shift(g.vmax);
    for (int c = 0; c < 3; ++c) {
        s->ratio[c][0] = sampling[c][0] << sh_h;
        s->ratio[c][1] = sampling[c][1] << sh_v;
    }
    s->is_420 = s->ratio[0][0] == 256 && s->ratio[0][1] == 256 && s->ratio[1][0] == 128 && s->ratio[1][1] == 128 &&
                s->ratio[2][0] == 128 && s->ratio[2][1] == 128;
    for (int t = 0; t < 2; ++t) {
        if (s->ac_ids[t] >= 0) build_fast_ac(&s->ac_tables[t], &s->fast_ac[t]);
    }
    for (int i = 0; i < decoder->scan_count; ++i) {
        s->parts[i].fast = &s->fast_ac[s->parts[i].ac == &s->ac_tables[0] ? 0 : 1];
    }
    s->mcu_width = g.hmax * 8;
    s->mcu_height = g.vmax * 8;
    return 1;
}

// One MCU: decode its blocks and transform them into the sample areas; 0 on
// corrupt data. The block is zero on entry and left zero.
inline int decode_mcu(const ScanSetup& s, int32_t* predictors, int32_t* block, int8_t* samples, BitReader& r) {
    for (int i = 0; i < s.scan_count; ++i) {
        const ScanPart& part = s.parts[i];
        const int stride = part.h * 8;
        for (int by = 0; by < part.v; ++by) {
            for (int bx = 0; bx < part.h; ++bx) {
                const int n = decode_block(&predictors[i], block, part.dequant, part.dc, part.ac, part.fast, r, ZIGZAG);
                if (n == 0) return 0;
                if (part.area < 0) {
                    std::memset(block, 0, 64 * sizeof(int32_t));
                    continue;
                }
                int8_t* dest = samples + part.area + by * 8 * stride + bx * 8;
                if (n == 1) {
                    // Only a DC term: 64 equal samples, as the transform gives.
                    const int8_t value = static_cast<int8_t>(block[0] >> 12);
                    block[0] = 0;
                    for (int row = 0; row < 8; ++row) std::memset(dest + row * stride, value, 8);
                } else {
                    jpeg_idct(block, dest, stride);  // leaves the block zero
                }
            }
        }
    }
    return 1;
}

// What the restart step found after the reservoir was handed back.
enum class Restart { NEXT, END_OF_IMAGE, FAILED };

// The restart step: hand back the reservoir, then either stop at an end of
// image (r.pos left on it) or step over the RSTn marker and reset the predictors.
inline Restart restart_step(BitReader& r, int32_t* predictors) {
    give_back(r);
    if (r.pos + 2 > r.size) return Restart::FAILED;
    if (r.data[r.pos] == 0xFF && r.data[r.pos + 1] == 0xD9) return Restart::END_OF_IMAGE;
    for (int c = 0; c < JPEG_MAX_COMPONENTS; ++c) predictors[c] = 0;
    r.pos += 2;  // the RSTn marker, not examined
    return Restart::NEXT;
}

// The scan, also telling how many MCU rows it began: fewer than the frame has when an
// end of image at a restart point stopped it early.
int decode_scan(const JpegDecoder* decoder, JpegStream* stream, uint16_t* out, int32_t out_width,
                int32_t out_height, int32_t* rows_begun) {
    ScanSetup s;
    if (!scan_setup(decoder, &s)) return 0;
    if (out == nullptr) out_width = out_height = 0;

    alignas(16) int8_t samples[JPEG_SAMPLE_AREA_BLOCKS * 64];
    std::memset(samples + s.area_start[1], 0, 64);
    std::memset(samples + s.area_start[2], 0, 64);
    const uint8_t* clamp5 = JPEG_CLAMP5.data() + JPEG_CLAMP5_ZERO;
    const uint8_t* clamp6 = JPEG_CLAMP6.data() + JPEG_CLAMP6_ZERO;
    int32_t predictors[JPEG_MAX_COMPONENTS] = {0, 0, 0, 0};
    alignas(32) int32_t block[64] = {};  // kept zero between blocks: each use clears what it set
    int32_t restarts_left = decoder->restart_interval;
    BitReader r{stream->data, stream->size, stream->pos, 0, 0};
    const int mcu_width = s.mcu_width, mcu_height = s.mcu_height;
    // The part of the output the picture covers; the rest is left as it was.
    const int32_t draw_width = std::min<int32_t>(out_width, decoder->width);
    const int32_t draw_height = std::min<int32_t>(out_height, decoder->height);
    int result = 1;
    for (int y = 0; y < decoder->height && result; y += mcu_height) {
        for (int x = 0; x < decoder->width; x += mcu_width) {
            if (!decode_mcu(s, predictors, block, samples, r) || ran_out(r)) {
                if (ran_out(r)) load_failure_set(LOAD_TRUNCATED);
                result = 0;
                break;
            }
            // An MCU that the picture's or the output's right or bottom edge cuts is drawn as far as both reach.
            if (x < draw_width && y < draw_height) {
                const int columns = std::min(mcu_width, draw_width - x), rows = std::min(mcu_height, draw_height - y);
                jpeg_colour_convert(samples + s.area_start[0], samples + s.area_start[1], samples + s.area_start[2],
                                    s.ratio[0][0], s.ratio[0][1], s.ratio[1][0], s.ratio[1][1], s.ratio[2][0],
                                    s.ratio[2][1], mcu_width, mcu_height, columns, rows, s.is_420,
                                    out + static_cast<ptrdiff_t>(y) * out_width + x, out_width, clamp5, clamp6);
            }
            if (restarts_left != 0 && --restarts_left == 0) {
                restarts_left = decoder->restart_interval;
                const Restart step = restart_step(r, predictors);
                if (step == Restart::FAILED) {
                    result = 0;
                    break;
                }
                if (step == Restart::END_OF_IMAGE) {
                    stream->pos = r.pos + 2;  // the file ends early: what is drawn stays
                    *rows_begun = y / mcu_height + 1;
                    return 1;
                }
            }
        }
    }
    give_back(r);
    r.pos += 2;  // past EOI
    stream->pos = r.pos;
    stream->bits = 0;
    stream->count = 0;
    *rows_begun = (decoder->height + mcu_height - 1) / mcu_height;
    if (result && r.pos > r.size) load_failure_set(LOAD_TRUNCATED);  // no room for the end of image
    return result && r.pos <= r.size;
}

}  // namespace

int jpeg_decode_scan(const JpegDecoder* decoder, JpegStream* stream, uint16_t* out, int32_t out_width,
                     int32_t out_height) {
    int32_t rows_begun = 0;
    return decode_scan(decoder, stream, out, out_width, out_height, &rows_begun);
}

namespace {

// A scan that failed after the headers were read: broken, unless an earlier step said more.
int scan_refused() {
    if (*load_failure_reason() == '\0') load_failure_set(LOAD_BROKEN);
    return 0;
}

}  // namespace

int jpeg_decode(const uint8_t* data, uint32_t size, uint16_t* out, int32_t out_width, int32_t out_height) {
    load_failure_clear();
    JpegDecoder decoder{};
    JpegStream stream{data, size, 0, 0, 0};
    if (!jpeg_parse_headers(&decoder, &stream)) return 0;
    return jpeg_decode_scan(&decoder, &stream, out, out_width, out_height) ? 1 : scan_refused();
}

// ---------------------------------------------------------------------------
// The whole picture, for the layer loader
// ---------------------------------------------------------------------------
uint16_t* jpeg_decode_whole(const uint8_t* data, uint32_t size, int16_t* out_width, int16_t* out_height) {
    load_failure_clear();
    JpegDecoder decoder{};
    JpegStream stream{data, size, 0, 0, 0};
    if (!jpeg_parse_headers(&decoder, &stream)) return nullptr;
    const int width = decoder.width, height = decoder.height;
    if (width > static_cast<int>(IMAGE_MAX_SIDE) || height > static_cast<int>(IMAGE_MAX_SIDE)) {
        load_failure_set(LOAD_TOO_LARGE);
        return nullptr;
    }
    // Every block takes at least two bits (a DC and an end-of-block code), so
    // data too short for the picture is refused before its pixels are allocated.
    Geometry g;
    if (!frame_geometry(&decoder, &g)) {
        scan_refused();
        return nullptr;
    }
    const int32_t mcu_rows = (height + g.vmax * 8 - 1) / (g.vmax * 8);
    const uint64_t mcus = static_cast<uint64_t>((width + g.hmax * 8 - 1) / (g.hmax * 8)) *
                          static_cast<uint64_t>(mcu_rows);
    if ((static_cast<uint64_t>(size) - stream.pos) * 4 < mcus * static_cast<uint64_t>(g.blocks)) {
        load_failure_set(LOAD_TRUNCATED);
        return nullptr;
    }
    // Cleared, so the MCUs a scan ended early at a restart point never reached
    // (within its last row; earlier ends are refused below) come out black.
    auto* pixels = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 2));
    if (pixels == nullptr) {
        load_failure_set(LOAD_NO_MEMORY);
        return nullptr;
    }
    // A scan cut short by an end of image before its last MCU row would pass a
    // mostly empty picture as a whole one: refused.
    int32_t rows_begun = 0;
    const int scanned = decode_scan(&decoder, &stream, pixels, width, height, &rows_begun);
    if (!scanned || rows_begun < mcu_rows) {
        if (scanned) load_failure_set(LOAD_TRUNCATED);  // an end of image before the last MCU row
        scan_refused();
        std::free(pixels);
        return nullptr;
    }
    *out_width = static_cast<int16_t>(width);
    *out_height = static_cast<int16_t>(height);
    return pixels;
}

}  // namespace handheld
