// page_sound.cpp: the mixer's eight voices: an effect on every button, the
// voices in use, volume and pan by stylus, a drone that loops, master mute;
// and the music voice beside them, playing the game's rules tune, and the
// pads plugged in, live, in a strip at the bottom.
//
// The tour opens the sound device at start (tour.cpp); the page makes its
// sounds when it is entered: the game's effects from the WAV files stored in
// the program (sound_from_wav), and a drone computed into memory
// (sound_from_pcm) whose second holds whole cycles of every partial, so it
// loops without a click. sound_play gives every tap a voice at the volume
// and pan the sliders show; dragging them changes the drone's voice too, as
// it plays. With all eight voices busy the engine steals the one-shot voice
// that started first (a looping one only when every voice loops), and the
// page flashes the voice taken. The public calls say only whether a handle
// still plays, so the page keeps its own row of eight handles, each new one
// in the place of a handle that no longer plays, and draws a voice's
// progress from the frames gone by since it started. Without a device the
// engine keeps the voices' time by the frame loop's clock, unheard, so the
// row runs and empties as it would when heard. The music button under the
// voices' panel starts and stops the tune streamed from its Ogg Vorbis bytes (it loops,
// faded in; the volume slider sets its volume too), and the line beside it
// says where in the tune the music is.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/vector.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tour/pad_strip.h"
#include "tour/sounds.h"
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_BACK = 3, LAYER_BARS = 4, LAYER_WRITING = 5;
constexpr int FRAMES_PER_SECOND = 40;
constexpr uint16_t INK = rgb565(40, 24, 48), CREAM = rgb565(252, 248, 228), PLUM = rgb565(72, 44, 92),
                   GOLD = rgb565(255, 206, 54), PAPER = rgb565(244, 232, 206), GREY = rgb565(150, 136, 160),
                   GREEN = rgb565(64, 190, 80), RED = rgb565(230, 40, 60), PINK = rgb565(255, 120, 120);

// The buttons, four in a row: six effects, the drone and the master mute.
enum ButtonId : uint8_t { BUTTON_TAP, BUTTON_FLIGHT, BUTTON_SCALE, BUTTON_WON, BUTTON_LOST, BUTTON_TICK, BUTTON_DRONE,
                          BUTTON_MUTE, BUTTON_TOTAL };
struct ButtonLayout {
    const char* label;
    uint16_t colour;  // the bar of a voice playing it
};
constexpr ButtonLayout BUTTONS[BUTTON_TOTAL] = {
    {"tap", rgb565(255, 120, 40)},   {"flight", rgb565(60, 140, 240)}, {"scale", rgb565(240, 110, 180)},
    {"won", rgb565(255, 206, 54)},   {"lost", rgb565(150, 80, 220)},   {"tick", rgb565(200, 200, 200)},
    {"drone", GREEN},                {"mute", RED}};
constexpr int16_t BUTTON_X0 = 6, BUTTON_Y0 = 40, BUTTON_W = 54, BUTTON_H = 24, BUTTON_STEP_X = 58, BUTTON_STEP_Y = 28;
constexpr int WAVE_NOTES = 16;
constexpr uint32_t SCALE_GAP = 2;  // frames between the notes of the run up the scale

// The row of voices: a box each, filled from the bottom as the voice plays,
// its number over it, what it plays under it and a line saying what the boxes show.
constexpr int16_t VOICE_X0 = 6, VOICE_Y0 = 116, VOICE_W = 25, VOICE_H = 30, VOICE_STEP = 29;
constexpr int16_t NUMBER_Y0 = VOICE_Y0 - 8, LABEL_Y0 = VOICE_Y0 + VOICE_H + 3, LEGEND_Y0 = LABEL_Y0 + 10;
constexpr int16_t PANEL_Y0 = 94, PANEL_Y1 = 184;  // the panel behind the row, its count and what was stolen
constexpr uint32_t STOLEN_FLASH = 20;  // frames a stolen voice's box stays red
// The pads, live, under the keys' lines: a pad's buttons are Return here
// (mute) and its d-pad or stick up and down the volume, as the keys are.
constexpr int16_t PAD_STRIP_X = 6, PAD_STRIP_Y = 281;

