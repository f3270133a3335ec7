// game_sound_test.cpp: what the game plays, and its mute switch, through the real game_main.
//
// The scripted player (game_player.h) plays; the game's sound seam records
// every cue it starts instead of mixing it, with the frame it came in, so the
// cues can be matched with what the screen showed around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game/sound.h"
#include "support/game_player.h"
#include "support/engine_reset.h"
#include "assets/assets.h"
#include <handheld/audio/audio.h>
#include "audio/mixer_impl.h"

using namespace handheld;

namespace {

struct Played {
    int cue;  // -1 for a sound that is no cue of the game
    int volume, pan, frame;
};

std::vector<Played>* recording = nullptr;

int32_t record_play(int sound, int volume, int pan, bool loop) {
    EXPECT_FALSE(loop) << "the game loops no sound";
    int cue = -1;
    for (int c = 0; c < CUE_COUNT; ++c)
        if (cue_sounds[c] == sound) cue = c;
    const int frame = GamePlayer::current() ? GamePlayer::current()->frame : -1;
    recording->push_back({cue, volume, pan, frame});
    return -1;
}

bool is_note(int cue) { return cue >= CUE_WAVE_FIRST && cue < CUE_COUNT; }

std::string cue_name(int cue) {
    switch (cue) {
        case CUE_TAP: return "tap";
        case CUE_FLIGHT: return "flight";
        case CUE_WON: return "won";
        case CUE_GAME_OVER: return "game over";
        case CUE_TICK: return "ticks";
        default: return is_note(cue) ? "notes" : "unknown";
    }
}

// The cues in order, each run of ticks or of wave notes as one entry.
std::vector<std::string> summary(const std::vector<Played>& played) {
    std::vector<std::string> out;
    for (const Played& p : played) {
        const std::string name = cue_name(p.cue);
        if ((name == "ticks" || name == "notes") && !out.empty() && out.back() == name) continue;
        out.push_back(name);
    }
    return out;
}

class GameSoundTest : public test_support::EngineTest {
protected:
    GamePlayer player;
    std::vector<Played> played;
    std::vector<Phase> phases{Phase::Other};  // phases[f]: what pump f saw

    void SetUp() override {
        EngineTest::SetUp();  // not muted, no sounds left from another test
        recording = &played;
        sound_seams.play = record_play;
    }
    void TearDown() override {
        sound_seams = {};
        recording = nullptr;
        EngineTest::TearDown();
    }
    Phase phase_at(int frame) const {
        return frame >= 0 && frame < static_cast<int>(phases.size()) ? phases[frame] : Phase::Other;
    }
};

// A whole scripted series: the rules typed out and left, three moves, a
// winning move, CONTINUE, a lost game, PLAY AGAIN, the rules again.
TEST_F(GameSoundTest, AScriptedSeriesStartsEachCueWhereItsEventIs) {
    int rules_seen = 0, leave_at = -1, game = 0, moves = 0, wait_until = 0;
    Phase prev = Phase::Other;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = game_phase();
        phases.push_back(now);
        if (now == Phase::Rules) {
            if (prev != Phase::Rules) leave_at = p.frame + 40 - 10 * rules_seen++;
            if (p.frame == leave_at || p.frame == leave_at + 8) p.tap(120, 200);  // show whole, then leave
        }
        if (now == Phase::DealFade && prev != Phase::DealFade) ++game, moves = 0;
        if (now == Phase::Play && p.frame >= wait_until) {
            wait_until = p.frame + 5;
            if (game == 1 && moves < 3) {
                p.tap_button(colour_not_filling());
            } else if (game == 1) {
                const int c = (board.current_colour + 1) % COLOUR_COUNT;
                for (uint8_t& v : board.cell_colour)
                    if (!(v & ACTIVATED)) v = static_cast<uint8_t>(c);
                p.tap_button(c);
            } else if (game == 2) {
                moves_left = 1;
                p.tap_button(colour_not_filling());
            } else {
                p.press_key(KEY_RSHIFT);
            }
            ++moves;
        }
        if (now == Phase::Circling && p.frame % 40 == 0) p.tap(120, 200);
        prev = now;
    };
    ASSERT_EQ(player.run(game_main), 0);
    phases.push_back(Phase::Other);

