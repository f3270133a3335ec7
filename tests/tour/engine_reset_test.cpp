// engine_reset_test.cpp: a test that follows a game's finds the mixer as a
// fresh process has it. A game run ends with its cue sounds loaded, voices
// still playing and the device open (or closed, the voices then kept moving
// by the clock); the tour's tests read the voices and count the sounds, so
// what is left shows in them whenever a shuffled order puts them after it.
#include <gtest/gtest.h>

#include <handheld/audio/audio.h>
#include <handheld/platform/frame.h>
#include "assets/assets.h"
#include "audio/mixer_impl.h"
#include "game/sound.h"
#include "support/tour_fixture.h"
#include "support/virtual_clock.h"

using namespace handheld;

namespace {

struct Leftover {
    const char* name;
    bool device_open;  // else opened and closed: the voices move on by the frame loop's clock
};
void PrintTo(const Leftover& l, std::ostream* os) { *os << l.name; }

// What a game test leaves: every cue sound loaded, the last of them playing (one of them looping),
// the master turned down and muted, the frame loop on a virtual clock.
void leave_a_game_behind(const Leftover& left) {
    virtual_clock::install(1000);
    audio_open();
    if (!left.device_open) audio_close();
    for (int c = 0; c < virusflood::CUE_COUNT; ++c) {
        const auto& asset = virusflood::cue_asset(static_cast<virusflood::Cue>(c));
        const int sound = sound_from_wav(asset.data, asset.size);
        ASSERT_GE(sound, 0) << c;
        if (c >= virusflood::CUE_COUNT - AUDIO_VOICES) sound_play(sound, 28, 0, c % 2 == 0);
    }
    audio_set_volume(5);
    audio_set_muted(true);
}

// A tour test, as the shuffled order runs one after a game test.
class TourAfterGame : public TourTest, public ::testing::WithParamInterface<Leftover> {
protected:
    void SetUp() override {
        leave_a_game_behind(GetParam());
        TourTest::SetUp();
    }
};

TEST_P(TourAfterGame, FindsTheMixerOfAFreshProcess) {
    EXPECT_FALSE(audio_device_open());
    EXPECT_EQ(audio_voices_in_use(), 0);
    for (int s = 0; s < AUDIO_SOUND_COUNT; ++s) EXPECT_EQ(sound_frames(s), 0) << "sound " << s << " is still held";
    EXPECT_EQ(audio_volume(), AUDIO_VOLUME_MAX);
    EXPECT_FALSE(audio_muted());
    // The first playing is the first of the process, and before any audio_open nothing but
    // audio_mix moves it on, however far the frame loop's clock runs.
    const int16_t pcm[4] = {100, 100, 100, 100};
    const int sound = sound_from_pcm(pcm, 4, 1);
    ASSERT_EQ(sound, 0);
    virtual_clock::install(50);
    const int32_t voice = sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);
    EXPECT_EQ(voices[0].started, 0u);
    virtual_clock::advance(10000);
    EXPECT_TRUE(voice_playing(voice));
    EXPECT_EQ(voices[0].position, 0);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, TourAfterGame,
                         ::testing::Values(Leftover{"DeviceOpen", true}, Leftover{"DeviceClosedClockRunning", false}),
                         [](const ::testing::TestParamInfo<Leftover>& info) { return std::string(info.param.name); });

}  // namespace
