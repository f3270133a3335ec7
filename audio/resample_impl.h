// resample_impl.h: the low-pass that sounds faster than the mixer's rate go
// through on their way to it (audio internal: wav.cpp converts a WAV file
// with it, music.cpp a stream).
//
// Read at the mixer's rate, a sound of 44,100 or 48,000 frames a second keeps
// whatever it holds above 11,025 Hz, and that folds back below it as a tone
// that was never there. So each frame at the mixer's rate is read through a
// windowed sinc: the filter's points lie 16 zero crossings to each side of
// where the frame falls in the source, its cut-off at 0.42 of the mixer's
// rate (9,261 Hz), and a Blackman window leaves what lies above 11,025 Hz at
// least 40 dB down while what lies below 8 kHz passes within half a dB. The
// weights are worked out once per source rate, for LOWPASS_PHASES positions
// between two source frames, each row summing to exactly 2^20, so a
// constant stays that constant and a straight ramp stays straight.
#pragma once

#include <cstdint>

namespace handheld {

constexpr int LOWPASS_PHASES = 128;  // positions between two source frames the weights are kept for
constexpr int LOWPASS_SHIFT = 20;    // the weights of a row sum to 1 << LOWPASS_SHIFT

// The weights for one source rate: LOWPASS_PHASES rows of 2 * half each, row p for a point p /
// LOWPASS_PHASES of the way from source frame w to w + 1, its entries for frames w - half + 1 ..
// w + half.
struct LowPass {
    int32_t* weights;  // null when none is made
    int32_t half;
};

// Make the weights for a source of rate frames a second (above AUDIO_RATE, at most 192,000); false when
// memory runs out (filter left empty).
bool lowpass_make(LowPass* filter, int32_t rate);
void lowpass_free(LowPass* filter);

// The filtered sample at whole + fraction / 65,536 source frames, fetch(frame) giving the source's
// sample at any frame number (the caller says what lies outside the source).
template <class Fetch>
int32_t lowpass_read(const LowPass& filter, int64_t whole, uint32_t fraction, const Fetch& fetch) {
    const int32_t taps = 2 * filter.half;
    const uint32_t phase = (fraction + 256) >> 9;  // 16 bits to the nearest of 128 places, or the next frame
    if (phase == LOWPASS_PHASES) ++whole;
    const int32_t* row = filter.weights + static_cast<int64_t>(phase % LOWPASS_PHASES) * taps;
    const int64_t first = whole - filter.half + 1;
    int64_t sum = 0;
    for (int32_t k = 0; k < taps; ++k) sum += static_cast<int64_t>(row[k]) * fetch(first + k);
    sum = (sum + (int64_t{1} << (LOWPASS_SHIFT - 1))) >> LOWPASS_SHIFT;
    return static_cast<int32_t>(sum < -32768 ? -32768 : sum > 32767 ? 32767 : sum);
}

}  // namespace handheld