// The sliders: a track with a knob, a value from the knob's place.
constexpr int16_t TRACK_X0 = 76, TRACK_X1 = 228, KNOB_RADIUS = 6, SLIDER_REACH = 10;
struct Slider {
    int16_t y;  // the track's middle row
    int lowest, highest;
};
constexpr Slider VOLUME_SLIDER = {206, 0, AUDIO_VOLUME_MAX};
constexpr Slider PAN_SLIDER = {236, AUDIO_PAN_LEFT, AUDIO_PAN_RIGHT};

// Text items of LAYER_WRITING.
constexpr uint8_t ITEM_DEVICE = 0, ITEM_BUTTON_FIRST = 1, ITEM_IN_USE = 10, ITEM_VOICE_FIRST = 11, ITEM_STEAL = 20,
                  ITEM_VOLUME = 21, ITEM_PAN = 22, ITEM_PAN_ENDS = 23, ITEM_KEYS = 25, ITEM_NUMBER_FIRST = 30,
                  ITEM_LEGEND = 38;

// A voice the page started: its handle and what the box shows of it.
struct Played {
    int32_t handle;    // -1 for none
    uint8_t button;    // what it plays
    uint32_t started;  // the page's frame when it started
    int32_t frames;    // the sound's length
    bool loop;
};

constexpr int START_VOLUME = 24;

// The music's own button and line, between the voices' panel and the volume slider.
constexpr int16_t MUSIC_X0 = 6, MUSIC_Y0 = 187, MUSIC_W = 54, MUSIC_H = 11;
constexpr uint8_t ITEM_MUSIC = 40, ITEM_MUSIC_LINE = 41;
constexpr int MUSIC_FADE_MS = 300;
VectorNode* music_face = nullptr;

int effect_sounds[BUTTON_TOTAL];  // the sound of each effect button, or -1
int wave_sounds[WAVE_NOTES];      // the scale's notes, lowest first
Played played[AUDIO_VOICES];      // the row of voices as the page shows it
int32_t drone_voice = -1;
int volume = START_VOLUME, pan = AUDIO_PAN_CENTRE;  // for the next sounds and the drone
const Slider* dragged = nullptr;  // the slider the stylus holds
int scale_next = WAVE_NOTES;      // the next note of the run up the scale, and its frame
uint32_t scale_at = 0;
int stolen = -1;                  // the box of the voice stolen last, and its frame
uint32_t stolen_at = 0;
VectorNode* button_faces[BUTTON_TOTAL] = {};
VectorNode* voice_boxes[AUDIO_VOICES] = {};
VectorNode* voice_fills[AUDIO_VOICES] = {};
VectorNode* knobs[2] = {};

// A drone of a second, 110 Hz with its fifth and octave under a slow swell: whole cycles of
// every partial, so the end runs on into the start when it loops.
int drone_make() {
    static int16_t samples[AUDIO_RATE];
    const double pi = std::acos(-1.0);
    for (int i = 0; i < AUDIO_RATE; ++i) {
        const double s = static_cast<double>(i) / AUDIO_RATE;
        const double swell = 0.75 + 0.25 * std::sin(2 * pi * s);
        const double v = std::sin(2 * pi * 110 * s) + 0.5 * std::sin(2 * pi * 165 * s) + 0.25 * std::sin(2 * pi * 220 * s);
        samples[i] = static_cast<int16_t>(std::lround(2600 * swell * v));
    }
    return sound_from_pcm(samples, AUDIO_RATE, 1);
}

int wav_make(const TourSound& wav) { return sound_from_wav(wav.data, wav.size); }

void put(uint8_t item, int16_t x0, int16_t y0, int16_t x1, const char* text, uint16_t colour, uint8_t font = 1,
         uint8_t align = ALIGN_CENTRE) {
    text_put(LAYER_WRITING, item, x0, y0, x1, static_cast<int16_t>(y0 + 10), text, colour, font, 32, 1, 0,
             static_cast<int8_t>(align), CLIP_PAGE, 9999);
}

