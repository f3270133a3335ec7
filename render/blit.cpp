// blit.cpp: blend565, clip_compute and the plain blitters.
// (Placeholder bodies until the blitters land.)
#include "render/blit.h"

uint8_t current_clip;
int16_t current_sprite = -1;
ClipWindow clip_window;
const uint8_t* blit_alpha_plane;

uint16_t blend565(uint16_t d, uint16_t s, uint32_t a) {
    uint32_t D = (d | static_cast<uint32_t>(d) << 16) & 0x07E0F81Fu;
    uint32_t S = (s | static_cast<uint32_t>(s) << 16) & 0x07E0F81Fu;
    uint32_t R = (D + (((S - D) * a) >> 5)) & 0x07E0F81Fu;
    return static_cast<uint16_t>(R | R >> 16);
}

void clip_compute(int32_t, int32_t, int32_t, int32_t) { clip_window = {0, 0, 0, 0}; }
void blit_rgb565(const uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void blit_rgb565_keyed(const uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t) {}
void blit_rgb565_spans(const uint16_t*, const uint8_t*, const uint16_t*, int32_t, int32_t, int32_t, int32_t,
                       int32_t) {}
void blit_rgb565_alpha(const uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void blit_rgb565_alpha_flip(const uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t) {}
void blit_rgb565_alpha_spans(const uint16_t*, const uint8_t*, const uint16_t*, int32_t, int32_t, int32_t, int32_t,
                             int32_t) {}
void blit_indexed(const uint8_t*, const uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void blit_indexed_keyed(const uint8_t*, const uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t,
                        uint8_t) {}
void blit_indexed_spans(const uint8_t*, const uint16_t*, const uint8_t*, const uint16_t*, int32_t, int32_t, int32_t,
                        int32_t, int32_t) {}
void blit_glyph_mask(const uint16_t*, uint16_t, int32_t, int32_t, int32_t, int32_t, uint8_t) {}
void blit_glyph_keyed(const uint16_t*, uint16_t, int32_t, int32_t, int32_t, int32_t, uint8_t) {}
void blit_glyph_alpha(const uint16_t*, uint16_t, int32_t, int32_t, int32_t, int32_t, uint8_t) {}
