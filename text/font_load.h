// font_load.h: font slots filled from font sheets: GIF and PNG files held in
// memory, or a GIF, PNG or JPEG file read by path.
//
// A font sheet is a picture of FONT_SHEET_COLUMNS x FONT_SHEET_ROWS glyph
// cells (text/font.h). These loaders decode it with the picture decoders
// (image/gif.h, image/png.h) and cut it into the slot with
// font_from_sheet_keyed (GIF, and PNG without alpha: transparent where the
// sheet holds COLOUR_KEY) or font_from_sheet_alpha (PNG with alpha: its
// alpha as the glyphs' opacity).
//
// Bounds: every read is bounded by the byte count given with the data; the
// decoders' pixel limit is checked before anything is allocated. Slots
// 0..4 hold the built-in fonts and are refused, as are slots past the table.
//
// Failures: null, the slot as it was, for a file the decoder refuses, a
// refused slot or a block that cannot be had; load_failure_reason
// (base/load_failure.h) says why. The decoded sheet is released before the
// call returns; the slot owns the font it made. The file stays the caller's.
#pragma once

#include <cstdint>

namespace handheld {

struct Font;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Decode a GIF font sheet into font slot `slot`; null on failure.
Font* font_load_gif(uint8_t slot, const uint8_t* data, uint32_t size);
// Decode a PNG font sheet into font slot `slot` (its alpha plane as the glyphs' opacity); null on failure.
Font* font_load_png(uint8_t slot, const uint8_t* data, int32_t size);
// Fill font slot `slot` from the font sheet file at path: a GIF, PNG or JPEG told by its first
// bytes and read as picture_file_read reads it (image/picture_file.h); a GIF or PNG is cut as
// font_load_gif and font_load_png cut it, a JPEG as a colour-keyed sheet. Null on failure.
Font* font_load(uint8_t slot, const char* path);

}  // namespace handheld