int16_t button_x(int b) { return static_cast<int16_t>(BUTTON_X0 + b % 4 * BUTTON_STEP_X); }
int16_t button_y(int b) { return static_cast<int16_t>(BUTTON_Y0 + b / 4 * BUTTON_STEP_Y); }

// The button under a stylus press this frame, or -1.
int button_pressed() {
    if (!input.stylus_pressed) return -1;
    for (int b = 0; b < BUTTON_TOTAL; ++b) {
        const int16_t x = button_x(b), y = button_y(b);
        if (input.stylus_x >= x && input.stylus_x < x + BUTTON_W && input.stylus_y >= y && input.stylus_y < y + BUTTON_H)
            return b;
    }
    return -1;
}

// The knob's column for a slider's value, and the value for a column.
int16_t knob_x(const Slider& s, int value) {
    return static_cast<int16_t>(TRACK_X0 + (value - s.lowest) * (TRACK_X1 - TRACK_X0) / (s.highest - s.lowest));
}
int slider_value(const Slider& s, int16_t x) {
    const int span = TRACK_X1 - TRACK_X0, steps = s.highest - s.lowest;
    const int along = x < TRACK_X0 ? 0 : x > TRACK_X1 ? span : x - TRACK_X0;
    return s.lowest + (along * steps + span / 2) / span;
}

// Play a sound on a voice at the sliders' volume and pan; its handle goes where a handle no
// longer plays. When every voice was busy, the engine took the oldest one-shot: that box flashes.
int32_t play(int sound, uint8_t button, bool loop, uint32_t t) {
    if (sound < 0) return -1;
    const bool all_busy = audio_voices_in_use() >= AUDIO_VOICES;
    const int32_t handle = sound_play(sound, volume, pan, loop);
    if (handle < 0) return -1;
    for (int v = 0; v < AUDIO_VOICES; ++v) {
        if (voice_playing(played[v].handle) && played[v].handle != handle) continue;
        played[v] = {handle, button, t, sound_frames(sound), loop};
        if (all_busy) stolen = v, stolen_at = t;
        break;
    }
    return handle;
}

void drone_toggle(uint32_t t) {
    if (voice_playing(drone_voice)) {
        voice_stop(drone_voice);
        drone_voice = -1;
        return;
    }
    drone_voice = play(effect_sounds[BUTTON_DRONE], BUTTON_DRONE, true, t);
}

void press(int b, uint32_t t) {
    switch (b) {
        case BUTTON_SCALE: scale_next = 0, scale_at = t; break;
        case BUTTON_DRONE: drone_toggle(t); break;
        case BUTTON_MUTE: audio_set_muted(!audio_muted()); break;
        default: play(effect_sounds[b], static_cast<uint8_t>(b), false, t); break;
    }
}

// The stylus on a slider: held from the press on the track until it is lifted.
void sliders_frame() {
    if (input.stylus_pressed) {
        dragged = nullptr;
        for (const Slider* s : {&VOLUME_SLIDER, &PAN_SLIDER})
            if (input.stylus_y >= s->y - SLIDER_REACH && input.stylus_y <= s->y + SLIDER_REACH &&
                input.stylus_x >= TRACK_X0 - SLIDER_REACH && input.stylus_x <= TRACK_X1 + SLIDER_REACH)
                dragged = s;
    }
    if (!input.stylus_down) dragged = nullptr;
    int changed_volume = volume, changed_pan = pan;
    if (dragged == &VOLUME_SLIDER) changed_volume = slider_value(VOLUME_SLIDER, input.stylus_x);
    if (dragged == &PAN_SLIDER) changed_pan = slider_value(PAN_SLIDER, input.stylus_x);
    if (input.key_pressed[BUTTON_UP]) changed_volume = volume + 4 > AUDIO_VOLUME_MAX ? AUDIO_VOLUME_MAX : volume + 4;
    if (input.key_pressed[BUTTON_DOWN]) changed_volume = volume - 4 < 0 ? 0 : volume - 4;
    if (changed_volume != volume) {
        voice_set_volume(drone_voice, volume = changed_volume);
        music_set_volume(volume);
    }
    if (changed_pan != pan) voice_set_pan(drone_voice, pan = changed_pan);
}

