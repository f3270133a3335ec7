// audio_device_posix_test.cpp: a machine with no sound device, whatever this
// one has: the sound server named is not there, the sound library's
// configuration is missing and the old sound device's path leads nowhere.
// SDL tries every driver it has, each one fails, and the sound libraries'
// complaints (pages of them from the missing configuration) stay off the
// error stream: audio_open says false and nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include <handheld/audio/audio.h>

#include "support/engine_reset.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

class AudioNoDevice : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (size_t i = 0; i < std::size(NAMES); ++i) {
            const char* value = std::getenv(NAMES[i]);
            had_[i] = value != nullptr;
            saved_[i] = value ? value : "";
        }
        unsetenv("SDL_AUDIODRIVER");
        setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
        setenv("ALSA_CONFIG_PATH", folder_.at("no-alsa.conf").c_str(), 1);
        setenv("AUDIODEV", folder_.at("no-dsp").c_str(), 1);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(NAMES); ++i) {
            if (had_[i]) setenv(NAMES[i], saved_[i].c_str(), 1);
            else unsetenv(NAMES[i]);
        }
        EngineTest::TearDown();
    }

private:
    static constexpr const char* NAMES[] = {"SDL_AUDIODRIVER", "PULSE_SERVER", "ALSA_CONFIG_PATH", "AUDIODEV"};
    TempFolder folder_;
    std::string saved_[std::size(NAMES)];
    bool had_[std::size(NAMES)] = {};
};

}  // namespace

TEST_F(AudioNoDevice, OpenFailsSayingNothing) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const bool opened = audio_open();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(audio_device_open());
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    // Asked again (a game may retry), still nothing.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio_open());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
