// audio_threads_test.cpp: the mixer fed from another thread while the game's
// thread plays, stops, frees and loads sounds as fast as it can.
//
// SDL's audio lock only locks while a device is open (without one it does
// nothing), so the device is opened on SDL's dummy driver: SDL's own audio
// thread then runs the callback, and a thread of the test runs it too, in a
// loop, under the same lock the way SDL takes it. Every sound is a constant
// UNIT played at full volume and centre, so every frame either thread mixes is
// the same on both sides and a multiple of HEARD (UNIT at the centre's gain)
// up to AUDIO_VOICES of them; a
// read of freed or half-written voice records breaks that (and the
// sanitizers report it). The checks do not depend on how the threads
// interleave.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <handheld/audio/audio.h>
#include "audio/mixer_impl.h"
#include "support/engine_reset.h"

using namespace handheld;

namespace {

constexpr int16_t UNIT = 1000;
constexpr int HEARD = UNIT * 23170 >> 15;  // a voice of UNIT at the centre, on each side (3 dB down)

// SDL_AUDIODRIVER set for the life of the record, put back after.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old, had_ = true;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_) setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::string saved_;
    bool had_ = false;
};

// The first frame of a mixed buffer that is not two equal multiples of HEARD in range; -1 when all are.
int bad_frame(const int16_t* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        const int left = samples[2 * f], right = samples[2 * f + 1];
        if (left != right || left % HEARD != 0 || left < 0 || left > AUDIO_VOICES * HEARD) return f;
    }
    return -1;
}

class AudioThreads : public test_support::EngineTest {};

TEST_F(AudioThreads, GameCallsWhileTheDeviceMixes) {
    const AudioDriver dummy("dummy");
    if (!audio_open()) GTEST_SKIP() << "SDL's dummy audio driver does not open here";

    std::atomic<bool> done{false};
    std::atomic<int> buffers{0}, bad{-1};
    std::thread device([&] {
        std::vector<int16_t> stream(2 * 301);
        while (!done.load()) {
            audio_lock();
            audio_callback(nullptr, reinterpret_cast<uint8_t*>(stream.data()), static_cast<int>(2 * stream.size()));
            audio_unlock();
            const int f = bad_frame(stream.data(), 301);
            if (f >= 0 && bad.load() < 0) bad = stream[2 * f];
            ++buffers;
            std::this_thread::yield();  // as a device between buffers: the game's calls get the lock
        }
    });

    // The game's side: sounds of several lengths come and go; plays outnumber the voices so
    // stealing happens; some loop, some are stopped, some end on their own.
    std::vector<int16_t> pcm(2 * 4000, UNIT);
    std::vector<int> held;
    int rounds = 0;
    for (; rounds < 600 || buffers.load() < 300; ++rounds) {
        const int32_t frames = 50 + (rounds * 37) % 3900;
        const int sound = sound_from_pcm(pcm.data(), frames, 1 + rounds % 2);
        ASSERT_GE(sound, 0);
        held.push_back(sound);
        const int32_t voice = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, rounds % 3 == 0);
        sound_play(held[static_cast<size_t>(rounds * 7) % held.size()], AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);
        if (rounds % 5 == 0) voice_stop(voice);
        if (rounds % 11 == 0) audio_set_muted(!audio_muted());
        EXPECT_LE(audio_voices_in_use(), AUDIO_VOICES);
        if (held.size() > 6) {
            // Free one from the middle, whose voices may be mixing at this moment.
            const auto at = held.begin() + static_cast<std::ptrdiff_t>(rounds % held.size());
            sound_free(*at);
            held.erase(at);
        }
        if (rounds % 97 == 0) {
            for (int s : held) sound_free(s);
            held.clear();
        }
        // Past the first rounds at full speed, each round waits for the device's side to mix a
        // buffer: on a loaded machine the scheduler might otherwise hardly run it at all.
        if (rounds >= 600) {
            const int seen = buffers.load();
            while (buffers.load() == seen) std::this_thread::yield();
        }
    }
    done = true;
    device.join();
    EXPECT_GE(buffers.load(), 300) << "the device's side hardly ran";
    EXPECT_EQ(bad.load(), -1) << "a mixed frame held " << bad.load();

    // Everything freed: the mix is silence, and nothing plays.
    for (int s : held) sound_free(s);
    EXPECT_EQ(audio_voices_in_use(), 0);
    audio_set_muted(false);
    std::vector<int16_t> after(2 * 64, 7);
    audio_lock();
    audio_callback(nullptr, reinterpret_cast<uint8_t*>(after.data()), static_cast<int>(2 * after.size()));
    audio_unlock();
    EXPECT_EQ(after, std::vector<int16_t>(2 * 64, 0));
    audio_close();
}

}  // namespace
