// resample.cpp: the weights of the low-pass before rate conversion.
#include <cmath>
#include <cstdlib>

#include <handheld/audio/audio.h>

#include "audio/resample_impl.h"

namespace handheld {

namespace {

constexpr double ZERO_CROSSINGS = 16;  // on each side of the point read
constexpr double CUT_OFF = 0.42;       // of the mixer's rate
constexpr double PI = 3.14159265358979323846;

// The weight of a source frame t frames from the point read: a sinc cut off at `cut` cycles a frame,
// through a Blackman window `half` frames wide on each side.
double weight_at(double t, double cut, double half) {
    if (std::fabs(t) >= half) return 0;
    const double x = 2 * cut * t;
    const double sinc = x == 0 ? 1 : std::sin(PI * x) / (PI * x);
    const double w = PI * (t / half + 1);  // 0 .. 2 pi across the window
    return 2 * cut * sinc * (0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2 * w));
}

}  // namespace

bool lowpass_make(LowPass* filter, int32_t rate) {
    const double cut = CUT_OFF * AUDIO_RATE / rate;  // cycles per source frame
    const double half = ZERO_CROSSINGS / (2 * cut);
    filter->half = static_cast<int32_t>(std::ceil(half));
    const int32_t taps = 2 * filter->half;
    filter->weights = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * LOWPASS_PHASES * taps));
    if (!filter->weights) return false;
    for (int p = 0; p < LOWPASS_PHASES; ++p) {
        int32_t* row = filter->weights + p * taps;
        const double at = static_cast<double>(p) / LOWPASS_PHASES;
        double raw[2 * 512];
        double total = 0;
        for (int32_t k = 0; k < taps; ++k) total += raw[k] = weight_at(k - filter->half + 1 - at, cut, half);
        int32_t sum = 0, biggest = 0;
        for (int32_t k = 0; k < taps; ++k) {
            row[k] = static_cast<int32_t>(std::lround(raw[k] / total * (1 << LOWPASS_SHIFT)));
            sum += row[k];
            if (row[k] > row[biggest]) biggest = k;
        }
        row[biggest] += (1 << LOWPASS_SHIFT) - sum;  // the rounding's remainder, so the row sums exactly
    }
    return true;
}

void lowpass_free(LowPass* filter) {
    std::free(filter->weights);
    *filter = {};
}

}  // namespace handheld
