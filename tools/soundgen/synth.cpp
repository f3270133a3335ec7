// synth.cpp: oscillators, envelopes, noise, the low-pass and the mix-down.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double LN2 = 0.69314718055994530942;
constexpr double LOG2E = 1.44269504088896340736;

// Partials of the plucked and bell waves: frequency ratio, amplitude, and how
// much faster than the fundamental each one fades.
struct Partial {
    double ratio, amplitude, fade;
};
constexpr Partial PLUCK_PARTIALS[] = {{1.0, 1.0, 1.0}, {2.0, 0.42, 2.2}, {3.0, 0.16, 3.5}, {4.0, 0.06, 5.0}};
constexpr Partial BELL_PARTIALS[] = {{1.0, 1.0, 1.0}, {2.0, 0.30, 1.8}, {3.0, 0.12, 2.6}, {4.24, 0.10, 4.0}};
constexpr double PARTIAL_FADE_S = 0.30;  // the fundamental's time constant; a partial's is this / fade

int ms_to_samples(double ms) {
    return static_cast<int>(std::floor(ms * SAMPLE_RATE / 1000.0 + 0.5));
}

// ln x for x > 0: Newton's steps on exp_det from the binary exponent's guess.
double log_det(double x) {
    int exponent = 0;
    std::frexp(x, &exponent);
    double y = exponent * LN2;
    for (int i = 0; i < 60; i++) {
        double e = exp_det(y);
        double step = 2.0 * (x - e) / (x + e);
        y += step;
        if (std::fabs(step) < 1e-15) break;
    }
    return y;
}

// The envelope at t ms into a layer of length ms. Decay and release fall on
// a curve (fast, then easing out), as a struck or plucked thing does.
double envelope_ads(const Envelope& e, double t) {
    if (t < e.attack_ms) return t / e.attack_ms;
    t -= e.attack_ms;
    if (t < e.decay_ms) {
        double rest = 1.0 - t / e.decay_ms;
        return e.sustain + (1.0 - e.sustain) * rest * rest;
    }
    return e.sustain;
}

double envelope_at(const Envelope& e, double t, double length) {
    double release_start = length - e.release_ms;
    if (t < release_start) return envelope_ads(e, t);
    double held = envelope_ads(e, std::max(release_start, 0.0));
    double rest = std::max(length - t, 0.0) / e.release_ms;
    return held * rest * rest;
}

double partials(std::span<const Partial> table, double phase, double seconds) {
    double sum = 0.0, total = 0.0;
    for (const Partial& p : table) {
        double fade = exp_det(-seconds * p.fade / PARTIAL_FADE_S);
        sum += p.amplitude * fade * sine_turns(phase * p.ratio);
        total += p.amplitude;
    }
    return sum / total;
}

double oscillator(const Layer& layer, double phase, double seconds) {
    switch (layer.wave) {
    case SINE: return sine_turns(phase);
    case TRIANGLE:
        if (phase < 0.25) return 4.0 * phase;
        if (phase < 0.75) return 2.0 - 4.0 * phase;
        return 4.0 * phase - 4.0;
    case SQUARE: return phase < layer.duty ? 1.0 : -1.0;
    case PLUCK: return partials(PLUCK_PARTIALS, phase, seconds);
    case BELL: return partials(BELL_PARTIALS, phase, seconds);
    case NOISE: break;
    }
    return 0.0;
}

// One pole: y += a (x - y), a set by the cut-off.
struct LowPass {
    double y = 0.0;
    double step(double x, double hz) {
        if (hz <= 0.0) return x;
        double a = 1.0 - exp_det(-2.0 * PI * hz / SAMPLE_RATE);
        y += a * (x - y);
        return y;
    }
};

uint32_t layer_seed(const char* file, int index) {
    uint32_t h = 2166136261u;  // FNV-1a over the file name, then the layer
    for (const char* c = file; *c; c++) h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(index)) * 16777619u;
    return h ? h : 1u;
}

void layer_add(const Layer& layer, uint32_t seed, std::vector<double>& mix) {
    int first = ms_to_samples(layer.start_ms);
    int count = ms_to_samples(layer.length_ms);
    double slide = log_det(layer.to_hz / layer.from_hz);
    Noise noise{seed};
    LowPass sweep, filter;
    double phase = 0.0;
    for (int j = 0; j < count && first + j < static_cast<int>(mix.size()); j++) {
        double seconds = static_cast<double>(j) / SAMPLE_RATE;
        double progress = count > 1 ? static_cast<double>(j) / (count - 1) : 0.0;
        double hz = layer.from_hz * exp_det(slide * progress);
        double x;
        if (layer.wave == NOISE) {
            x = sweep.step(noise.next(), hz);
        } else {
            x = oscillator(layer, phase, seconds);
            phase += hz / SAMPLE_RATE;
            phase -= std::floor(phase);
        }
        x = filter.step(x, layer.lowpass_hz);
        double env = envelope_at(layer.envelope, seconds * 1000.0, layer.length_ms);
        mix[first + j] += layer.level * env * x;
    }
}

}  // namespace

double sine_turns(double turns) {
    double x = turns - std::floor(turns);  // [0, 1)
    double sign = 1.0;
    if (x >= 0.5) x -= 0.5, sign = -1.0;
    if (x > 0.25) x = 0.5 - x;  // [0, 1/4]: sin is symmetric about a quarter turn
    double a = 2.0 * PI * x, a2 = a * a;
    // Taylor series to a^15: below 1e-9 of error on [0, pi/2].
    double p = 1.0 / 1307674368000.0;
    p = p * -a2 + 1.0 / 6227020800.0;
    p = p * -a2 + 1.0 / 39916800.0;
    p = p * -a2 + 1.0 / 362880.0;
    p = p * -a2 + 1.0 / 5040.0;
    p = p * -a2 + 1.0 / 120.0;
    p = p * -a2 + 1.0 / 6.0;
    p = p * -a2 + 1.0;
    return sign * a * p;
}

double exp_det(double x) {
    if (x < -700.0) return 0.0;
    double y = x * LOG2E;
    double n = std::floor(y);
    double r = (y - n) * LN2;  // [0, ln 2)
    double p = 1.0, term = 1.0;
    for (int k = 1; k <= 16; k++) {
        term = term * r / k;
        p += term;
    }
    return std::ldexp(p, static_cast<int>(n));
}

double Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(static_cast<int32_t>(state)) / 2147483648.0;
}

std::vector<int16_t> sound_render(const SoundDef& def) {
    int length = 0;
    for (const Layer& l : def.layers) length = std::max(length, ms_to_samples(l.start_ms + l.length_ms));
    std::vector<double> mix(length, 0.0);
    int index = 0;
    for (const Layer& l : def.layers) layer_add(l, layer_seed(def.file, index++), mix);
    std::vector<int16_t> out(length);
    for (int i = 0; i < length; i++) {
        double v = std::floor(mix[i] * 32767.0 + 0.5);
        out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
    }
    return out;
}

}  // namespace sound
