// tunes.h: the game's two looping tunes, composed as tables in tunes.cpp.
//
// A tune is a tempo, a length in beats and a few parts; a part is an
// instrument (a synthesiser layer without its pitch and timing) and its notes,
// each a start and a length in beats, a pitch as a note number (60 = C4,
// equal temperament, A4 = 440 Hz) and a velocity that scales the
// instrument's level. Rendered, every note becomes one layer of the
// synthesiser (synth.h). The tune loops: whatever of its last notes rings on
// past its end is added onto its start, so the join is not heard.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "synth.h"

namespace sound {

struct Instrument {
    Wave wave;
    Envelope envelope;
    double level;       // at velocity 1
    double lowpass_hz;  // 0 = none
    double duty;        // SQUARE only
};

struct Note {
    double beat, beats;  // start and held length; the release follows
    int pitch;           // note number, 60 = C4
    double velocity;
};

struct Part {
    const Instrument* instrument;
    std::span<const Note> notes;
};

struct TuneDef {
    const char* file;  // written under the output folder
    double bpm;
    int beats;         // the loop's length
    std::span<const Part> parts;
};

// Every tune, in the order they are written.
std::span<const TuneDef> tunes_all();

// The tune as mono 16-bit samples at SAMPLE_RATE, exactly its loop long.
std::vector<int16_t> tune_render(const TuneDef& tune);

// The frequency of a note number: exact operations only, so every machine gets the same.
double note_hz(int pitch);

}  // namespace sound
