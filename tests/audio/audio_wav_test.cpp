// audio_wav_test.cpp: WAV bytes into sounds. Files the loader takes (8 and
// 16 bits, mono and stereo, every rate it converts, the extensible header,
// chunks to step over) come out at the mixer's rate with their waveform kept;
// hostile headers and every truncation are refused with the reason that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/base/load_failure.h>
#include "audio/mixer_impl.h"
#include "support/engine_reset.h"
#include "support/temp_folder.h"
#include "support/wav_fixtures.h"

using namespace handheld;
using wav_fixtures::Wav;

namespace {

class AudioWav : public test_support::EngineTest {};

// The samples of a loaded sound, interleaved.
std::vector<int16_t> samples_of(int sound) {
    const Sound& s = sounds[sound];
    return {s.samples, s.samples + static_cast<size_t>(s.frames) * s.channels};
}

int load(const std::vector<uint8_t>& bytes) {
    return sound_from_wav(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Files at the mixer's rate keep every sample as it is (8-bit ones scaled to 16 bits).
TEST_F(AudioWav, SamplesAtTheMixersRateAreKept) {
    const std::vector<int16_t> stereo = {-32768, 32767, 0, -1, 1234, -4321, 77, 78};
    Wav eight;
    eight.bits = 8;
    eight.data = {0, 1, 127, 128, 129, 255};
    Wav eight_stereo = eight;
    eight_stereo.channels = 2;
    Wav extensible = wav_fixtures::pcm16(stereo, 2);
    extensible.extensible = true;
    Wav padded = wav_fixtures::pcm16(stereo, 2);
    padded.before_fmt = {{"LIST", {1, 2, 3}}};
    padded.before_data = {{"fact", {4, 5, 6, 7, 8}}, {"junk", {}}, {"odd ", {9}}};
    Wav ragged = wav_fixtures::pcm16(stereo, 2);
    ragged.data.resize(ragged.data.size() - 1);  // half a sample past the last whole frame
    struct Case {
        const char* name;
        Wav wav;
        int channels;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {"16-bit mono", wav_fixtures::pcm16(stereo, 1), 1, stereo},
        {"16-bit stereo", wav_fixtures::pcm16(stereo, 2), 2, stereo},
        {"8-bit mono", eight, 1, {-32768, -32512, -256, 0, 256, 32512}},
        {"8-bit stereo", eight_stereo, 2, {-32768, -32512, -256, 0, 256, 32512}},
        {"extensible header", extensible, 2, stereo},
        {"odd-sized chunks before fmt and data, padded", padded, 2, stereo},
        {"a data chunk ending inside a frame", ragged, 2, {-32768, 32767, 0, -1, 1234, -4321}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sound = load(wav_fixtures::encode(c.wav));
        ASSERT_GE(sound, 0) << load_failure_reason();
        EXPECT_STREQ(load_failure_reason(), "");
        EXPECT_EQ(sounds[sound].channels, c.channels);
        EXPECT_EQ(sound_frames(sound), static_cast<int32_t>(c.expected.size()) / c.channels);
        EXPECT_EQ(samples_of(sound), c.expected);
        sound_free(sound);
    }
}

// Other rates are converted: the length follows the rate, the sound spans the file, and a slow ramp stays a straight ramp at the new spacing (each channel on its own).
TEST_F(AudioWav, OtherRatesAreConvertedToTheMixersRate) {
    constexpr int FRAMES = 1000, STEP = 20;
    struct Case {
        uint32_t rate;
        int32_t frames;  // after conversion
    };
    const Case cases[] = {{11025, 1999}, {44100, 500}, {48000, 459}, {8000, 2754}, {1000, 22028}, {192000, 115}};
    for (const Case& c : cases) {
        for (uint16_t channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(c.rate) + " Hz, channels " + std::to_string(channels));
            // Left rises from -20,000, right falls from 20,000.
            std::vector<int16_t> file;
            for (int f = 0; f < FRAMES; ++f) {
                file.push_back(static_cast<int16_t>(-20000 + STEP * f));
                if (channels == 2) file.push_back(static_cast<int16_t>(20000 - STEP * f));
            }
            const int sound = load(wav_fixtures::encode(wav_fixtures::pcm16(file, channels, c.rate)));
            ASSERT_GE(sound, 0) << load_failure_reason();
            ASSERT_EQ(sound_frames(sound), c.frames);
            const std::vector<int16_t> got = samples_of(sound);
            for (int f = 0; f < c.frames; ++f) {
                // Where frame f falls in the file, in file frames.
                const double at = static_cast<double>(f) * c.rate / AUDIO_RATE;
                for (int ch = 0; ch < channels; ++ch) {
                    const double want = ch == 0 ? -20000 + STEP * at : 20000 - STEP * at;
                    const int16_t sample = got[static_cast<size_t>(f) * channels + ch];
                    ASSERT_NEAR(sample, want, 1.0 + STEP / 1000.0) << "frame " << f << ", channel " << ch;
                }
            }
            // The first frame is the file's; the last lies within one frame of the mixer's of the file's last.
            EXPECT_EQ(got[0], -20000);
            EXPECT_NEAR(got[static_cast<size_t>(c.frames - 1) * channels], -20000 + STEP * (FRAMES - 1),
                        STEP * std::max(1.0, static_cast<double>(c.rate) / AUDIO_RATE));
            sound_free(sound);
        }
    }
}

// The bounds of what is taken: the rates at either end, and the longest sound.
TEST_F(AudioWav, RateAndLengthLimits) {
    for (uint32_t rate : {1000u, 192000u}) {
        const int sound = load(wav_fixtures::encode(wav_fixtures::pcm16(wav_fixtures::ramp(100), 1, rate)));
        EXPECT_GE(sound, 0) << rate << " Hz: " << load_failure_reason();
        sound_free(sound);
    }
    Wav longest;
    longest.bits = 8;
    longest.data.assign(static_cast<size_t>(AUDIO_SOUND_MAX_FRAMES), 128);
    const int sound = load(wav_fixtures::encode(longest));
    ASSERT_GE(sound, 0) << load_failure_reason();
    EXPECT_EQ(sound_frames(sound), AUDIO_SOUND_MAX_FRAMES);
    sound_free(sound);
    longest.data.push_back(128);
    EXPECT_EQ(load(wav_fixtures::encode(longest)), -1) << "one frame more than a sound may hold";
    EXPECT_STREQ(load_failure_reason(), LOAD_TOO_LARGE);
}

// Hostile and unsupported headers are refused cleanly, each with its reason, as bytes and as files.
TEST_F(AudioWav, HostileHeadersAreRefused) {
    using Edit = void (*)(Wav&);
    using Poke = void (*)(std::vector<uint8_t>&);
    struct Case {
        const char* name;
        Edit edit;
        Poke poke;  // a change to the bytes after writing, or null
        const char* reason;
    };
    const auto none = [](std::vector<uint8_t>&) {};
    const Case cases[] = {
        {"RIFF size beyond the bytes", [](Wav& w) { w.riff_size = 100000; }, none, LOAD_TRUNCATED},
        {"RIFF size 4 GiB", [](Wav& w) { w.riff_size = 0xFFFFFFFF; }, none, LOAD_TRUNCATED},
        {"data size beyond the bytes", [](Wav& w) { w.data_size = 41; }, none, LOAD_TRUNCATED},
        {"data size 4 GiB", [](Wav& w) { w.data_size = 0xFFFFFFFF; }, none, LOAD_TRUNCATED},
        {"data size 4 GiB less the header", [](Wav& w) { w.data_size = 0xFFFFFFF7; }, none, LOAD_TRUNCATED},
        {"zero channels", [](Wav& w) { w.channels = 0; w.block_align = 2; }, none, LOAD_NOT_A_WAV},
        {"three channels", [](Wav& w) { w.channels = 3; }, none, LOAD_NOT_A_WAV},
        {"eight channels", [](Wav& w) { w.channels = 8; }, none, LOAD_NOT_A_WAV},
        {"bits 0", [](Wav& w) { w.bits = 0; w.block_align = 2; }, none, LOAD_NOT_A_WAV},
        {"bits 12", [](Wav& w) { w.bits = 12; w.block_align = 2; }, none, LOAD_NOT_A_WAV},
        {"bits 24", [](Wav& w) { w.bits = 24; }, none, LOAD_NOT_A_WAV},
        {"bits 32", [](Wav& w) { w.bits = 32; }, none, LOAD_NOT_A_WAV},
        {"block align too small", [](Wav& w) { w.block_align = 1; }, none, LOAD_NOT_A_WAV},
        {"block align too large", [](Wav& w) { w.block_align = 4; }, none, LOAD_NOT_A_WAV},
        {"block align zero", [](Wav& w) { w.block_align = 0; }, none, LOAD_NOT_A_WAV},
        {"rate 0", [](Wav& w) { w.rate = 0; }, none, LOAD_NOT_A_WAV},
        {"rate 999", [](Wav& w) { w.rate = 999; }, none, LOAD_NOT_A_WAV},
        {"rate 192,001", [](Wav& w) { w.rate = 192001; }, none, LOAD_NOT_A_WAV},
        {"rate 4,294,967,295", [](Wav& w) { w.rate = 0xFFFFFFFF; }, none, LOAD_NOT_A_WAV},
        {"rate 2,147,483,648", [](Wav& w) { w.rate = 0x80000000; }, none, LOAD_NOT_A_WAV},
        {"floating-point samples", [](Wav& w) { w.format = 3; w.bits = 32; }, none, LOAD_NOT_A_WAV},
        {"compressed samples", [](Wav& w) { w.format = 2; }, none, LOAD_NOT_A_WAV},
        {"extensible, not PCM inside", [](Wav& w) { w.extensible = true; w.sub_format = 3; }, none, LOAD_NOT_A_WAV},
        {"extensible cut before its sub-format", [](Wav& w) { w.extensible = true; w.fmt_size = 24; }, none,
         LOAD_NOT_A_WAV},
        {"fmt chunk of 14 bytes", [](Wav& w) { w.fmt_size = 14; }, none, LOAD_NOT_A_WAV},
        {"no fmt before data", [](Wav& w) { w.data_before_fmt = true; }, none, LOAD_NOT_A_WAV},
        {"no fmt at all", [](Wav& w) { w.with_fmt = false; }, none, LOAD_NOT_A_WAV},
        {"no data", [](Wav& w) { w.with_data = false; }, none, LOAD_TRUNCATED},
        {"an empty data chunk", [](Wav& w) { w.data.clear(); }, none, LOAD_NO_SAMPLES},
        {"data shorter than one frame", [](Wav& w) { w.data.resize(1); }, none, LOAD_NO_SAMPLES},
        {"a chunk before fmt stating more than the file", [](Wav&) {},
         [](std::vector<uint8_t>& b) { b[16] = 0xFF; b[17] = 0xFF; b[18] = 0xFF; b[19] = 0x7F; }, LOAD_TRUNCATED},
        {"not RIFF", [](Wav&) {}, [](std::vector<uint8_t>& b) { b[3] = 'X'; }, LOAD_NOT_A_WAV},
        {"not WAVE", [](Wav&) {}, [](std::vector<uint8_t>& b) { b[8] = 'A'; }, LOAD_NOT_A_WAV},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        Wav wav = wav_fixtures::pcm16(wav_fixtures::ramp(20));
        c.edit(wav);
        std::vector<uint8_t> bytes = wav_fixtures::encode(wav);
        if (c.poke) c.poke(bytes);
        EXPECT_EQ(load(bytes), -1) << c.name;
        EXPECT_STREQ(load_failure_reason(), c.reason) << c.name;
        folder.write("hostile.wav", bytes);
        EXPECT_EQ(sound_load_wav(folder.at("hostile.wav").c_str()), -1) << c.name;
        EXPECT_STREQ(load_failure_reason(), c.reason) << c.name << ", from a file";
    }
    EXPECT_EQ(sound_from_wav(nullptr, 100), -1);
    EXPECT_STREQ(load_failure_reason(), LOAD_NOT_A_WAV);
    EXPECT_EQ(audio_voices_in_use(), 0);
    for (int i = 0; i < AUDIO_SOUND_COUNT; ++i) EXPECT_EQ(sound_frames(i), 0) << "a refused file left sound " << i;
}

// The chunks a writer puts beside the samples (here one JUNK chunk) are stepped over while they
// and every header fit in a megabyte: before the data, its chunk's header must end within the
// file's first megabyte; after it, the file may be a minute of samples (and a pad byte) longer.
// A chunk two bytes longer (chunks are of even length) is too large, from bytes and from a file.
TEST_F(AudioWav, ChunksBeyondTheSamplesAreBounded) {
    constexpr uint32_t HEAD = 1024 * 1024;
    constexpr uint32_t JUNK_MAX = HEAD - 12 - 24 - 8 - 8;  // RIFF, fmt, JUNK and data headers
    struct Case {
        const char* name;
        uint32_t junk_before, junk_after;  // JUNK bytes before and after the data
        int frames;                        // of 8-bit mono at the mixer's rate
        const char* reason;                // null: loaded
    };
    const Case cases[] = {
        {"a chunk before the data filling the megabyte", JUNK_MAX, 0, 100, nullptr},
        {"that chunk two bytes longer", JUNK_MAX + 2, 0, 100, LOAD_TOO_LARGE},
        {"a minute, then a chunk filling the megabyte", 0, JUNK_MAX, AUDIO_SOUND_MAX_FRAMES, nullptr},
        {"a minute, then that chunk two bytes longer", 0, JUNK_MAX + 2, AUDIO_SOUND_MAX_FRAMES, LOAD_TOO_LARGE},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wav wav;
        wav.bits = 8;
        wav.data.assign(static_cast<size_t>(c.frames), 200);
        if (c.junk_before > 0) wav.before_data = {{"JUNK", std::vector<uint8_t>(c.junk_before, 7)}};
        std::vector<uint8_t> bytes = wav_fixtures::encode(wav);
        if (c.junk_after > 0) {
            wav_fixtures::put_chunk(bytes, "JUNK", std::vector<uint8_t>(c.junk_after, 7), c.junk_after);
            const auto riff = static_cast<uint32_t>(bytes.size() - 8);
            for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(riff >> (8 * i));
        }
        folder.write("chunks.wav", bytes);
        for (const bool from_file : {false, true}) {
            SCOPED_TRACE(from_file ? "from a file" : "from bytes");
            const int sound = from_file ? sound_load_wav(folder.at("chunks.wav").c_str()) : load(bytes);
            if (c.reason != nullptr) {
                EXPECT_EQ(sound, -1);
                EXPECT_STREQ(load_failure_reason(), c.reason);
                continue;
            }
            ASSERT_GE(sound, 0) << load_failure_reason();
            EXPECT_EQ(sound_frames(sound), c.frames);
            EXPECT_EQ(samples_of(sound).back(), (200 - 128) * 256);
            sound_free(sound);
        }
    }
}

// Every prefix of a valid file is refused, read only within its bytes (each one is copied into
// a block of exactly its length, so a read past it is caught by the sanitizers), whether the
// RIFF size is left as it was or made to fit the prefix.
TEST_F(AudioWav, TruncatedAtEveryByteIsRefused) {
    Wav wav = wav_fixtures::pcm16(wav_fixtures::ramp(10), 2);
    wav.before_fmt = {{"LIST", {1, 2, 3}}};
    wav.before_data = {{"fact", {4, 5, 6, 7}}};
    const std::vector<uint8_t> whole = wav_fixtures::encode(wav);
    for (bool fit_riff : {false, true}) {
        for (size_t n = 0; n < whole.size(); ++n) {
            auto* prefix = static_cast<uint8_t*>(std::malloc(n ? n : 1));
            std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n), prefix);
            if (fit_riff && n >= 8)
                for (int i = 0; i < 4; ++i) prefix[4 + i] = static_cast<uint8_t>((n - 8) >> (8 * i));
            EXPECT_EQ(sound_from_wav(prefix, static_cast<uint32_t>(n)), -1) << n << " bytes";
            const std::string reason = load_failure_reason();
            EXPECT_TRUE(reason == LOAD_TRUNCATED || reason == LOAD_NOT_A_WAV) << n << " bytes: " << reason;
            if (n < 12) {
                EXPECT_EQ(reason, LOAD_NOT_A_WAV) << n << " bytes";
            }
            std::free(prefix);
        }
    }
    EXPECT_GE(load(whole), 0);
}

// A full table refuses a WAV as it refuses PCM; a freed slot takes the next one.
TEST_F(AudioWav, FullSoundTable) {
    const std::vector<uint8_t> bytes = wav_fixtures::encode(wav_fixtures::pcm16(wav_fixtures::ramp(8)));
    for (int i = 0; i < AUDIO_SOUND_COUNT; ++i) ASSERT_EQ(load(bytes), i);
    EXPECT_EQ(load(bytes), -1);
    EXPECT_STREQ(load_failure_reason(), LOAD_NO_SOUND_SLOT);
    sound_free(3);
    EXPECT_EQ(load(bytes), 3);
}

}  // namespace
