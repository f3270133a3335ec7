// sounds_test.cpp: the embedded sounds are the WAV files the mixer expects
// (16-bit mono PCM at 22,050 Hz, data as long as the header says), audible,
// short, with headroom; the wave's notes climb a scale; the quiet sounds sit
// under the loud ones; and the loudest overlap the game makes never clips.
// The files are read here with a parser of the test's own, independent of
// the engine's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/assets.h"

using namespace virusflood;

namespace {

constexpr int RATE = 22050;
constexpr int PEAK_LIMIT = 23197;  // -3 dBFS
constexpr int WAVE_NOTES = 16;

uint32_t le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The canonical 44-byte header, field by field; an empty result and a reason
// when anything differs.
std::vector<int16_t> wav_samples(const EmbeddedAsset& a, std::string& why) {
    const uint8_t* p = a.data;
    auto fail = [&](const char* reason) {
        why = reason;
        return std::vector<int16_t>();
    };
    if (a.size < 44) return fail("shorter than the header");
    if (std::memcmp(p, "RIFF", 4) || std::memcmp(p + 8, "WAVE", 4)) return fail("not RIFF/WAVE");
    if (le32(p + 4) != a.size - 8) return fail("RIFF size is not the file's");
    if (std::memcmp(p + 12, "fmt ", 4) || le32(p + 16) != 16) return fail("no 16-byte fmt chunk first");
    if (le16(p + 20) != 1) return fail("not PCM");
    if (le16(p + 22) != 1) return fail("not mono");
    if (le32(p + 24) != RATE) return fail("not 22,050 Hz");
    if (le32(p + 28) != RATE * 2 || le16(p + 32) != 2) return fail("byte rate or block size wrong");
    if (le16(p + 34) != 16) return fail("not 16-bit");
    if (std::memcmp(p + 36, "data", 4)) return fail("no data chunk after fmt");
    uint32_t bytes = le32(p + 40);
    if (bytes != a.size - 44 || bytes % 2) return fail("data size is not what follows the header");
    std::vector<int16_t> s(bytes / 2);
    for (size_t i = 0; i < s.size(); i++) s[i] = static_cast<int16_t>(le16(p + 44 + 2 * i));
    return s;
}

int peak(const std::vector<int16_t>& s) {
    int m = 0;
    for (int16_t v : s) m = std::max(m, std::abs(static_cast<int>(v)));
    return m;
}

// Loudness as heard: the RMS of the loudest 20 ms.
double loudest_rms(const std::vector<int16_t>& s) {
    const size_t window = RATE / 50;
    double best = 0.0;
    for (size_t start = 0; start < s.size(); start += window / 4) {
        size_t end = std::min(s.size(), start + window);
        double sum = 0.0;
        for (size_t i = start; i < end; i++) sum += static_cast<double>(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / window));
    }
    return best;
}

// The fundamental of a note: the first strong peak of the normalised
// autocorrelation over the body (10 ms to 75 ms), refined by a parabola.
double fundamental_hz(const std::vector<int16_t>& s) {
    const int from = RATE / 100, length = RATE * 65 / 1000;
    const int min_lag = RATE / 3000, max_lag = RATE / 150;
    std::vector<double> r(max_lag + 2, 0.0);
    for (int lag = min_lag - 1; lag <= max_lag + 1; lag++) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = from; i < from + length; i++) {
            double x = s[i], y = s[i + lag];
            xy += x * y, xx += x * x, yy += y * y;
        }
        r[lag] = xy / std::sqrt(xx * yy + 1.0);
    }
    double best = *std::max_element(r.begin() + min_lag, r.begin() + max_lag + 1);
    for (int lag = min_lag; lag <= max_lag; lag++) {
        if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
        double a = r[lag - 1], b = r[lag], c = r[lag + 1];
        double shift = (a - 2 * b + c) != 0.0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0.0;
        return RATE / (lag + shift);
    }
    return 0.0;
}

struct SoundCase {
    std::string name;
    const EmbeddedAsset* asset;
    int min_ms, max_ms;
    bool quiet;  // heard often or many at a time: kept under the others
};