// The music button: start the tune from its top, or fade it out.
void music_toggle() {
    if (music_playing()) {
        music_fade_out(MUSIC_FADE_MS);
        return;
    }
    music_set_volume(volume);
    music_play(0, MUSIC_FADE_MS);
}

// The music's button face and its line: where in the tune it is, or why it is silent.
void music_show() {
    char line[64];
    const bool on = music_playing();
    if (music_face) music_face->colour = on ? GREEN : GOLD;
    if (music_rate() == 0) {
        std::snprintf(line, sizeof line, "music: the tune cannot be read");
    } else if (on) {
        const int64_t seconds = music_frames_played() / music_rate();
        std::snprintf(line, sizeof line, "music voice: tune at %d:%02d, volume %d", static_cast<int>(seconds / 60),
                      static_cast<int>(seconds % 60), music_volume());
    } else {
        std::snprintf(line, sizeof line, "music voice: beside the 8, stopped");
    }
    put(ITEM_MUSIC_LINE, 66, MUSIC_Y0 + 2, 234, line, on ? CREAM : GREY, 0, ALIGN_LEFT);
}

// The row of voices, the sliders' knobs and the lines that change.
void show(uint32_t t) {
    char line[64];
    put(ITEM_DEVICE, 6, 26, 234,
        audio_device_open() ? "sound device open: 22,050 Hz stereo" : "no sound device: mixing silently",
        audio_device_open() ? CREAM : PINK);
    for (int v = 0; v < AUDIO_VOICES; ++v) {
        const Played& p = played[v];
        const bool on = voice_playing(p.handle);
        int32_t fill = 0;
        if (on && p.frames > 0) {
            int64_t done = static_cast<int64_t>(t - p.started) * AUDIO_RATE / FRAMES_PER_SECOND;
            done = p.loop ? done % p.frames : done > p.frames ? p.frames : done;
            fill = static_cast<int32_t>(done * (VOICE_H - 4) / p.frames);
            if (p.loop && fill == 0) fill = 1;
        }
        VectorNode* box = voice_boxes[v];
        VectorNode* bar = voice_fills[v];
        if (!box || !bar) continue;
        box->edge_colour = stolen == v && t - stolen_at < STOLEN_FLASH ? RED : on ? GOLD : GREY;
        bar->colour = BUTTONS[p.button].colour;
        bar->alpha = on ? 32 : 0;
        bar->y0 = VOICE_Y0 + VOICE_H - 2 - fill;
        const int16_t x = static_cast<int16_t>(VOICE_X0 + v * VOICE_STEP);
        const char number[2] = {static_cast<char>('1' + v), 0};
        put(static_cast<uint8_t>(ITEM_NUMBER_FIRST + v), x, NUMBER_Y0, static_cast<int16_t>(x + VOICE_W - 1), number,
            on ? CREAM : GREY, 0);
        put(static_cast<uint8_t>(ITEM_VOICE_FIRST + v), x, LABEL_Y0, static_cast<int16_t>(x + VOICE_W - 1),
            on ? BUTTONS[p.button].label : "free", on ? CREAM : GREY, 0);
    }
    std::snprintf(line, sizeof line, "voices in use: %d of %d", audio_voices_in_use(), AUDIO_VOICES);
    put(ITEM_IN_USE, 6, 98, 234, line, CREAM);
    const bool flash = stolen >= 0 && t - stolen_at < 2 * FRAMES_PER_SECOND;
    if (flash) std::snprintf(line, sizeof line, "all 8 busy: voice %d, the oldest, stolen", stolen + 1);
    put(ITEM_STEAL, 6, 170, 234, flash ? line : "8 voices, stealing the oldest", flash ? PINK : GOLD);
    std::snprintf(line, sizeof line, "volume %d", volume);
    put(ITEM_VOLUME, 6, VOLUME_SLIDER.y - 4, TRACK_X0 - 12, line, CREAM, 1, ALIGN_LEFT);
    std::snprintf(line, sizeof line, "pan %+d", pan);
    put(ITEM_PAN, 6, PAN_SLIDER.y - 4, TRACK_X0 - 12, pan ? line : "pan centre", CREAM, 1, ALIGN_LEFT);
    if (knobs[0]) knobs[0]->x0 = knob_x(VOLUME_SLIDER, volume);
    if (knobs[1]) knobs[1]->x0 = knob_x(PAN_SLIDER, pan);
    if (VectorNode* drone = button_faces[BUTTON_DRONE]) drone->colour = voice_playing(drone_voice) ? GREEN : GOLD;
    if (VectorNode* mute = button_faces[BUTTON_MUTE]) mute->colour = audio_muted() ? RED : GOLD;
    put(static_cast<uint8_t>(ITEM_BUTTON_FIRST + BUTTON_MUTE), button_x(BUTTON_MUTE),
        static_cast<int16_t>(button_y(BUTTON_MUTE) + 9), static_cast<int16_t>(button_x(BUTTON_MUTE) + BUTTON_W - 1),
        audio_muted() ? "muted" : "mute", audio_muted() ? CREAM : INK);
    music_show();
}

