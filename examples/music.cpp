// music.cpp: a tune streamed from an Ogg Vorbis file on the music voice, looping from a loop point,
// with its volume, a fade and a pause, and a blip played beside it at a pitch.
//
// The music voice plays one tune beside the 8 effect voices, decoded a few
// thousand frames ahead as it plays, so a long tune costs no more memory than
// a short one. music_open reads the tune from bytes the game holds (they must
// stay until music_close; music_load(path) keeps a copy of its own instead);
// music_play starts it, fading in, and at its end it goes on from the loop
// point, a frame of the stream. music_set_paused holds it where it is,
// music_fade_out lets it fall silent and stop, and music_frames_played says
// how far it has played, counting on across loops. The music voice never
// decodes a tune whole, so it knows no length: the granule position of the
// file's last Ogg page is its last frame. The blip is a sound made in code,
// played on an effect voice and given a pitch by voice_set_pitch: 256 is its
// own, 512 an octave up. Without a sound device all of it plays unheard.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <handheld/handheld.h>

namespace music_example {
using namespace handheld;

constexpr uint8_t LAYER_TEXT = 0, LAYER_BARS = 1;
constexpr int LOOP_FROM_SECONDS = 4, FADE_IN_MS = 1500, FADE_OUT_MS = 2000, VOLUME_STEP = 4;
constexpr int16_t LEFT = 20, RIGHT = 220, PITCH_TOP = 230;  // the bars' edges, the pitch bar's top
const uint16_t INK = rgb565(230, 230, 240), DIM = rgb565(140, 140, 160), LIT = rgb565(255, 210, 90);

// The tune's length in frames: the granule position of its last Ogg page.
int64_t ogg_length(const uint8_t* data, int32_t size) {
    for (int32_t at = size - 27; at >= 0; --at)  // 27 bytes: an Ogg page's header
        if (std::memcmp(data + at, "OggS", 4) == 0) {
            int64_t granule = 0;
            for (int b = 7; b >= 0; --b) granule = granule << 8 | data[at + 6 + b];
            return granule;
        }
    return 0;
}

// Where in the tune it plays: past its end it goes round from the loop point.
int64_t tune_position(int64_t played, int64_t length, int64_t loop_from) {
    if (played < length || length <= loop_from) return played < length ? played : length;
    return loop_from + (played - length) % (length - loop_from);
}

// Half a second of a falling sine, fading out.
int make_blip() {
    std::vector<int16_t> samples(AUDIO_RATE / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / AUDIO_RATE, fade = 1.0 - 2 * t;
        samples[i] = static_cast<int16_t>(std::lround(std::sin(6.2832 * (880 - 400 * t) * t) * fade * 20000));
    }
    return sound_from_pcm(samples.data(), static_cast<int32_t>(samples.size()), 1);
}

// The pitch a tap at x gives: two octaves down at the left edge, two up at the right, its own in the middle.
int pitch_at(int x) {
    return static_cast<int>(std::lround(AUDIO_PITCH_MIN * std::exp2(4.0 * (x - LEFT) / (RIGHT - LEFT))));
}

// Text item `item` at y, laid out again only when it changes.
void show(uint8_t item, int16_t y, const std::string& text, uint16_t colour = INK) {
    static std::string shown[8];
    if (shown[item] == text) return;
    shown[item] = text;
    TextFormat format;
    format.colour = colour;
    text_put(LAYER_TEXT, item, LEFT, y, RIGHT, static_cast<int16_t>(y + 30), text.c_str(), format);
}

// A bar from LEFT to RIGHT at y, filled to `part` of `whole`.
void bar(int16_t y, int64_t part, int64_t whole, uint16_t colour) {
    vector_add_rect(LAYER_BARS, LEFT, y, RIGHT, y + 12, 1, DIM, rgb565(30, 30, 45), 32);
    if (whole > 0 && part > 0)
        vector_add_rect(LAYER_BARS, LEFT + 1, y + 1, LEFT + 1 + (RIGHT - LEFT - 2) * part / whole, y + 11, 0, colour,
                        colour, 32);
}

// Frames at a rate as minutes, seconds and tenths.
std::string clock_text(int64_t frames, int32_t rate) {
    const int64_t tenths = rate > 0 ? frames * 10 / rate : 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d.%d", static_cast<int>(tenths / 600), static_cast<int>(tenths / 10 % 60),
                  static_cast<int>(tenths % 10));
    return text;
}