    const std::vector<std::string> expected = {
        "ticks", "tap",                                                            // the rules
        "tap", "flight", "notes", "tap", "flight", "notes", "tap", "flight", "notes",  // three moves
        "tap", "flight", "notes", "won", "tap",                                    // the win, CONTINUE
        "tap", "flight", "notes", "game over", "tap",                              // the loss, PLAY AGAIN
        "ticks", "tap"};                                                           // the rules again
    EXPECT_EQ(summary(played), expected);

    // Which screen each cue is heard over (the frame after its call) or taken
    // from (the frame whose input started it).
    int frames_with_tick = 0, last_tick_frame = -1;
    for (size_t k = 0; k < played.size(); ++k) {
        const Played& s = played[k];
        SCOPED_TRACE(testing::Message() << "cue " << k << " (" << cue_name(s.cue) << ") at frame " << s.frame);
        EXPECT_GE(s.pan, AUDIO_PAN_LEFT);
        EXPECT_LE(s.pan, AUDIO_PAN_RIGHT);
        EXPECT_GT(s.volume, 0);
        switch (s.cue) {
            case CUE_TICK:
                EXPECT_EQ(phase_at(s.frame + 1), Phase::Rules);
                EXPECT_NE(s.frame, last_tick_frame) << "at most one tick a frame";
                last_tick_frame = s.frame;
                ++frames_with_tick;
                break;
            case CUE_FLIGHT:
                EXPECT_EQ(phase_at(s.frame + 1), Phase::Flight);
                ASSERT_GT(k, 0u);
                EXPECT_EQ(played[k - 1].cue, CUE_TAP);
                EXPECT_EQ(played[k - 1].frame, s.frame) << "the tap and the flight start together";
                break;
            case CUE_WON:
            case CUE_GAME_OVER:  // on the fade's first frame, still fully transparent
                EXPECT_EQ(phase_at(s.frame + 2), Phase::EndFade);
                break;
            case CUE_TAP: {
                const Phase from = phase_at(s.frame);
                const bool move = k + 1 < played.size() && played[k + 1].cue == CUE_FLIGHT;
                EXPECT_TRUE(move ? from == Phase::Play : (from == Phase::Rules || from == Phase::Circling))
                    << phase_name(from);
                break;
            }
            default:
                EXPECT_TRUE(is_note(s.cue));
                EXPECT_EQ(phase_at(s.frame + 1), Phase::Wave);
                break;
        }
    }
    // Every third letter of the first rules screen ticks until the first tap (two letters a frame).
    EXPECT_GE(frames_with_tick, 2 * 40 / 3 - 2);

    // Each run of notes: one note per frame of the wave, ring r playing note
    // min(r, 15), quieter than the tap and leaning towards the left where the
    // wave starts.
    int tap_volume = 0;
    for (const Played& s : played)
        if (s.cue == CUE_TAP) tap_volume = s.volume;
    int runs = 0, longest = 0;
    for (size_t k = 0; k < played.size();) {
        if (!is_note(played[k].cue)) {
            ++k;
            continue;
        }
        SCOPED_TRACE(testing::Message() << "wave " << runs);
        const int first = played[k].frame;
        EXPECT_LT(played[k].pan, 0) << "the start cell lies at the left";
        int ring = 0;
        for (; k < played.size() && is_note(played[k].cue); ++k, ++ring) {
            EXPECT_EQ(played[k].cue - CUE_WAVE_FIRST, std::min(ring, WAVE_NOTES - 1)) << "ring " << ring;
            EXPECT_EQ(played[k].frame, first + ring) << "ring " << ring;
            EXPECT_LT(played[k].volume, tap_volume);
            EXPECT_LE(std::abs(played[k].pan), 10);
        }
        int wave_frames = 0;
        for (int f = first + 1; phase_at(f) == Phase::Wave; ++f) ++wave_frames;
        EXPECT_EQ(ring, wave_frames) << "one note for each ring drawn";
        longest = std::max(longest, ring);
        ++runs;
    }
    EXPECT_EQ(runs, 5);
    EXPECT_GT(longest, WAVE_NOTES) << "the winning flood runs up the whole scale and stays on its top note";
}

