// tour_pictures.h: the engine tour's pictures, drawn in the game's style.
#pragma once

#include "canvas.h"

namespace art {

Canvas draw_tour_arrows();     // 28 x 56: the left and the right page arrow
Canvas draw_tour_tiles();      // 128 x 16: eight 16 x 16 tiles of the parallax map
Canvas draw_tour_rocket();     // 48 x 32: an asymmetric sprite, so mirroring shows
Canvas draw_tour_donut();      // 48 x 48: a ring whose hole is not a hit
Canvas draw_tour_spinner();    // 32 x 256: eight frames of a turning pinwheel
Canvas draw_tour_landscape();  // 240 x 136, opaque: the JPEG behind the glow
Canvas draw_tour_glow();       // 96 x 96, soft alpha: a glowing moon with a halo
Canvas draw_tour_font();       // 512 x 128, soft alpha: a font sheet of 32 x 8 cells of 16

}  // namespace art
