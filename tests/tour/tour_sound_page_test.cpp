// Engine tour tests: the Sound page driven by the stylus and the keys on the
// virtual clock. Nothing is heard: each run closes the sound device (the
// tests' dummy driver, or none) in its first frames, before any voice plays,
// so the engine mixes the frames gone by itself, unheard, and the voices keep
// the virtual clock's time; the tests read the mixer's voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "audio/mixer_impl.h"
#include "support/tour_fixture.h"
#include "tour/sounds.h"
#include "tour/tour.h"

using namespace handheld;
using namespace tour;

namespace {

// Where the page keeps what the tests look at.
constexpr uint8_t SOUND_WRITING = 5;  // its text layer
constexpr uint8_t ITEM_DEVICE = 0, ITEM_STEAL = 20, ITEM_VOLUME = 21, ITEM_PAN = 22, ITEM_MUTE = 1 + 7, ITEM_IN_USE = 10,
                  ITEM_NUMBER_FIRST = 30, ITEM_LEGEND = 38;
constexpr int VOICE_X0 = 6, VOICE_Y0 = 116, VOICE_W = 25, VOICE_STEP = 29;  // the row of voices' boxes
constexpr int PANEL_X0 = 2, PANEL_X1 = 237, PANEL_Y1 = 184;  // the panel behind it
enum Button { TAP, FLIGHT, SCALE, WON, LOST, TICK, DRONE, MUTE };
constexpr int TRACK_X0 = 76, TRACK_X1 = 228, VOLUME_Y = 206, PAN_Y = 236;
constexpr int FRAME_SAMPLES = AUDIO_RATE / 40;  // the mix of one frame, rounded down

int button_x(int b) { return 6 + b % 4 * 58 + 27; }
int button_y(int b) { return 40 + b / 4 * 28 + 12; }
void tap_button(GamePlayer& p, int b) { p.tap(button_x(b), button_y(b)); }

// The length in frames of a stored WAV, as the mixer reads it.
int32_t wav_frames(const TourSound& wav) {
    const int s = sound_from_wav(wav.data, wav.size);
    const int32_t frames = sound_frames(s);
    sound_free(s);
    return frames;
}

// The voices playing now, as the mixer holds them.
std::vector<Voice> playing() {
    std::vector<Voice> out;
    for (int v = 0; v < AUDIO_VOICES; ++v)
        if (voices[v].samples) out.push_back(voices[v]);
    return out;
}

const Voice* looping_voice() {
    for (int v = 0; v < AUDIO_VOICES; ++v)
        if (voices[v].samples && voices[v].loop) return &voices[v];
    return nullptr;
}

class TourSoundTest : public TourTest {};

// A script that turns to the Sound page (left of the first page, unless a run before it
// left the tour there) with the device closed.
TourScript on_sound_page() {
    TourScript s;
    s.at(1, [](GamePlayer& p) {
        audio_close();
        if (tour_page != PAGE_SOUND) p.press_key(KEY_LEFT);
    });
    s.at(3, [](GamePlayer&) { ASSERT_EQ(tour_page, PAGE_SOUND); });
    return s;
}

// A tap on each effect's button starts one voice with that effect's sound, at the sliders'
// volume and the centre, once; it frees itself when its sound has played.
TEST_F(TourSoundTest, EffectButtonStartsItsSoundOnce) {
    struct Case {
        const char* name;
        Button button;
        const TourSound* wav;
    };
    const Case cases[] = {{"tap", TAP, &TOUR_SOUND_TAP},     {"flight", FLIGHT, &TOUR_SOUND_FLIGHT},
                          {"won", WON, &TOUR_SOUND_WON},     {"lost", LOST, &TOUR_SOUND_GAME_OVER},
                          {"tick", TICK, &TOUR_SOUND_TICK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t frames = wav_frames(*c.wav);
        ASSERT_GT(frames, 0);
        const int last_frame = 5 + (frames + FRAME_SAMPLES - 1) / FRAME_SAMPLES;  // the frame its last samples mix
        TourScript s = on_sound_page();
        std::vector<Voice> started;
        int in_use_after = -1;
        s.at(5, [&](GamePlayer& p) { tap_button(p, c.button); });
        s.at(6, [&](GamePlayer&) { started = playing(); });
        s.at(last_frame + 2, [&](GamePlayer&) { in_use_after = audio_voices_in_use(); });
        EXPECT_EQ(s.run(), 1000);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].frames, frames) << "the voice plays the button's sound";
        EXPECT_FALSE(started[0].loop);
        EXPECT_EQ(started[0].volume, 24);
        EXPECT_EQ(started[0].pan, AUDIO_PAN_CENTRE);
        EXPECT_EQ(in_use_after, 0) << "the voice ends with its sound, mixed unheard";
    }
}