// The flight's voice leans with the creature, frame by frame, from the
// button's side of the screen to the start cell's at the left. The test's
// seam plays it looping, so the device's own clock cannot end it first.
int32_t flight_voice = -1;
int32_t play_flight_looping(int sound, int volume, int pan, bool) {
    const bool flight = sound == cue_sounds[CUE_FLIGHT];
    const int32_t voice = sound_play(sound, volume, pan, flight);
    if (flight) flight_voice = voice;
    return voice;
}

int voice_pan(int32_t handle) {
    for (int v = 0; v < AUDIO_VOICES; ++v)
        if (voices[v].samples && voices[v].handle == handle) return voices[v].pan;
    return 99;
}

TEST_F(GameSoundTest, TheFlightLeansWithTheCreature) {
    sound_seams.play = play_flight_looping;
    flight_voice = -1;
    int rules_taps = 0;
    bool moved = false;
    std::vector<int> pans, expected;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = game_phase();
        if (now == Phase::Rules && p.frame % 5 == 0 && rules_taps++ < 2) p.tap(120, 200);
        if (now == Phase::Play && moved) p.press_key(KEY_RSHIFT);
        if (now == Phase::Play && !moved) {
            moved = true;
            p.tap_button(board.current_colour == 6 ? 5 : 6);
        }
        if (now == Phase::Flight) {
            audio_lock();
            pans.push_back(voice_pan(flight_voice));
            audio_unlock();
            expected.push_back(pan_of_x(sprites[SPR_DROP]->x));
        }
    };
    ASSERT_EQ(player.run(game_main), 0);
    voice_stop(flight_voice);
    ASSERT_EQ(pans.size(), static_cast<size_t>(MOVE_FLIGHT_FRAMES));
    EXPECT_EQ(pans, expected);
    EXPECT_GE(pans.front(), 8);  // button 5 or 6, on the right
    EXPECT_LT(pans.back(), -8);
}

// M and a tap on the speaker flip the mute on the rules screen, in play and
// on an end screen, the speaker's picture follows, and neither counts as the
// tap or key the screen waits for. No frame shows the speaker over a button
// or the board.
TEST_F(GameSoundTest, MAndTheSpeakerToggleMuteOnEveryScreen) {
    struct Step {
        Phase screen;
        bool by_key;  // M, else a tap on the speaker
    };
    const Step steps[] = {{Phase::Rules, true},  {Phase::Rules, false},    {Phase::Play, false},
                          {Phase::Play, true},   {Phase::Circling, true}, {Phase::Circling, false}};
    size_t step = 0;
    int acted_at = -1, rules_taps = 0, glyphs_then = 0;
    uint8_t moves_then = 0;
    bool muted_before = false, ending = false;
    std::vector<std::string> faults;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = game_phase();
        for (int y = SPEAKER_Y - SPEAKER_SIZE / 2; y < SPEAKER_Y + SPEAKER_SIZE / 2; ++y)
            for (int x = SPEAKER_X - SPEAKER_SIZE / 2; x < SPEAKER_X + SPEAKER_SIZE / 2; ++x)
                if (GamePlayer::buttons_at(x, y) != 0)
                    faults.push_back("frame " + std::to_string(p.frame) + ": a button under the speaker");
        // The board's lowest cell (an odd column's last) stays above the speaker.
        const Sprite* low_cell = sprites[SPR_CELL_BASE + cell_index(BOARD_COLUMNS - 1, BOARD_ROWS - 1)];
        if (low_cell && low_cell->y + CELL_FRAME_HEIGHT >= SPEAKER_Y - SPEAKER_SIZE / 2)
            faults.push_back("the board reaches the speaker");

        if (acted_at >= 0 && p.frame == acted_at + 1) {
            // The frame after the press: the switch has flipped, the screen has not moved on.
            const Step& s = steps[step];
            SCOPED_TRACE(testing::Message() << "step " << step << (s.by_key ? " (M)" : " (speaker)"));
            EXPECT_NE(audio_muted(), muted_before);
            EXPECT_EQ(sprites[SPR_SPEAKER]->frame, audio_muted() ? 1 : 0);
            EXPECT_EQ(now, s.screen) << phase_name(now);
            if (s.screen == Phase::Rules) {
                EXPECT_EQ(rules_glyphs(), glyphs_then + 2) << "the rules go on typing, two letters a frame";
            }
            if (s.screen == Phase::Play) {
                EXPECT_EQ(moves_left, moves_then);
            }
            for (const Played& heard : played)
                EXPECT_FALSE(heard.frame == acted_at && heard.cue == CUE_TAP) << "taken as a tap on the screen";
            acted_at = -1;
            ++step;
        }
        if (acted_at >= 0) return;
        if (step < std::size(steps) && now == steps[step].screen && p.frame % 10 == 0) {
            muted_before = audio_muted();
            glyphs_then = rules_glyphs();
            moves_then = moves_left;
            acted_at = p.frame;
            if (steps[step].by_key) p.press_key(KEY_M);
            else p.tap(SPEAKER_X, SPEAKER_Y);
            return;
        }
        // Move the game on to the next screen a step needs.
        if (now == Phase::Rules && step >= 2 && p.frame % 10 == 5 && rules_taps++ < 2) p.tap(120, 200);
        if (now == Phase::Play && step >= 4 && !ending) {
            ending = true;
            moves_left = 1;
            p.tap_button(colour_not_filling());
        }
        if (step == std::size(steps) && (now == Phase::Circling || now == Phase::Play)) p.press_key(KEY_RSHIFT);
    };
    ASSERT_EQ(player.run(game_main), 0);
    EXPECT_EQ(step, std::size(steps));
    EXPECT_FALSE(audio_muted()) << "six flips end where they started";
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// The most the game starts at once, mixed through the engine at the game's
// volumes and leaning pans: the last six notes of a long wave (ring cadence
// 25 ms), then a tap and the flight (a move made at once), or the won
// jingle, or the game-over fall. The mix never reaches the clamp.
class GameMixTest : public test_support::EngineTest {};

