// tilemap.h: tile-map layers, grids of small 8-bit tiles.
//
// A tile-map layer (LAYER_TILEMAP) shows a grid of 32-bit cells, each naming
// a tile, a palette and a mirroring, so a screen of repeated pictures costs
// one word per cell. Make one with layer_create_from_desc from a LayerDesc of
// kind LAYER_TILEMAP, the tile set, the cells and the first palette; store
// further palettes into the layer's tile_palettes yourself. Move the map by
// changing the layer's x and y.
//
// Tile set: tile n starts at byte n x (tile_width x tile_height + 1): one
// header byte (TILE_OPAQUE: no transparent pixels; anything else: index 0 is
// transparent) and then the pixels, row-major palette indices.
//
// Cells, row-major with a stride of width / tile_width:
//   bits 0-11   tile number
//   bits 0-23   all zero: an empty cell, nothing drawn (12-23 mean nothing else,
//               so tile 0 shows only when one of them is set)
//   bit 25      mirror left-right; bit 26 mirror top-bottom
//   bits 27-30  palette, an index into tile_palettes
//   bits 24, 31 not read
//
// A tile set from a picture: tileset_from_image cuts an IMAGE_INDEXED picture
// (a GIF strip, say: image_from_gif or image_load) into tiles in reading
// order, left to right and then top to bottom, so a strip of frames stacked
// top to bottom gives one tile per frame; columns and rows that do not fill a
// whole tile are left out. Each tile gets its header byte (TILE_OPAQUE when
// it holds no index 0). The set is a new std::malloc block of the caller's,
// to be kept while a layer shows it and freed with std::free; the picture's
// palette serves as the layer's palette. Refused (null, *tile_count 0): a
// null or non-indexed picture, a tile size outside 1..255, a picture smaller
// than one tile, more than CELL_TILE_MASK + 1 tiles, or no memory.
//
// Contract: the caller keeps tile numbers inside the tile set and palette
// numbers naming set palettes; these are not checked, so that drawing a cell
// stays one read and one blit. A tile size of 0 draws nothing. Each tile is
// clipped by the blitter against the layer's clip rectangle, so nothing is
// written outside the screen.
#pragma once

#include <cstdint>

#include <handheld/image/image.h>
#include <handheld/render/layer.h>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Draw tile-map layer `index` (called by layer_render, which has set the
// layer's clip as current_clip).
void tilemap_render(int index);
// Cut an IMAGE_INDEXED picture into a tile set of tile_width x tile_height tiles in reading order;
// the set (std::malloc, the caller's) and its tile count in *tile_count, or null and 0.
uint8_t* tileset_from_image(const Image* picture, int32_t tile_width, int32_t tile_height, uint32_t* tile_count);

// ---------------------------------------------------------------------------
// Records and constants
// ---------------------------------------------------------------------------
constexpr uint8_t TILE_OPAQUE = 1;  // tile header: no transparent pixels

constexpr uint32_t CELL_TILE_MASK = 0x00000FFF;
constexpr uint32_t CELL_CONTENT_MASK = 0x00FFFFFF;  // all zero: empty cell
constexpr uint32_t CELL_MIRROR_X = 1u << 25;
constexpr uint32_t CELL_MIRROR_Y = 1u << 26;
constexpr int CELL_PALETTE_SHIFT = 27;
constexpr uint32_t CELL_PALETTE_MASK = 15;

// A ready-made tile map as constant data. The counts are informative; set-up
// does not read them.
struct TileMapAsset {
    const uint32_t* cells;
    uint32_t cell_count;
    const uint8_t* tiles;
    uint32_t tile_bytes;
    const uint16_t* palette;
    const LayerDesc* desc;
};

}  // namespace handheld