// The scale button plays the sixteen wave notes one after another, each a sound of its own.
TEST_F(TourSoundTest, ScaleButtonRunsUpTheNotes) {
    TourScript s = on_sound_page();
    std::vector<int> notes;  // the sound of every voice as it starts, in order
    std::set<int32_t> seen;
    s.at(5, [](GamePlayer& p) { tap_button(p, SCALE); });
    for (int f = 6; f < 6 + 40; ++f)
        s.at(f, [&](GamePlayer&) {
            for (const Voice& v : playing())
                if (seen.insert(v.handle).second) notes.push_back(v.sound);
        });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_EQ(notes.size(), 16u);
    EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end()));
    EXPECT_EQ(std::set<int>(notes.begin(), notes.end()).size(), 16u) << "sixteen different notes";
    const std::vector<Voice> none = playing();
    EXPECT_TRUE(none.empty()) << "every note has ended";
}

// Dragging the sliders changes the looping drone as it plays, and the next sound starts at
// the values shown; the keys step the volume too.
TEST_F(TourSoundTest, SlidersSetTheLoopLiveAndTheNextVoice) {
    TourScript s = on_sound_page();
    int drone_volume = -1, drone_pan = 99;
    Voice next{};
    std::string volume_label, pan_label;
    s.at(4, [](GamePlayer& p) { tap_button(p, DRONE); });
    // Volume: from the knob (24 of 32) to the track's middle, 16.
    const int mid = (TRACK_X0 + TRACK_X1) / 2;
    const int after_volume = s.stroke(6, {{TRACK_X0 + 114, VOLUME_Y}, {140, VOLUME_Y + 6}, {mid, VOLUME_Y + 4}});
    s.at(after_volume - 1, [&](GamePlayer&) {
        ASSERT_NE(looping_voice(), nullptr);
        drone_volume = looping_voice()->volume;  // while the stylus still holds the knob
    });
    // Pan: dragged past the track's right end, which is as far right as it goes.
    const int after_pan = s.stroke(after_volume + 1, {{mid, PAN_Y}, {200, PAN_Y - 8}, {239, PAN_Y}});
    s.at(after_pan, [&](GamePlayer& p) {
        drone_pan = looping_voice() ? looping_voice()->pan : 99;
        volume_label = item_text(SOUND_WRITING, ITEM_VOLUME);
        pan_label = item_text(SOUND_WRITING, ITEM_PAN);
        tap_button(p, TAP);
    });
    s.at(after_pan + 1, [&](GamePlayer& p) {
        for (const Voice& v : playing())
            if (!v.loop) next = v;
        p.press_key(KEY_UP);  // 16 + 4
    });
    int stepped = -1;
    s.at(after_pan + 3, [&](GamePlayer&) { stepped = looping_voice() ? looping_voice()->volume : -1; });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(drone_volume, 16);
    EXPECT_EQ(drone_pan, AUDIO_PAN_RIGHT);
    EXPECT_EQ(volume_label, "volume 16");
    EXPECT_EQ(pan_label, "pan +32");
    ASSERT_NE(next.samples, nullptr) << "the tap after the drags plays";
    EXPECT_EQ(next.volume, 16);
    EXPECT_EQ(next.pan, AUDIO_PAN_RIGHT);
    EXPECT_EQ(stepped, 20);
}

// Nine taps of a long effect with the drone looping: the eighth and ninth take the two
// oldest one-shot voices, the drone keeps its voice, and the page names the voice taken.
TEST_F(TourSoundTest, MoreThanEightVoicesStealTheOldestOneShot) {
    TourScript s = on_sound_page();
    std::vector<int32_t> handles;  // of every won as it starts
    int32_t drone = -1;
    int in_use = -1;
    std::string steal_line, quiet_line;
    std::vector<bool> still;
    s.at(4, [&](GamePlayer& p) { tap_button(p, DRONE); });
    s.at(5, [&](GamePlayer&) { drone = looping_voice() ? looping_voice()->handle : -1; });
    for (int i = 0; i < 9; ++i) {
        s.at(6 + 2 * i, [](GamePlayer& p) { tap_button(p, WON); });
        s.at(7 + 2 * i, [&](GamePlayer&) {
            int32_t newest = -1;
            uint32_t started = 0;
            for (const Voice& v : playing())
                if (!v.loop && v.started >= started) newest = v.handle, started = v.started;
            handles.push_back(newest);
        });
    }
    s.at(6 + 2 * 9, [&](GamePlayer&) {
        in_use = audio_voices_in_use();
        steal_line = item_text(SOUND_WRITING, ITEM_STEAL);
        for (int32_t h : handles) still.push_back(voice_playing(h));
        still.push_back(voice_playing(drone));
    });
    s.at(6 + 2 * 9 + 90, [&](GamePlayer&) { quiet_line = item_text(SOUND_WRITING, ITEM_STEAL); });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_EQ(handles.size(), 9u);
    EXPECT_EQ(std::set<int32_t>(handles.begin(), handles.end()).size(), 9u) << "every tap started a voice";
    EXPECT_EQ(in_use, AUDIO_VOICES);
    EXPECT_EQ(still, (std::vector<bool>{false, false, true, true, true, true, true, true, true, true}))
        << "the first two wons are stolen, the drone is spared";
    EXPECT_EQ(steal_line.rfind("all 8 busy: voice ", 0), 0u) << steal_line;
    EXPECT_EQ(quiet_line, "8 voices, stealing the oldest");
}

