// audio_music_test.cpp: the music voice against the decoder's own reading of
// the committed tunes: every mixed frame is the stream's frame at the music's
// gain, across buffers of odd lengths, loops, pauses, fades and mutes; and
// streams that lie, end early or break mid-play go silent without taking the
// effect voices with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
#include <handheld/base/load_failure.h>

#include "audio/mixer_impl.h"
#include "audio/vorbis_impl.h"
#include "support/engine_reset.h"
#include "support/file_bytes.h"

using namespace handheld;

namespace {

const char* const TUNES[] = {"assets/sounds/tune_rules.ogg", "assets/sounds/tune_play.ogg"};

// The stream's frames as the decoder gives them in one go (mono, at the mixer's rate).
std::vector<int16_t> decoded_whole(const std::vector<uint8_t>& file) {
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(file.data(), static_cast<int>(file.size()), &channels, &rate, &samples);
    std::vector<int16_t> out;
    if (frames > 0 && channels == 1 && rate == AUDIO_RATE) out.assign(samples, samples + frames);
    std::free(samples);
    return out;
}

// What the mix gives for a mono stream's sample at the centre, music volume v, master 32.
int16_t at_centre(int32_t sample, int volume = AUDIO_VOLUME_MAX) {
    return static_cast<int16_t>((sample * side_gain(volume, AUDIO_VOLUME_MAX, PAN_GAIN[AUDIO_PAN_RIGHT])) >> 15);
}

// Mix frames in buffers of the given lengths, round and round; the left side of every frame.
std::vector<int16_t> mix_left(int64_t frames, std::initializer_list<int32_t> lengths = {257, 1, 512, 99}) {
    std::vector<int16_t> left, buffer;
    for (auto length = lengths.begin(); static_cast<int64_t>(left.size()) < frames;) {
        const auto count = static_cast<int32_t>(std::min<int64_t>(*length, frames - static_cast<int64_t>(left.size())));
        buffer.assign(2 * static_cast<size_t>(count), 0);
        audio_mix(buffer.data(), count);
        for (int32_t f = 0; f < count; ++f) {
            EXPECT_EQ(buffer[2 * f], buffer[2 * f + 1]) << "a mono stream feeds both sides alike";
            left.push_back(buffer[2 * f]);
        }
        if (++length == lengths.end()) length = lengths.begin();
    }
    return left;
}

class AudioMusic : public test_support::EngineTest {
protected:
    void SetUp() override {
        test_support::EngineTest::SetUp();
        file = test_support::file_bytes(TUNES[0]);
        ASSERT_FALSE(file.empty()) << TUNES[0];
        whole = decoded_whole(file);
        ASSERT_GT(whole.size(), 4u * AUDIO_RATE);
        ASSERT_TRUE(music_open(file.data(), static_cast<uint32_t>(file.size()))) << load_failure_reason();
    }
    std::vector<uint8_t> file;
    std::vector<int16_t> whole;
};

// Both tunes open as mono streams at the mixer's rate and play their frames as the decoder reads
// them, one after the other, whatever lengths the mix asks for.
TEST_F(AudioMusic, PlaysTheStreamFrameByFrame) {
    for (const char* path : TUNES) {
        SCOPED_TRACE(path);
        file = test_support::file_bytes(path);
        whole = decoded_whole(file);
        ASSERT_FALSE(whole.empty());
        ASSERT_TRUE(music_open(file.data(), static_cast<uint32_t>(file.size())));
        EXPECT_EQ(music_rate(), AUDIO_RATE);
        EXPECT_EQ(music_channels(), 1);
        music_play(MUSIC_ONCE, 0);
        const std::vector<int16_t> got = mix_left(3 * AUDIO_RATE);
        for (size_t f = 0; f < got.size(); ++f) ASSERT_EQ(got[f], at_centre(whole[f])) << "frame " << f;
        EXPECT_EQ(music_frames_played(), 3 * AUDIO_RATE);
    }
}

// At its end the music goes on from its loop point without a gap, or stops there when played once;
// a loop point beyond the end plays it once.
TEST_F(AudioMusic, LoopsFromItsLoopPointOrStops) {
    const auto length = static_cast<int64_t>(whole.size());
    struct Case {
        int32_t loop_from;
        bool loops;
    };
    for (const Case c : {Case{0, true}, Case{12345, true}, Case{MUSIC_ONCE, false},
                         Case{static_cast<int32_t>(length) + 10, false}}) {
        SCOPED_TRACE("loop from " + std::to_string(c.loop_from));
        music_play(c.loop_from, 0);
        // Skip most of the first time through; check the join and a few thousand frames after it.
        mix_left(length - 3000, {4096});
        const std::vector<int16_t> got = mix_left(9000);
        for (int64_t f = 0; f < 9000; ++f) {
            const int64_t at = length - 3000 + f;
            const int16_t want = at < length ? at_centre(whole[static_cast<size_t>(at)])
                                 : c.loops   ? at_centre(whole[static_cast<size_t>(c.loop_from + at - length)])
                                             : int16_t{0};
            ASSERT_EQ(got[static_cast<size_t>(f)], want) << "frame " << at;
        }
        EXPECT_EQ(music_playing(), c.loops);
    }
}

// Volume scales it, mute silences it with the voices while its time goes on, a pause holds it where
// it is, a stop ends it, and a replay starts at the top.
TEST_F(AudioMusic, VolumeMutePauseAndStop) {
    music_play(0, 0);
    music_set_volume(10);
    EXPECT_EQ(music_volume(), 10);
    std::vector<int16_t> got = mix_left(1000);
    for (size_t f = 0; f < 1000; ++f) ASSERT_EQ(got[f], at_centre(whole[f], 10)) << f;
    music_set_volume(99);
    EXPECT_EQ(music_volume(), AUDIO_VOLUME_MAX);
    audio_set_muted(true);
    got = mix_left(1000);
    EXPECT_EQ(std::count(got.begin(), got.end(), int16_t{0}), 1000);
    audio_set_muted(false);
    music_set_paused(true);
    EXPECT_TRUE(music_paused());
    EXPECT_TRUE(music_playing());
    got = mix_left(5000);
    EXPECT_EQ(std::count(got.begin(), got.end(), int16_t{0}), 5000);
    EXPECT_EQ(music_frames_played(), 2000) << "muted time moves on, paused time does not";
    music_set_paused(false);
    got = mix_left(1000);
    for (size_t f = 0; f < 1000; ++f) ASSERT_EQ(got[f], at_centre(whole[2000 + f])) << f;
    music_stop();
    EXPECT_FALSE(music_playing());
    got = mix_left(100);
    EXPECT_EQ(std::count(got.begin(), got.end(), int16_t{0}), 100);
    music_play(0, 0);
    got = mix_left(100);
    for (size_t f = 0; f < 100; ++f) ASSERT_EQ(got[f], at_centre(whole[f])) << f;
}

// A fade in rises from silence to the full level over its time; a fade out falls to silence over
// its time and then stops the music.
TEST_F(AudioMusic, FadesInAndOut) {
    constexpr int FADE_MS = 500;
    constexpr int32_t FADE_FRAMES = FADE_MS * AUDIO_RATE / 1000;
    music_play(0, FADE_MS);
    std::vector<int16_t> got = mix_left(FADE_FRAMES + 2000);
    // Within every tenth of the fade no sample stands above what the fade allows there.
    for (int32_t f = 0; f < FADE_FRAMES; ++f) {
        const double allowed = std::abs(whole[f]) * (f + FADE_FRAMES / 10.0) / FADE_FRAMES + 1;
        ASSERT_LE(std::abs(got[f]), allowed) << "frame " << f;
    }
    for (int32_t f = FADE_FRAMES + 10; f < FADE_FRAMES + 2000; ++f) ASSERT_EQ(got[f], at_centre(whole[f])) << f;
    music_fade_out(FADE_MS);
    got = mix_left(FADE_FRAMES + 100);
    EXPECT_FALSE(music_playing());
    for (int32_t f = FADE_FRAMES + 1; f < FADE_FRAMES + 100; ++f) ASSERT_EQ(got[f], 0) << f;
}

// The music sits beside the eight effect voices: all of them together are their sum.
TEST_F(AudioMusic, MixesBesideEightVoices) {
    const std::vector<int16_t> constant(4000, 1000);
    const int sound = sound_from_pcm(constant.data(), 4000, 1);
    for (int i = 0; i < AUDIO_VOICES; ++i) sound_play(sound, 32, AUDIO_PAN_CENTRE, false);
    music_play(0, 0);
    const std::vector<int16_t> got = mix_left(3000);
    for (size_t f = 0; f < got.size(); ++f)
        ASSERT_EQ(got[f], std::clamp(at_centre(whole[f]) + AUDIO_VOICES * at_centre(1000), -32768, 32767)) << f;
}

// Streams a person may hand the game: cut short at any length, bytes that lie, a file too big, a
// file that is no Ogg at all. Each is refused with a reason or plays what it can and goes silent,
// none takes long, and the effect voices play on meanwhile.
TEST_F(AudioMusic, HostileStreamsGoSilentAndTheMixGoesOn) {
    const std::vector<int16_t> constant(AUDIO_RATE, 1000);
    const int sound = sound_from_pcm(constant.data(), AUDIO_RATE, 1);
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (size_t cut : {size_t{0}, size_t{1}, size_t{27}, size_t{58}, size_t{100}, size_t{4000}, file.size() / 2,
                       file.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), {file.begin(), file.begin() + static_cast<long>(cut)}});
    const auto patched = [&](const std::string& name, size_t at, std::initializer_list<uint8_t> bytes) {
        Case c{name, file};
        size_t i = at;
        for (uint8_t b : bytes) c.bytes[i++] = b;
        cases.push_back(c);
    };
    patched("six channels", 39, {6});
    patched("a rate of 4 GHz", 40, {0xFF, 0xFF, 0xFF, 0xFF});
    patched("a rate of 0", 40, {0, 0, 0, 0});
    patched("block sizes beyond the format", 56, {0xFF});
    patched("a page that claims 255 segments", 26, {255});
    // The comment header (from byte 99 of the tune): its vendor string's length, then the count.
    patched("a vendor string of 4 GB", 106, {0xFF, 0xFF, 0xFF, 0xFF});
    patched("two billion comments", 162, {0xFF, 0xFF, 0xFF, 0x7F});
    patched("a comment longer than its header", 162, {1, 0, 0, 0, 0xFF, 0xFF, 0, 0});
    Case garbled{"the second half garbled", file};
    uint32_t seed = 7;
    for (size_t i = file.size() / 2; i < file.size(); ++i) garbled.bytes[i] = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    cases.push_back(garbled);
    Case zeros{"the setup zeroed", file};
    std::fill(zeros.bytes.begin() + 200, zeros.bytes.begin() + 3000, uint8_t{0});
    cases.push_back(zeros);
    cases.push_back({"not an Ogg", std::vector<uint8_t>(5000, 'x')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const int32_t voice = sound_play(sound, 32, AUDIO_PAN_CENTRE, false);
        if (music_open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) {
            music_play(0, 0);
            mix_left(AUDIO_RATE / 2);
        } else {
            EXPECT_STRNE(load_failure_reason(), "");
            EXPECT_FALSE(music_playing());
        }
        // Whatever the music did, the voice is still heard at its own level.
        const std::vector<int16_t> after = mix_left(1000);
        if (!music_playing()) {
            EXPECT_EQ(after[999], at_centre(1000));
        }
        EXPECT_TRUE(voice_playing(voice));
        voice_stop(voice);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 0.25);
        music_close();
    }
}

