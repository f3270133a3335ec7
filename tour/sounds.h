// sounds.h: the sounds the tour plays, the game's own (assets/sounds/,
// synthesised by the sound generator), stored in the program by the build.
// Each is a WAV file: PCM, 16-bit signed little-endian, mono, 22,050 Hz, the
// canonical 44-byte header, peaking at or below -3 dBFS.
#pragma once

#include <cstdint>

namespace tour {

struct TourSound {
    const uint8_t* data;
    uint32_t size;
};

extern const TourSound TOUR_SOUND_TAP;        // tap.wav: a tap on a colour button, 58 ms
extern const TourSound TOUR_SOUND_FLIGHT;     // flight.wav: the creature's flight, 330 ms
extern const TourSound TOUR_SOUND_WAVE[16];   // wave_00.wav .. wave_15.wav: 150 ms notes rising up a scale
extern const TourSound TOUR_SOUND_WON;        // won.wav: the won jingle, 1.59 s
extern const TourSound TOUR_SOUND_GAME_OVER;  // game_over.wav: the game-over fall, 1.3 s
extern const TourSound TOUR_SOUND_TICK;       // tick.wav: a letter of the rules typing out, 22 ms
extern const TourSound TOUR_SOUND_TUNE;       // tune_rules.ogg: the rules screen's tune, a 21.8 s loop

}  // namespace tour