// The mute button (and Return) mutes everything: the drone goes on playing but the mix is
// silent; a second press brings it back.
TEST_F(TourSoundTest, MuteSilencesTheMixUntilPressedAgain) {
    const auto loudest = [] {
        int16_t mix[2 * 256];
        audio_mix(mix, 256);
        int peak = 0;
        for (int16_t v : mix) peak = std::max(peak, v < 0 ? -v : static_cast<int>(v));
        return peak;
    };
    TourScript s = on_sound_page();
    int heard = -1, muted_peak = -1, unmuted_peak = -1;
    bool muted = false, drone_on = false, after_return = true;
    std::string label;
    s.at(4, [](GamePlayer& p) { tap_button(p, DRONE); });
    s.at(8, [&](GamePlayer& p) {
        heard = loudest();
        tap_button(p, MUTE);
    });
    s.at(10, [&](GamePlayer& p) {
        muted = audio_muted();
        muted_peak = loudest();
        drone_on = looping_voice() != nullptr;
        label = item_text(SOUND_WRITING, ITEM_MUTE);
        p.press_key(KEY_RETURN);
    });
    s.at(12, [&](GamePlayer&) {
        after_return = audio_muted();
        unmuted_peak = loudest();
    });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_GT(heard, 0);
    EXPECT_TRUE(muted);
    EXPECT_EQ(muted_peak, 0);
    EXPECT_TRUE(drone_on) << "muted voices go on playing";
    EXPECT_EQ(label, "muted");
    EXPECT_FALSE(after_return) << "Return unmutes";
    EXPECT_GT(unmuted_peak, 0);
}

// The device line says whether a device is open, and the page draws and plays without one:
// a voice's box fills with its effect's colour.
TEST_F(TourSoundTest, PageSaysWhetherADeviceIsOpenAndDrawsWithoutOne) {
    TourScript s;
    std::string with_device_line, without_line;
    bool had_device = false;
    std::vector<uint16_t> box_before, box_after;
    const auto box = [] {
        std::vector<uint16_t> pixels;
        for (int y = VOICE_Y0 + 2; y < 144; ++y)  // inside the first voice's box, its border left out
            for (int x = 8; x < 29; ++x) pixels.push_back(ScreenBuffer[y * SCREEN_WIDTH + x]);
        return pixels;
    };
    s.at(1, [](GamePlayer& p) { p.press_key(KEY_LEFT); });
    s.at(3, [&](GamePlayer&) {
        had_device = audio_device_open();
        with_device_line = item_text(SOUND_WRITING, ITEM_DEVICE);
        audio_close();
    });
    s.at(5, [&](GamePlayer& p) {
        without_line = item_text(SOUND_WRITING, ITEM_DEVICE);
        box_before = box();
        tap_button(p, WON);
    });
    s.at(30, [&](GamePlayer&) { box_after = box(); });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(with_device_line, had_device ? "sound device open: 22,050 Hz stereo" : "no sound device: mixing silently");
    EXPECT_EQ(without_line, "no sound device: mixing silently");
    ASSERT_EQ(box_after.size(), box_before.size());
    const uint16_t won_colour = rgb565(255, 206, 54);
    EXPECT_EQ(std::count(box_before.begin(), box_before.end(), won_colour), 0);
    EXPECT_GT(std::count(box_after.begin(), box_after.end(), won_colour), 21 * 4) << "part of the box is filled";
}

