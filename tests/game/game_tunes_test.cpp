// game_tunes_test.cpp: which tune the game plays on which screen, and its
// music switch, through the real game_main and the scripted player.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/tunes.h"
#include "support/engine_reset.h"
#include "support/game_player.h"
#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>

using namespace handheld;

namespace {

class GameTunesTest : public test_support::EngineTest {
protected:
    GamePlayer player;
    void TearDown() override {
        tunes_set_on(true);
        EngineTest::TearDown();
    }
};

// The rules screen has its tune, play the other one from the deal on, a board's end fades it out;
// a tap on the switch stops the music and counts for nothing else, a second tap brings the screen's
// tune back from its top, and M's mute leaves the choice alone.
TEST_F(GameTunesTest, EachScreenHasItsTuneAndTheSwitchStopsIt) {
    std::set<std::pair<std::string, int>> heard;  // (phase, tune) pairs seen
    int switch_at = -1, moves_before = -1, step = 0;
    bool quiet_checked = false, back_checked = false, mute_checked = false;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = game_phase();
        heard.insert({phase_name(now), tune_playing()});
        if (now == Phase::Rules && (p.frame == 40 || p.frame == 48)) p.tap(120, 200);  // show all, then leave
        if (now == Phase::Play && step == 0 && p.frame > switch_at + 20) {
            EXPECT_EQ(tune_playing(), TUNE_PLAY);
            moves_before = moves_left;
            p.tap(MUSIC_SWITCH_X, MUSIC_SWITCH_Y);
            switch_at = p.frame;
            step = 1;
        } else if (step == 1 && p.frame == switch_at + 10) {
            EXPECT_FALSE(music_playing());
            EXPECT_FALSE(tunes_on());
            EXPECT_EQ(game_sprite(SPR_MUSIC_SWITCH).frame, 1);
            EXPECT_EQ(moves_left, moves_before) << "the tap on the switch made a move";
            EXPECT_EQ(game_phase(), Phase::Play);
            quiet_checked = true;
            p.tap(MUSIC_SWITCH_X, MUSIC_SWITCH_Y);
            step = 2;
        } else if (step == 2 && p.frame == switch_at + 20) {
            EXPECT_EQ(tune_playing(), TUNE_PLAY);
            EXPECT_LT(music_frames_played(), AUDIO_RATE) << "the tune starts again from its top";
            back_checked = true;
            p.press_key(KEY_M);
            step = 3;
        } else if (step == 3 && p.frame == switch_at + 25) {
            EXPECT_TRUE(audio_muted());
            EXPECT_EQ(tune_playing(), TUNE_PLAY) << "the mute silences the music, the music plays on";
            mute_checked = true;
            p.press_key(KEY_M);
            step = 4;
        } else if (step == 4 && now == Phase::Play && p.frame > switch_at + 30) {
            // Win the board: every cell the next colour.
            const int c = (board.current_colour + 1) % COLOUR_COUNT;
            for (uint8_t& v : board.cell_colour)
                if (!(v & ACTIVATED)) v = static_cast<uint8_t>(c);
            p.tap_button(c);
            step = 5;
        } else if (step == 5 && now == Phase::Circling) {
            p.press_key(KEY_RSHIFT);
            step = 6;
        }
    };
    player.run(game_main);
    EXPECT_TRUE(quiet_checked && back_checked && mute_checked);
    EXPECT_TRUE(heard.count({"rules", TUNE_RULES}));
    EXPECT_FALSE(heard.count({"rules", TUNE_PLAY}));
    EXPECT_TRUE(heard.count({"play loop", TUNE_PLAY}));
    EXPECT_FALSE(heard.count({"play loop", TUNE_RULES}));
    EXPECT_FALSE(heard.count({"circling", TUNE_PLAY})) << "the board's end fades the tune out";
}

// The settings the game's saved record keeps: off stays off on every screen until turned on; the
// volume is the music voice's.
TEST_F(GameTunesTest, MusicOffStaysOffAndTheVolumeIsTheVoices) {
    tunes_set_volume(40);
    EXPECT_EQ(tunes_volume(), 32);
    tunes_set_volume(9);
    EXPECT_EQ(music_volume(), 9);
    int played = 0;
    player.on_frame = [&](GamePlayer& p) {
        if (p.frame == 1) tunes_set_on(false);
        if (p.frame > 1 && tune_playing() != TUNE_NONE) ++played;
        if (game_phase() == Phase::Rules && (p.frame == 40 || p.frame == 48)) p.tap(120, 200);
        if (game_phase() == Phase::Play) p.press_key(KEY_RSHIFT);
    };
    player.run(game_main);
    EXPECT_EQ(played, 0);
    EXPECT_EQ(game_sprite(SPR_MUSIC_SWITCH).frame, 1);
}

}  // namespace