std::vector<SoundCase> all_sounds() {
    std::vector<SoundCase> cases = {
        {"tap", &ASSET_SOUND_TAP, 40, 70, false},
        {"flight", &ASSET_SOUND_FLIGHT, 250, 400, false},
        {"won", &ASSET_SOUND_WON, 1200, 2000, false},
        {"game_over", &ASSET_SOUND_GAME_OVER, 1000, 1500, false},
        {"tick", &ASSET_SOUND_TICK, 15, 30, true},
    };
    for (int i = 0; i < WAVE_NOTES; i++)
        cases.push_back({"wave_" + std::to_string(i), &ASSET_SOUND_WAVE[i], 120, 180, true});
    return cases;
}

TEST(Sounds, EachIsAShortWellFormedWavWithHeadroom) {
    for (const SoundCase& c : all_sounds()) {
        SCOPED_TRACE(c.name);
        std::string why;
        std::vector<int16_t> s = wav_samples(*c.asset, why);
        ASSERT_FALSE(s.empty()) << why;
        double ms = 1000.0 * s.size() / RATE;
        EXPECT_GE(ms, c.min_ms);
        EXPECT_LE(ms, c.max_ms);
        EXPECT_LE(peak(s), PEAK_LIMIT);
        EXPECT_GT(peak(s), 1000) << "all but silent";
        // Starts and ends at rest, or the mixer would click at its edges.
        EXPECT_LE(std::abs(s.front()), 64);
        EXPECT_LE(std::abs(s.back()), 64);
    }
}

TEST(Sounds, WaveNotesRunUpAScaleOverAboutThreeOctaves) {
    std::vector<double> hz;
    for (int i = 0; i < WAVE_NOTES; i++) {
        std::string why;
        std::vector<int16_t> s = wav_samples(ASSET_SOUND_WAVE[i], why);
        ASSERT_FALSE(s.empty()) << "wave_" << i << ": " << why;
        hz.push_back(fundamental_hz(s));
        ASSERT_GT(hz.back(), 0.0) << "wave_" << i << " has no clear pitch";
    }
    for (int i = 1; i < WAVE_NOTES; i++) {
        // At least a semitone, at most a fourth above the last: steps of a scale.
        double step = hz[i] / hz[i - 1];
        EXPECT_GT(step, 1.05) << "wave_" << i << " at " << hz[i] << " Hz after " << hz[i - 1] << " Hz";
        EXPECT_LT(step, 1.4) << "wave_" << i << " at " << hz[i] << " Hz after " << hz[i - 1] << " Hz";
    }
    double span = hz.back() / hz.front();
    EXPECT_GT(span, 6.0);
    EXPECT_LT(span, 10.0);
}

TEST(Sounds, QuietOnesSitUnderTheOthers) {
    double loudest_quiet = 0.0, softest_loud = 1e9;
    for (const SoundCase& c : all_sounds()) {
        std::string why;
        double rms = loudest_rms(wav_samples(*c.asset, why));
        if (c.quiet) loudest_quiet = std::max(loudest_quiet, rms);
        else softest_loud = std::min(softest_loud, rms);
    }
    EXPECT_LT(loudest_quiet * 1.5, softest_loud);
}

// The loudest moment the game makes: a tap, a flight and three wave notes
// all playing. Their peaks added up stay below full scale, so however they
// line up, the sum at full volume never clips.
TEST(Sounds, LoudestOverlapNeverClips) {
    std::string why;
    std::vector<int> wave_peaks;
    for (int i = 0; i < WAVE_NOTES; i++) wave_peaks.push_back(peak(wav_samples(ASSET_SOUND_WAVE[i], why)));
    std::sort(wave_peaks.rbegin(), wave_peaks.rend());
    int sum = peak(wav_samples(ASSET_SOUND_TAP, why)) + peak(wav_samples(ASSET_SOUND_FLIGHT, why)) +
              wave_peaks[0] + wave_peaks[1] + wave_peaks[2];
    EXPECT_LT(sum, 32767);
}

}  // namespace