// The tune's place with its loop point, its volume, and the pitch bar lit while the blip rings.
void draw_state(int64_t at, int64_t length, int64_t loop_from, bool ringing) {
    vector_layer_clear(LAYER_BARS);
    bar(40, at, length, rgb565(90, 200, 140));
    const auto loop_x = static_cast<int32_t>(LEFT + (RIGHT - LEFT) * loop_from / (length > 0 ? length : 1));
    vector_add_line(LAYER_BARS, loop_x, 36, loop_x, 56, LIT, 32);
    bar(100, music_volume(), AUDIO_VOLUME_MAX, rgb565(110, 150, 240));
    vector_add_gradient(LAYER_BARS, LEFT, PITCH_TOP, RIGHT, PITCH_TOP + 24, ringing ? LIT : DIM, rgb565(60, 40, 70), 32);
    for (int octave = 0; octave <= 4; ++octave) {  // a mark at every octave, the longest at its own pitch
        const int32_t x = LEFT + octave * (RIGHT - LEFT) / 4;
        vector_add_line(LAYER_BARS, x, PITCH_TOP + (octave == 2 ? 0 : 12), x, PITCH_TOP + 24, INK, 32);
    }
}

int run() {
    engine_start();
    window_set_caption("Music");
    background_colour = rgb565(25, 25, 40);
    const bool heard = audio_open();
    text_layer_create(LAYER_TEXT);
    vector_layer_create(LAYER_BARS);
    FileBuffer tune{};  // held while the music plays: music_open reads from it
    if (!file_read_all(&tune, "tune_play.ogg") || !music_open(tune.data, static_cast<uint32_t>(tune.size))) {
        show(0, 150, load_failure_reason(), LIT);
        for (;;) frame_sync();
    }
    const int64_t length = ogg_length(tune.data, tune.size), loop_from = int64_t{LOOP_FROM_SECONDS} * music_rate();
    music_set_volume(24);
    music_play(static_cast<int32_t>(loop_from), FADE_IN_MS);
    const int blip = make_blip();
    int32_t voice = -1;
    int pitch = AUDIO_PITCH_UNITY;
    bool fading = false;
    show(0, 8, "tune_play.ogg, looping from " + clock_text(loop_from, music_rate()));
    show(4, 170, "Up, down: louder, quieter\nSpace: pause, go on\nReturn: fade out, play again", DIM);
    if (!heard) show(6, 290, "No sound device: it plays unheard.", DIM);

    for (;;) {
        frame_sync();
        if (keyboard_pressed(KEY_SPACE) && music_playing()) music_set_paused(!music_paused());
        if (input.key_pressed[BUTTON_RETURN] && !music_playing()) {
            music_play(static_cast<int32_t>(loop_from), FADE_IN_MS);
        } else if (input.key_pressed[BUTTON_RETURN] && !fading) {
            music_fade_out(FADE_OUT_MS);
            fading = true;
        }
        if (input.key_pressed[BUTTON_UP] || input.key_pressed[BUTTON_DOWN])
            music_set_volume(music_volume() + (input.key_pressed[BUTTON_UP] ? VOLUME_STEP : -VOLUME_STEP));
        if (input.stylus_pressed && input.stylus_y >= PITCH_TOP && input.stylus_y <= PITCH_TOP + 24) {
            voice = sound_play(blip, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);  // the blip, at the pitch tapped
            voice_set_pitch(voice, pitch = pitch_at(input.stylus_x));
        }
        fading = fading && music_playing();

        const int64_t at = tune_position(music_frames_played(), length, loop_from);
        draw_state(at, length, loop_from, voice_playing(voice));
        show(1, 60, clock_text(at, music_rate()) + " of " + clock_text(length, music_rate()));
        show(2, 120, "Music volume " + std::to_string(music_volume()) + " of " + std::to_string(AUDIO_VOLUME_MAX));
        show(3, 140, fading ? "Fading out" : !music_playing() ? "Stopped" : music_paused() ? "Paused" : "Playing", LIT);
        show(5, PITCH_TOP + 30,
             voice_playing(voice) ? "A blip at pitch " + std::to_string(pitch) + " (256: its own)"
                                  : "Tap the bar: a blip at a pitch, its own in the middle");
    }
}

}  // namespace music_example

int main() { return music_example::run(); }