void enter() {
    for (int b = 0; b < BUTTON_TOTAL; ++b) effect_sounds[b] = -1;
    effect_sounds[BUTTON_TAP] = wav_make(TOUR_SOUND_TAP);
    effect_sounds[BUTTON_FLIGHT] = wav_make(TOUR_SOUND_FLIGHT);
    effect_sounds[BUTTON_WON] = wav_make(TOUR_SOUND_WON);
    effect_sounds[BUTTON_LOST] = wav_make(TOUR_SOUND_GAME_OVER);
    effect_sounds[BUTTON_TICK] = wav_make(TOUR_SOUND_TICK);
    effect_sounds[BUTTON_DRONE] = drone_make();
    for (int n = 0; n < WAVE_NOTES; ++n) wave_sounds[n] = wav_make(TOUR_SOUND_WAVE[n]);
    for (Played& p : played) p = {-1, BUTTON_TAP, 0, 0, false};
    drone_voice = -1;
    volume = START_VOLUME, pan = AUDIO_PAN_CENTRE;
    dragged = nullptr;
    scale_next = WAVE_NOTES;
    stolen = -1;

    vector_layer_create(LAYER_BACK);
    layers[LAYER_BACK].depth = 60;
    layers[LAYER_BACK].clip = CLIP_PAGE;
    vector_add_gradient(LAYER_BACK, 0, PAGE_TOP, SCREEN_WIDTH - 1, PAGE_BOTTOM, rgb565(60, 40, 90), rgb565(24, 16, 30), 32);
    vector_add_rect(LAYER_BACK, 2, PANEL_Y0, SCREEN_WIDTH - 3, PANEL_Y1, 2, PLUM, rgb565(24, 16, 30), 32);
    text_layer_create(LAYER_WRITING);
    layers[LAYER_WRITING].depth = 20;
    font_expand_builtin(0);
    font_expand_builtin(1);
    for (int b = 0; b < BUTTON_TOTAL; ++b) {
        const int16_t x = button_x(b), y = button_y(b);
        button_faces[b] = vector_add_rect(LAYER_BACK, x, y, x + BUTTON_W - 1, y + BUTTON_H - 1, 2, INK, GOLD, 32);
        if (b != BUTTON_MUTE)
            put(static_cast<uint8_t>(ITEM_BUTTON_FIRST + b), x, static_cast<int16_t>(y + 9),
                static_cast<int16_t>(x + BUTTON_W - 1), BUTTONS[b].label, INK);
    }

    vector_layer_create(LAYER_BARS);
    layers[LAYER_BARS].depth = 40;
    layers[LAYER_BARS].clip = CLIP_PAGE;
    for (int v = 0; v < AUDIO_VOICES; ++v) {
        const int16_t x = static_cast<int16_t>(VOICE_X0 + v * VOICE_STEP);
        voice_boxes[v] = vector_add_rect(LAYER_BARS, x, VOICE_Y0, x + VOICE_W - 1, VOICE_Y0 + VOICE_H - 1, 1, GREY, INK, 32);
        voice_fills[v] = vector_add_rect(LAYER_BARS, x + 2, VOICE_Y0 + VOICE_H - 2, x + VOICE_W - 3,
                                         VOICE_Y0 + VOICE_H - 3, 0, 0, GOLD, 0);
    }
    put(ITEM_LEGEND, 6, LEGEND_Y0, 234, "each box a voice, filled as its sound plays", GREY, 0);
    int k = 0;
    for (const Slider* s : {&VOLUME_SLIDER, &PAN_SLIDER}) {
        vector_add_rect(LAYER_BACK, TRACK_X0, s->y - 2, TRACK_X1, s->y + 2, 1, PLUM, PAPER, 32);
        knobs[k++] = vector_add_circle(LAYER_BARS, TRACK_X0, s->y, KNOB_RADIUS, INK, GOLD, 32);
    }
    vector_add_line(LAYER_BACK, (TRACK_X0 + TRACK_X1) / 2, PAN_SLIDER.y - 6, (TRACK_X0 + TRACK_X1) / 2,
                    PAN_SLIDER.y + 6, PLUM, 32);
    put(ITEM_PAN_ENDS, TRACK_X0 - 4, PAN_SLIDER.y + 9, TRACK_X0 + 20, "left", GREY, 0, ALIGN_LEFT);
    put(ITEM_PAN_ENDS + 1, TRACK_X1 - 24, PAN_SLIDER.y + 9, TRACK_X1 + 4, "right", GREY, 0, ALIGN_RIGHT);
    put(ITEM_KEYS, 6, 262, 234, "keys: 1 to 7 play the buttons in order,", GREY, 0);
    put(ITEM_KEYS + 1, 6, 272, 234, "up and down the volume, Return mutes", GREY, 0);
    pad_strip_create(LAYER_BARS, PAD_STRIP_X, PAD_STRIP_Y);
    music_face = vector_add_rect(LAYER_BACK, MUSIC_X0, MUSIC_Y0, MUSIC_X0 + MUSIC_W - 1, MUSIC_Y0 + MUSIC_H - 1, 2, INK,
                                 GOLD, 32);
    put(ITEM_MUSIC, MUSIC_X0, MUSIC_Y0 + 2, MUSIC_X0 + MUSIC_W - 1, "music", INK, 0);
    music_open(TOUR_SOUND_TUNE.data, TOUR_SOUND_TUNE.size);  // refused, the line says so
    show(0);
}