// music_load reads a regular file of at most MUSIC_FILE_MAX bytes: a larger one is refused from its
// size alone, a missing one or a folder as unreadable, the tune itself opens.
TEST_F(AudioMusic, LoadJudgesTheFileFirst) {
    const std::string big = ::testing::TempDir() + "music_too_big.ogg";
    std::FILE* out = std::fopen(big.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fseek(out, static_cast<long>(MUSIC_FILE_MAX), SEEK_SET);  // sparse: the rest is never written
    std::fputc(0, out);
    std::fclose(out);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(music_load(big.c_str()));
    EXPECT_STREQ(load_failure_reason(), LOAD_TOO_LARGE);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.25);
    std::remove(big.c_str());
    for (const char* path : {"no/such/file.ogg", "assets", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(music_load(path));
        EXPECT_STREQ(load_failure_reason(), LOAD_UNREADABLE);
    }
    EXPECT_FALSE(music_load("assets/sounds/tap.wav"));
    EXPECT_STREQ(load_failure_reason(), LOAD_NOT_AN_OGG);
    ASSERT_TRUE(music_load(TUNES[1])) << load_failure_reason();
    EXPECT_STREQ(load_failure_reason(), "");
    music_play(0, 0);
    const std::vector<int16_t> got = mix_left(2000);
    EXPECT_NE(std::count(got.begin(), got.end(), int16_t{0}), 2000);
}

}  // namespace