// The smallest box round an item's glyphs: x0, y0, x1, y1 (x0 > x1 for an empty item).
std::vector<int> item_bounds(uint8_t item) {
    std::vector<int> box = {9999, 9999, -1, -1};
    const TextItem& t = text_items[SOUND_WRITING][item];
    for (int i = 0; i < t.glyph_count; ++i) {
        const PlacedGlyph& g = t.placed[i];
        if (fonts[t.font]->widths[g.code] == 0) continue;
        box = {std::min(box[0], static_cast<int>(g.x)), std::min(box[1], static_cast<int>(g.y)),
               std::max(box[2], g.x + fonts[t.font]->widths[g.code] - 1), std::max(box[3], g.y + fonts[t.font]->height - 1)};
    }
    return box;
}

// The row of voices has a legend: each box's number over it, inside the panel
// and under the count, and a line saying what the boxes show; no two pieces
// of the page's writing overlap.
TEST_F(TourSoundTest, VoiceRowHasALegend) {
    TourScript s = on_sound_page();
    std::vector<std::string> numbers;
    std::vector<std::vector<int>> number_bounds, all;
    std::vector<int> in_use, legend_bounds;
    std::string legend;
    s.at(5, [&](GamePlayer&) {
        for (int v = 0; v < AUDIO_VOICES; ++v) {
            numbers.push_back(item_text(SOUND_WRITING, static_cast<uint8_t>(ITEM_NUMBER_FIRST + v)));
            number_bounds.push_back(item_bounds(static_cast<uint8_t>(ITEM_NUMBER_FIRST + v)));
        }
        in_use = item_bounds(ITEM_IN_USE);
        legend = item_text(SOUND_WRITING, ITEM_LEGEND);
        legend_bounds = item_bounds(ITEM_LEGEND);
        for (int item = 0; item < TEXT_ITEMS_PER_LAYER; ++item)
            if (text_items[SOUND_WRITING][item].glyph_count > 0) all.push_back(item_bounds(static_cast<uint8_t>(item)));
    });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_EQ(numbers.size(), static_cast<size_t>(AUDIO_VOICES));
    for (int v = 0; v < AUDIO_VOICES; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(numbers[v], std::to_string(v + 1));
        const std::vector<int>& b = number_bounds[v];
        EXPECT_GE(b[0], VOICE_X0 + v * VOICE_STEP);
        EXPECT_LE(b[2], VOICE_X0 + v * VOICE_STEP + VOICE_W - 1) << "over its own box";
        EXPECT_GT(b[1], in_use[3]) << "under the count of voices in use";
        EXPECT_LT(b[3], VOICE_Y0);
    }
    EXPECT_EQ(legend, "each box a voice, filled as its sound plays");
    ASSERT_EQ(legend_bounds.size(), 4u);
    EXPECT_GE(legend_bounds[0], PANEL_X0 + 2);
    EXPECT_LE(legend_bounds[2], PANEL_X1 - 2);
    EXPECT_LE(legend_bounds[3], PANEL_Y1 - 2) << "inside the panel, its border left out";
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = i + 1; k < all.size(); ++k) {
            const bool apart = all[i][2] < all[k][0] || all[k][2] < all[i][0] || all[i][3] < all[k][1] || all[k][3] < all[i][1];
            EXPECT_TRUE(apart) << "writing at " << all[i][0] << "," << all[i][1] << " and " << all[k][0] << "," << all[k][1];
        }
}

// Leaving the page stops its voices and releases its sounds.
TEST_F(TourSoundTest, LeavingThePageStopsItsVoicesAndFreesItsSounds) {
    const auto held = [] {
        int n = 0;
        for (int i = 0; i < AUDIO_SOUND_COUNT; ++i) n += sounds[i].samples != nullptr;
        return n;
    };
    TourScript s = on_sound_page();
    int on_page = -1, voices_on = -1, left_sounds = -1, left_voices = -1;
    s.at(4, [](GamePlayer& p) {
        tap_button(p, DRONE);
        p.press_key(KEY_3);  // the scale, by its key
    });
    s.at(8, [&](GamePlayer& p) {
        on_page = held();
        voices_on = audio_voices_in_use();
        p.press_key(KEY_RIGHT);
    });
    s.at(10, [&](GamePlayer&) {
        EXPECT_EQ(tour_page, PAGE_TILES);
        left_sounds = held();
        left_voices = audio_voices_in_use();
    });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(on_page, 6 + 16) << "five effects, the drone and sixteen notes";
    EXPECT_GE(voices_on, 2);
    EXPECT_EQ(left_sounds, 0);
    EXPECT_EQ(left_voices, 0);
}

}  // namespace