void frame(uint32_t t) {
    int b = button_pressed();
    if (input.key_pressed[BUTTON_CODE] >= 1 && input.key_pressed[BUTTON_CODE] <= BUTTON_DRONE + 1)
        b = input.key_pressed[BUTTON_CODE] - 1;
    if (input.key_pressed[BUTTON_RETURN]) b = BUTTON_MUTE;
    if (b >= 0) press(b, t);
    if (input.stylus_pressed && input.stylus_x >= MUSIC_X0 && input.stylus_x < MUSIC_X0 + MUSIC_W &&
        input.stylus_y >= MUSIC_Y0 && input.stylus_y < MUSIC_Y0 + MUSIC_H)
        music_toggle();
    if (scale_next < WAVE_NOTES && t >= scale_at) {
        play(wave_sounds[scale_next], BUTTON_SCALE, false, t);
        ++scale_next;
        scale_at = t + SCALE_GAP;
    }
    sliders_frame();
    show(t);
    pad_strip_show();
}

// The page's voices and music stop and its sounds go; the master mute stays as it is.
void leave() {
    music_close();
    music_face = nullptr;
    for (int b = 0; b < BUTTON_TOTAL; ++b) sound_free(effect_sounds[b]), effect_sounds[b] = -1;
    for (int& s : wave_sounds) sound_free(s), s = -1;
    drone_voice = -1;
    dragged = nullptr;
    for (auto*& n : button_faces) n = nullptr;
    for (auto*& n : voice_boxes) n = nullptr;
    for (auto*& n : voice_fills) n = nullptr;
    for (auto*& n : knobs) n = nullptr;
    pad_strip_forget();
}

}  // namespace

const Page SOUND_PAGE = {"Sound", enter, frame, leave};

}  // namespace tour
