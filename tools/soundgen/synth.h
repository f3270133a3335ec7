// synth.h: the synthesiser's building blocks and the record that describes a
// sound, layer by layer.
//
// A sound is a few layers mixed down: each layer is one oscillator (or the
// noise generator) with its own start, length, pitch slide, envelope, level
// and low-pass. Everything is computed in double and rounded once per sample
// when the mix is written as 16-bit PCM. The maths uses only +, -, *, / and
// exact operations (floor, ldexp): sine and exponential are polynomials of
// our own, the noise is an integer generator, so the same table gives the
// same bytes on every machine and every run.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sound {

constexpr int SAMPLE_RATE = 22050;        // the mixer's rate
constexpr int PEAK_LIMIT = 23197;         // -3 dBFS: no file may go above it

enum Wave : uint8_t {
    SINE,      // a pure tone
    TRIANGLE,  // soft, hollow, a little brighter than a sine
    SQUARE,    // toy-like; duty sets the high part's share of a period
    PLUCK,     // harmonic partials whose upper ones fade faster: a soft pluck
    BELL,      // a pluck with a slightly stretched upper partial: a small bell
    NOISE,     // the deterministic noise generator through a low-pass whose cut-off
               // slides like a pitch, from from_hz to to_hz: a breath, a whoosh, a click
};

// Attack rises linearly from 0 to 1, decay falls to sustain, sustain holds
// until release, release falls to 0 by the layer's end. Times in ms.
struct Envelope {
    double attack_ms, decay_ms, sustain, release_ms;
};

struct Layer {
    Wave wave;
    double start_ms, length_ms;
    double from_hz, to_hz;  // pitch slides exponentially from one to the other
    Envelope envelope;
    double level;           // peak amplitude, 1.0 = full scale
    double lowpass_hz;      // one-pole low-pass cut-off; 0 = none
    double duty = 0.5;      // SQUARE only
};

struct SoundDef {
    const char* file;             // written under the output folder
    std::span<const Layer> layers;
};

// Deterministic maths.
double sine_turns(double turns);  // sin(2 pi turns)
double exp_det(double x);         // e^x

// The integer noise generator: a 32-bit xorshift, its state seeded per layer.
struct Noise {
    uint32_t state;
    double next();  // uniform in [-1, 1)
};

// Renders the sound: one int16 sample per 1/SAMPLE_RATE s, length the end of
// its last layer. Samples beyond 16 bits are clamped (the generator refuses
// to write a sound whose peak exceeds PEAK_LIMIT, so clamping never happens
// in a committed file).
std::vector<int16_t> sound_render(const SoundDef& def);

}  // namespace sound
