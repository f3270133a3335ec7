// tilemap.cpp: drawing tile-map layers cell by cell through the 8-bit blitters.
#include "render/tilemap.h"

#include <algorithm>

#include "base/screen.h"
#include "render/blit.h"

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
