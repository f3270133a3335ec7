// tour_shots.h: the engine tour's pages rendered headless, one frame each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TourShot {
    std::string name;            // the PNG's file name
    std::vector<uint16_t> frame; // the ScreenBuffer, 240 x 320
};

// Run the tour once per page under a script; the frames in page order.
std::vector<TourShot> tour_shots();
