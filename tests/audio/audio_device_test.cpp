// audio_device_test.cpp: the sound device opened through SDL's own drivers,
// never a sound card: the dummy driver opens and discards, the disk driver
// writes the mix to a file, where a sound played is found sample for sample
// in the device's format (16-bit stereo, left first), and a driver that does
// not exist leaves the game silent with every call still working. The disk
// test waits (at most ten seconds) for the device's own thread to mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <handheld/audio/audio.h>

#include "support/engine_reset.h"
#include "support/temp_folder.h"
#include "support/virtual_clock.h"

using namespace handheld;

namespace {

// Environment variables set for one test and put back after it.
class ScopedEnv {
public:
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class AudioDevice : public test_support::EngineTest {};

// A mono sound of distinct values, none of which halves to 0.
std::vector<int16_t> pattern(int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(100 + (i * 7919) % 20000);
    return samples;
}

std::vector<int16_t> file_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// Where the written mix holds the expected stereo frames, from its first sound on: -1 when the file
// ends before them, -2 when it holds other samples.
int64_t found_at(const std::vector<int16_t>& mix, const std::vector<int16_t>& expected) {
    size_t first = 0;
    while (first < mix.size() && mix[first] == 0) ++first;
    first &= ~size_t{1};  // a whole frame
    if (mix.size() < first + expected.size()) return -1;
    for (size_t i = 0; i < expected.size(); ++i)
        if (mix[first + i] != expected[i]) return -2;
    return static_cast<int64_t>(first / 2);
}

}  // namespace

TEST_F(AudioDevice, DummyDriverOpensAndCloses) {
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(audio_open());
    EXPECT_TRUE(audio_device_open());
    EXPECT_TRUE(audio_open());  // a second open keeps the first
    audio_close();
    EXPECT_FALSE(audio_device_open());
    EXPECT_TRUE(audio_open());  // and it opens again after a close
    audio_close();
}

// The sound played at half volume, hard left, is in the file exactly: every
// left sample halved, every right one silent.
TEST_F(AudioDevice, DiskDriverWritesTheMixAsPlayed) {
    TempFolder folder;
    const std::string file = folder.at("mix.raw");
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", file);
    env.set("SDL_DISKAUDIODELAY", "1");
    const std::vector<int16_t> samples = pattern(3000);
    const int sound = sound_from_pcm(samples.data(), static_cast<int32_t>(samples.size()), 1);
    ASSERT_GE(sound, 0);
    std::vector<int16_t> expected;
    for (const int16_t s : samples) {
        expected.push_back(static_cast<int16_t>(s >> 1));
        expected.push_back(0);
    }
    ASSERT_TRUE(audio_open()) << "SDL's disk driver did not open";
    const int32_t voice = sound_play(sound, AUDIO_VOLUME_MAX / 2, AUDIO_PAN_LEFT, false);
    ASSERT_GE(voice, 0);
    // The device's thread writes each buffer as soon as it is mixed; the file is read once the
    // device is closed (Windows lets nobody read a file SDL is writing).
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (voice_playing(voice) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(voice_playing(voice)) << "the device never mixed the whole sound";
    audio_close();
    const int64_t at = found_at(file_samples(file), expected);
    EXPECT_GE(at, 0) << (at == -1 ? "the sound is not whole in the file" : "the file holds other samples");
}

TEST_F(AudioDevice, MissingDriverLeavesTheGameSilentAndWorking) {
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    const bool opened = audio_open();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(audio_device_open());
    EXPECT_EQ(printed, "");
    const std::vector<int16_t> samples = pattern(100);
    const int sound = sound_from_pcm(samples.data(), 100, 1);
    const int32_t voice = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, true);
    EXPECT_TRUE(voice_playing(voice));
    audio_close();  // nothing to close
    EXPECT_FALSE(audio_device_open());
}

// Without a device the voices keep the frame loop's time, unheard: after a failed open a one-shot ends
// when its length has gone by on the (virtual) clock and a loop goes on; after audio_close the same;
// before any audio_open nothing moves them.
TEST_F(AudioDevice, WithoutADeviceVoicesKeepTheClocksTime) {
    virtual_clock::install();
    const std::vector<int16_t> samples = pattern(AUDIO_RATE / 10);  // 100 ms
    const int sound = sound_from_pcm(samples.data(), static_cast<int32_t>(samples.size()), 1);
    ASSERT_GE(sound, 0);
    const int32_t before = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);
    virtual_clock::advance(500);
    EXPECT_TRUE(voice_playing(before)) << "voices moved on before any audio_open";
    voice_stop(before);

    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    ASSERT_FALSE(audio_open());
    struct Step {
        uint32_t advance_ms;
        bool once_playing, loop_playing;
    };
    const int32_t once = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);
    const int32_t loop = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, true);
    for (const Step step : {Step{60, true, true}, Step{30, true, true}, Step{20, false, true},
                            Step{60000, false, true}, Step{3600000, false, true}}) {
        virtual_clock::advance(step.advance_ms);
        EXPECT_EQ(voice_playing(once), step.once_playing) << "after " << step.advance_ms << " ms more";
        EXPECT_EQ(voice_playing(loop), step.loop_playing) << "after " << step.advance_ms << " ms more";
    }
    EXPECT_EQ(audio_voices_in_use(), 1);
    voice_stop_all();

    // A device that was open and is closed: the same clock from the close on.
    env.set("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(audio_open());
    audio_close();
    const int32_t after_close = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);
    virtual_clock::advance(90);
    EXPECT_TRUE(voice_playing(after_close));
    virtual_clock::advance(20);
    EXPECT_FALSE(voice_playing(after_close));
}