namespace {

// Streams at other rates and with two channels (the fuzz target's seeds: a third of a second of a
// 440 Hz tone, the right channel at half the left's level): each plays for its own length at the
// mixer's rate, each side its own channel at full, a faster one through the low-pass.
TEST_F(AudioMusic, OtherRatesAndStereoPlayForTheirLength) {
    struct Case {
        const char* file;
        int channels;
        int32_t rate;
    };
    for (const Case c : {Case{"tests/fuzz/corpus/ogg_fuzz/stereo_44100.ogg", 2, 44100},
                         Case{"tests/fuzz/corpus/ogg_fuzz/mono_48000.ogg", 1, 48000},
                         Case{"tests/fuzz/corpus/ogg_fuzz/stereo_11025.ogg", 2, 11025}}) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = test_support::file_bytes(c.file);
        ASSERT_TRUE(music_open(bytes.data(), static_cast<uint32_t>(bytes.size()))) << load_failure_reason();
        EXPECT_EQ(music_rate(), c.rate);
        EXPECT_EQ(music_channels(), c.channels);
        music_play(MUSIC_ONCE, 0);
        std::vector<int16_t> out(2 * AUDIO_RATE);
        audio_mix(out.data(), AUDIO_RATE);
        EXPECT_FALSE(music_playing());
        // The tone lasts a third of a second, whatever the rate: the last frame above a whisper.
        int32_t last = 0;
        double left = 0, right = 0;
        for (int32_t f = 0; f < AUDIO_RATE; ++f) {
            if (std::abs(out[2 * f]) > 300) last = f;
            left += double(out[2 * f]) * out[2 * f], right += double(out[2 * f + 1]) * out[2 * f + 1];
        }
        EXPECT_NEAR(last, AUDIO_RATE / 3, AUDIO_RATE / 50);
        EXPECT_NEAR(std::sqrt(right / left), c.channels == 2 ? 0.5 : 1.0, 0.05);
        // The left side's level: the file's 9,000 of 440 Hz, at full for stereo, 3 dB down for mono.
        const double rms = std::sqrt(left / (AUDIO_RATE / 3.0)), tone = 9000 / std::sqrt(2.0);
        EXPECT_NEAR(rms / tone, c.channels == 2 ? 1.0 : 0.707, 0.12);
    }
}

}  // namespace
