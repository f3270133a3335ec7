// sounds.cpp: the definition of every sound the game plays, as tables.
//
// To change a sound, edit its table below (each row is one layer: an
// oscillator with its start and length, a pitch that slides from one
// frequency to another, an ADSR envelope, a level and a low-pass), then
// regenerate the committed files with the soundgen_update target (or
// `build-tools/tools/soundgen/soundgen assets/sounds` after `make tools`)
// and commit them: tests/assets/sounds_determinism_test.sh checks that the committed
// files are exactly what this source writes.
//
// Levels are peak amplitudes (1.0 = full scale) before the envelope and the
// low-pass; the generator refuses to write a sound whose mix peaks above
// -3 dBFS. The wave notes and the tick are kept well under the tap, the
// flight and the jingles, and the loudest overlap the game makes (tap,
// flight and three wave notes at once) must stay below full scale: the
// unit tests check both.
#include "sounds.h"

#include <array>

namespace sound {

namespace {

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr double A3 = 220.00;
constexpr double C4 = 261.63, D4 = 293.66, E4 = 329.63, G4 = 392.00, A4 = 440.00;
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.26, G5 = 783.99, A5 = 880.00;
constexpr double C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, G6 = 1567.98, A6 = 1760.00;
constexpr double C7 = 2093.00;
constexpr double DS4 = 311.13;  // D sharp 4

// clang-format off
// A tap on a colour button: a tiny filtered click on top of a short sine
// "boop" that drops a fifth.
constexpr Layer TAP[] = {
//   wave      start  length  from Hz  to Hz    attack decay sustain release   level  low-pass
    {NOISE,    0.0,   10.0,   3500.0,  1200.0, {0.4,   5.0,  0.0,    4.0},    0.358,  0.0},
    {SINE,     0.0,   58.0,   1040.0,  700.0,  {1.5,   22.0, 0.30,   28.0},   0.215,  0.0},
    {TRIANGLE, 0.0,   30.0,   2080.0,  1400.0, {1.0,   12.0, 0.0,    10.0},   0.033,  2500.0},
};

// The creature's flight: a rising breath of noise and a soft rising tone.
// (For NOISE, "from" and "to" slide the cut-off of its own low-pass.)
constexpr Layer FLIGHT[] = {
//   wave      start  length  from Hz  to Hz    attack decay sustain release   level  low-pass
    {NOISE,    0.0,   330.0,  300.0,   2600.0, {120.0, 60.0, 0.75,   140.0},  0.60,   2200.0},
    {TRIANGLE, 0.0,   330.0,  330.0,   990.0,  {50.0,  100.0, 0.60,  150.0},  0.12,   2200.0},
    {SINE,     20.0,  300.0,  660.0,   1980.0, {60.0,  80.0, 0.50,   140.0},  0.05,   0.0},
};

// The wave's notes: C major pentatonic from C4 to C7, one per ring.
constexpr double WAVE_SCALE[WAVE_NOTES] = {
    C4, D4, E4, G4, A4, C5, D5, E5, G5, A5, C6, D6, E6, G6, A6, C7,
};
constexpr double WAVE_LEVEL = 0.12;        // the lowest note's level
constexpr double WAVE_LEVEL_TOP = 0.085;   // the highest's: high notes sound louder, so they are played softer

// One wave note: a pluck with a faint sine an octave above for shine.
constexpr std::array<Layer, 2> wave_note(int ring) {
    double hz = WAVE_SCALE[ring];
    double level = WAVE_LEVEL + (WAVE_LEVEL_TOP - WAVE_LEVEL) * ring / (WAVE_NOTES - 1);
    return {{
//       wave   start length  from    to      attack decay  sustain release  level         low-pass
        {PLUCK, 0.0,  150.0,  hz,     hz,     {3.0,  60.0,  0.35,   80.0},   level,        6000.0},
        {SINE,  0.0,  90.0,   2 * hz, 2 * hz, {2.0,  30.0,  0.20,   50.0},   level * 0.15, 0.0},
    }};
}

// The won jingle: a run up to G5 and back, and a bright C major chord.
constexpr Layer WON[] = {
//   wave   start   length  from  to    attack decay  sustain release  level  low-pass
    {BELL,  0.0,    220.0,  G4,   G4,   {4.0,  60.0,  0.50,   120.0},  0.312,  6000.0},
    {BELL,  100.0,  220.0,  C5,   C5,   {4.0,  60.0,  0.50,   120.0},  0.312,  6000.0},
    {BELL,  200.0,  220.0,  E5,   E5,   {4.0,  60.0,  0.50,   120.0},  0.312,  6000.0},
    {BELL,  300.0,  220.0,  G5,   G5,   {4.0,  60.0,  0.50,   120.0},  0.288,  6000.0},
    {BELL,  420.0,  220.0,  E5,   E5,   {4.0,  60.0,  0.50,   120.0},  0.288,  6000.0},
    {BELL,  520.0,  220.0,  G5,   G5,   {4.0,  60.0,  0.50,   120.0},  0.288,  6000.0},
    {BELL,  640.0,  950.0,  C5,   C5,   {6.0,  200.0, 0.45,   600.0},  0.24,   6000.0},
    {BELL,  640.0,  950.0,  E5,   E5,   {6.0,  200.0, 0.45,   600.0},  0.204,  6000.0},
    {BELL,  640.0,  950.0,  G5,   G5,   {6.0,  200.0, 0.45,   600.0},  0.18,   6000.0},
    {BELL,  640.0,  950.0,  C6,   C6,   {6.0,  200.0, 0.45,   600.0},  0.144,  6000.0},
    {SINE,  640.0,  950.0,  C4,   C4,   {10.0, 250.0, 0.50,   600.0},  0.168,  0.0},
};

// Game over: three soft notes stepping down, the last one sinking.
constexpr Layer GAME_OVER[] = {
//   wave      start   length  from  to    attack decay  sustain release  level  low-pass
    {TRIANGLE, 0.0,    300.0,  E4,   E4,   {12.0,  120.0, 0.60,  120.0},  0.24,   1600.0},
    {TRIANGLE, 290.0,  300.0,  DS4,  DS4,  {12.0,  120.0, 0.60,  120.0},  0.24,   1600.0},
    {TRIANGLE, 580.0,  720.0,  D4,   A3,   {12.0,  160.0, 0.65,  380.0},  0.252,  1400.0},
    {SINE,     0.0,    300.0,  E4/2, E4/2, {15.0,  120.0, 0.60,  120.0},  0.072,  0.0},
    {SINE,     290.0,  300.0,  DS4/2,DS4/2,{15.0,  120.0, 0.60,  120.0},  0.072,  0.0},
    {SINE,     580.0,  720.0,  D4/2, A3/2, {15.0,  160.0, 0.65,  380.0},  0.072,  0.0},
};

// A letter of the rules typing out: a tiny, quiet, high blip.
constexpr Layer TICK[] = {
//   wave   start  length  from     to       attack decay sustain release  level  low-pass
    {SINE,  0.0,   22.0,   2400.0,  2000.0,  {0.8,  8.0,  0.20,   10.0},   0.048,  0.0},
    {NOISE, 0.0,   6.0,    4000.0,  2000.0,  {0.3,  2.5,  0.0,    2.5},    0.04,   0.0},
};
// clang-format on

constexpr auto WAVE_LAYERS = [] {
    std::array<std::array<Layer, 2>, WAVE_NOTES> notes{};
    for (int ring = 0; ring < WAVE_NOTES; ring++) notes[ring] = wave_note(ring);
    return notes;
}();

constexpr const char* WAVE_FILES[WAVE_NOTES] = {
    "wave_00.wav", "wave_01.wav", "wave_02.wav", "wave_03.wav", "wave_04.wav", "wave_05.wav",
    "wave_06.wav", "wave_07.wav", "wave_08.wav", "wave_09.wav", "wave_10.wav", "wave_11.wav",
    "wave_12.wav", "wave_13.wav", "wave_14.wav", "wave_15.wav",
};

}  // namespace

std::vector<SoundDef> sounds_all() {
    std::vector<SoundDef> all = {
        {"tap.wav", TAP},
        {"flight.wav", FLIGHT},
    };
    for (int ring = 0; ring < WAVE_NOTES; ring++) all.push_back({WAVE_FILES[ring], WAVE_LAYERS[ring]});
    all.push_back({"won.wav", WON});
    all.push_back({"game_over.wav", GAME_OVER});
    all.push_back({"tick.wav", TICK});
    return all;
}

}  // namespace sound