namespace {

// A pad plugged in shows live in the strip at the bottom: its cell's d-pad
// arm and button lit as they are held, its stick's dot pushed down; its
// button mutes as Return does; pulled out, its cell goes dark.
TEST_F(TourSoundTest, PadsShowLiveInTheStrip) {
    constexpr int STRIP_X = 6, STRIP_Y = 281, CELL_STEP = 58;
    const uint16_t lit = rgb565(255, 206, 54), unlit = rgb565(96, 72, 112), empty = rgb565(40, 24, 48);
    const auto pixel = [](int x, int y) { return ScreenBuffer[y * SCREEN_WIDTH + x]; };
    // Pad p's button b, its d-pad's up and right arms and the stick square's low middle.
    const auto button_at = [&](int p, int b) {
        return pixel(STRIP_X + p * CELL_STEP + 26 + b % 8 * 3 + b % 8 / 4, STRIP_Y + 3 + b / 8 * 4);
    };
    const auto right_arm = [&](int p) { return pixel(STRIP_X + p * CELL_STEP + 9, STRIP_Y + 5); };
    const auto up_arm = [&](int p) { return pixel(STRIP_X + p * CELL_STEP + 6, STRIP_Y + 2); };
    const auto stick_low = [&](int p) { return pixel(STRIP_X + p * CELL_STEP + 18, STRIP_Y + 8); };
    const auto pad_event = [](uint8_t kind, uint8_t control = 0, int16_t value = 0) {
        Event e{};
        e.kind = kind;
        e.pad = 1;
        e.button = control;
        e.value = value;
        return e;
    };
    TourScript s = on_sound_page();
    bool muted = false;
    std::vector<uint16_t> held, gone;
    s.at(4, [&](GamePlayer& p) {
        p.queue(pad_event(EVENT_PAD_ADDED));
        p.queue(pad_event(EVENT_PAD_BUTTON_DOWN, 3));
        // Up and down, not left and right, which would turn the page.
        p.queue(pad_event(EVENT_PAD_HAT, 0, PAD_HAT_UP));
        p.queue(pad_event(EVENT_PAD_AXIS, 1, 32767));
    });
    s.at(6, [&](GamePlayer& p) {
        muted = audio_muted();
        ASSERT_EQ(tour_page, PAGE_SOUND);
        held = {button_at(1, 3), button_at(1, 4), up_arm(1), right_arm(1), stick_low(1), button_at(0, 3)};
        p.queue(pad_event(EVENT_PAD_REMOVED));
    });
    s.at(8, [&](GamePlayer&) { gone = {button_at(1, 3), up_arm(1), stick_low(1)}; });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_TRUE(muted) << "the pad's button is Return, which mutes";
    EXPECT_EQ(held, (std::vector<uint16_t>{lit, unlit, lit, unlit, lit, empty}));
    EXPECT_EQ(gone, (std::vector<uint16_t>{empty, empty, static_cast<uint16_t>(rgb565(24, 16, 30))}));
}

// The music button starts the rules tune on the music voice beside the eight (looping, at the
// volume slider's value, the voices left free), its line counts the tune's seconds as the frames
// go by unheard, a second tap fades it out, and leaving the page closes it.
TEST_F(TourSoundTest, MusicButtonPlaysTheTuneBesideTheVoices) {
    constexpr int MUSIC_X = 6 + 27, MUSIC_Y = 187 + 5, ITEM_MUSIC_LINE = 41;
    TourScript s = on_sound_page();
    bool started = false, faded = true;
    int voices_used = -1;
    std::string line_at_start, line_later;
    s.at(4, [](GamePlayer& p) { p.tap(MUSIC_X, MUSIC_Y); });
    s.at(6, [&](GamePlayer&) {
        started = music_playing();
        voices_used = audio_voices_in_use();
        line_at_start = item_text(SOUND_WRITING, ITEM_MUSIC_LINE);
    });
    s.at(6 + 3 * 40, [&](GamePlayer& p) {
        line_later = item_text(SOUND_WRITING, ITEM_MUSIC_LINE);
        p.tap(MUSIC_X, MUSIC_Y);
    });
    s.at(6 + 3 * 40 + 20, [&](GamePlayer&) { faded = music_playing(); });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_TRUE(started);
    EXPECT_EQ(voices_used, 0) << "the music takes none of the eight voices";
    EXPECT_EQ(line_at_start, "music voice: tune at 0:00, volume 24");
    EXPECT_EQ(line_later, "music voice: tune at 0:03, volume 24");
    EXPECT_FALSE(faded) << "the second tap fades the music out within its 300 ms";
    EXPECT_EQ(music_rate(), 0) << "leaving the page closes the music";
}

}  // namespace
