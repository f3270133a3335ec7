// tilemap.cpp: drawing tile-map layers cell by cell through the 8-bit blitters.
#include <handheld/render/tilemap.h>

#include <algorithm>
#include <cstdlib>

#include <handheld/base/screen.h>
#include <handheld/render/blit.h>

namespace handheld {

namespace {

// The half-open range [first, last) of columns or rows to visit along one
// axis, for a map of `size` pixels at screen position pos on a screen of
// `screen` pixels. Columns are rounded down (a partly visible column at the
// right edge is not drawn) and rows up (a partly visible last row is). The
// visible end is taken from the larger of the map and the screen, so a map
// smaller than the screen and placed inside it (a map lower down, or right
// of the left edge) keeps all its cells; for a map covering the screen the
// two agree. 64-bit so that no position can overflow.
struct Range {
    int32_t first, last;
};

Range visible_range(int64_t pos, int64_t size, int64_t screen, int64_t tile, bool round_up) {
    const int64_t extent = std::max(size, screen);
    const int64_t first = std::max<int64_t>(0, -pos / tile);
    const int64_t end = round_up ? (extent - pos + tile - 1) / tile : (extent - pos) / tile;
    const int64_t last = std::min(end, size / tile);
    return {static_cast<int32_t>(first), static_cast<int32_t>(std::max(last, first))};
}

}  // namespace

// ---------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------

void tilemap_render(int index) {
    const Layer& layer = layers[index];
    const int32_t tw = layer.tile_width, th = layer.tile_height;
    if (tw <= 0 || th <= 0 || layer.cells == nullptr || layer.pixels == nullptr) return;

    const Range cols = visible_range(layer.x, layer.width, SCREEN_WIDTH, tw, false);
    const Range rows = visible_range(layer.y, layer.height, screen_height, th, true);
    const int32_t stride = layer.width / tw;
    const size_t tile_bytes = static_cast<size_t>(tw) * th + 1;
    const auto* tiles = static_cast<const uint8_t*>(layer.pixels);
    const auto* cells = static_cast<const uint32_t*>(layer.cells);
    const int32_t alpha = layer.alpha;

    for (int32_t r = rows.first; r < rows.last; ++r) {
        const uint32_t* row = cells + static_cast<size_t>(r) * stride;
        const int32_t sy = layer.y + r * th;
        for (int32_t c = cols.first; c < cols.last; ++c) {
            const uint32_t cell = row[c];
            if ((cell & CELL_CONTENT_MASK) == 0) continue;
            const uint8_t* tile = tiles + (cell & CELL_TILE_MASK) * tile_bytes;
            const uint16_t* palette = layer.tile_palettes[(cell >> CELL_PALETTE_SHIFT) & CELL_PALETTE_MASK];
            const int32_t sx = layer.x + c * tw;
            if (tile[0] == TILE_OPAQUE && (cell & (CELL_MIRROR_X | CELL_MIRROR_Y)) == 0)
                blit_indexed(tile + 1, palette, tw, th, sx, sy, alpha);
            else
                blit_indexed_keyed(tile + 1, palette, tw, th, sx, sy, alpha, (cell & CELL_MIRROR_X) != 0,
                                   (cell & CELL_MIRROR_Y) != 0);
        }
    }
}

uint8_t* tileset_from_image(const Image* picture, int32_t tile_width, int32_t tile_height, uint32_t* tile_count) {
    if (tile_count != nullptr) *tile_count = 0;
    if (picture == nullptr || picture->format != IMAGE_INDEXED || picture->pixels == nullptr) return nullptr;
    if (tile_width < 1 || tile_width > 255 || tile_height < 1 || tile_height > 255) return nullptr;
    const uint32_t columns = picture->width / static_cast<uint32_t>(tile_width);
    const uint32_t rows = picture->height / static_cast<uint32_t>(tile_height);
    const uint64_t count = uint64_t{columns} * rows;
    if (count == 0 || count > CELL_TILE_MASK + 1) return nullptr;
    const size_t tile_bytes = static_cast<size_t>(tile_width) * static_cast<size_t>(tile_height) + 1;
    auto* set = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count) * tile_bytes));
    if (set == nullptr) return nullptr;
    const auto* pixels = static_cast<const uint8_t*>(picture->pixels);
    for (uint32_t n = 0; n < count; ++n) {
        uint8_t* tile = set + n * tile_bytes;
        const size_t left = static_cast<size_t>(n % columns) * tile_width;
        const size_t top = static_cast<size_t>(n / columns) * tile_height;
        bool opaque = true;
        for (int32_t y = 0; y < tile_height; ++y) {
            const uint8_t* src = pixels + (top + y) * picture->width + left;
            std::copy(src, src + tile_width, tile + 1 + static_cast<size_t>(y) * tile_width);
            opaque = opaque && std::find(src, src + tile_width, uint8_t{0}) == src + tile_width;
        }
        tile[0] = opaque ? TILE_OPAQUE : 0;
    }
    if (tile_count != nullptr) *tile_count = static_cast<uint32_t>(count);
    return set;
}

}  // namespace handheld
