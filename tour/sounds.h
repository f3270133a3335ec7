// sounds.h: the tour's sounds, the game's effects (assets/sounds/, drawn by
// the sound generator) stored in the program by the build and read as WAV
// files from memory.
#pragma once

#include <cstdint>

namespace tour {

struct TourSound {
    const uint8_t* data;
    uint32_t size;
};

extern const TourSound TOUR_SOUND_TAP;        // tap.wav: a tap on a colour button
extern const TourSound TOUR_SOUND_FLIGHT;     // flight.wav: the creature's flight
extern const TourSound TOUR_SOUND_WAVE[16];   // wave_00.wav .. wave_15.wav: a ring's note, rising
extern const TourSound TOUR_SOUND_WON;        // won.wav: the won jingle
extern const TourSound TOUR_SOUND_GAME_OVER;  // game_over.wav: the game-over fall
extern const TourSound TOUR_SOUND_TICK;       // tick.wav: a letter of the rules typing out

}  // namespace tour
