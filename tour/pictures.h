// pictures.h: the tour's pictures, stored in the program by the build
// (tour/assets/, drawn by the picture generator) and decoded from memory.
#pragma once

#include <cstdint>

namespace tour {

struct TourPicture {
    const uint8_t* data;
    uint32_t size;
};

extern const TourPicture TOUR_ARROWS;     // arrows.gif: 28 x 56, left and right
extern const TourPicture TOUR_TILES;      // tiles.gif: eight 16 x 16 tiles
extern const TourPicture TOUR_ROCKET;     // rocket.gif: 48 x 32
extern const TourPicture TOUR_DONUT;      // donut.gif: 48 x 48
extern const TourPicture TOUR_SPINNER;    // spinner.gif: eight 32 x 32 frames
extern const TourPicture TOUR_LANDSCAPE;  // landscape.jpg: 240 x 136
extern const TourPicture TOUR_GLOW;       // glow.png: 96 x 96 with soft alpha
extern const TourPicture TOUR_FONT;       // font.png: a 512 x 128 font sheet with soft alpha
extern const TourPicture TOUR_ICON;       // the tour's icon (tour/assets/icon_64.png): 64 x 64, for the window

}  // namespace tour