TEST_F(GameMixTest, TheLoudestOverlapsStayUnclipped) {
    struct Case {
        const char* name;
        std::vector<Cue> after_notes;
        int pan;
    };
    const Case cases[] = {{"a move", {CUE_TAP, CUE_FLIGHT}, -16},
                          {"a move on the right", {CUE_TAP, CUE_FLIGHT}, 16},
                          {"the win", {CUE_WON}, 0},
                          {"the loss", {CUE_GAME_OVER}, 0}};
    int sounds[CUE_COUNT];
    for (int c = 0; c < CUE_COUNT; ++c) {
        sounds[c] = sound_from_wav(cue_asset(static_cast<Cue>(c)).data, cue_asset(static_cast<Cue>(c)).size);
        ASSERT_GE(sounds[c], 0) << c;
    }
    constexpr int32_t RING_FRAMES = AUDIO_RATE / 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        voice_stop_all();
        std::vector<int16_t> out(2 * RING_FRAMES);
        int peak = 0;
        auto mix = [&](int chunks) {
            for (int k = 0; k < chunks; ++k) {
                audio_mix(out.data(), RING_FRAMES);
                for (int16_t v : out) peak = std::max(peak, std::abs(int{v}));
            }
        };
        for (int note = WAVE_NOTES - 6; note < WAVE_NOTES; ++note) {
            const Cue cue = static_cast<Cue>(CUE_WAVE_FIRST + note);
            sound_play(sounds[cue], cue_volume(cue), c.pan * 10 / 16, false);
            if (note < WAVE_NOTES - 1) mix(1);
        }
        for (Cue cue : c.after_notes) sound_play(sounds[cue], cue_volume(cue), c.pan, false);
        mix(3 * 40);  // three seconds: every sound to its end
        EXPECT_EQ(audio_voices_in_use(), 0);
        EXPECT_GT(peak, 1000) << "heard at all";
        EXPECT_LT(peak, 32767) << "the clamp is reached";
        std::printf("%s: peak %d of 32767\n", c.name, peak);
    }
}

}  // namespace
