// sound.cpp: sound effects synthesised into samples, played on a tap with a volume and a pan,
// their waves drawn in their buttons.
//
// audio_open starts the sound device (without one the program runs silent
// and every sound call still works, unheard). sound_from_pcm makes a sound
// of 16-bit samples at AUDIO_RATE (22,050 a second) computed by the game;
// sound_play gives it one of the 8 voices at a volume (0..32) and a pan
// (-32 left .. 32 right). Here three effects are computed at start: a
// falling square-wave blip, a bell of three sines and a burst of noise.
#include <cmath>
#include <cstdint>
#include <vector>
#include <handheld/handheld.h>

namespace sound_example {
using namespace handheld;

constexpr int EFFECTS = 3;
constexpr uint8_t LAYER_BUTTONS = 0, LAYER_TEXT = 1;
constexpr int16_t TOP = 40, HEIGHT = 70, GAP = 10;  // the buttons, one under another
const char* const NAMES[EFFECTS] = {"blip", "bell", "noise"};

// Sample i of effect e, of n samples, fading out towards the end.
double sample(int e, int i, int n) {
    const double t = static_cast<double>(i) / AUDIO_RATE, fade = 1.0 - static_cast<double>(i) / n;
    if (e == 0) return (std::fmod(t * (900 - 600 * t * 4), 1.0) < 0.5 ? 0.5 : -0.5) * fade;  // a falling square
    if (e == 1)
        return (std::sin(6.2832 * 660 * t) + 0.5 * std::sin(6.2832 * 990 * t) + 0.3 * std::sin(6.2832 * 1320 * t)) *
               0.4 * fade * fade;
    return (static_cast<double>(random_range(-1000, 1000)) / 1000.0) * fade * fade * fade * 0.6;
}

int make_effect(int e, std::vector<int16_t>& samples) {
    const int n = e == 1 ? AUDIO_RATE : AUDIO_RATE / 4;  // the bell rings for a second
    samples.resize(static_cast<size_t>(n));
    random_seed(7);  // the same noise every run
    for (int i = 0; i < n; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(sample(e, i, n) * 24000));
    return sound_from_pcm(samples.data(), n, 1);
}

int16_t button_top(int e) { return static_cast<int16_t>(TOP + e * (HEIGHT + GAP)); }

// The button's label, item e of the text layer.
void label_button(int e, const char* text, const TextFormat& format) {
    const int16_t y = button_top(e);
    text_put(LAYER_TEXT, static_cast<uint8_t>(e), 28, static_cast<int16_t>(y + 5), 212, static_cast<int16_t>(y + 20), text, format);
}

int run() {
    engine_start();
    window_set_caption("Sound effects");
    background_colour = rgb565(25, 25, 35);
    const bool heard = audio_open();
    vector_layer_create(LAYER_BUTTONS);
    layers[LAYER_BUTTONS].depth = 100;
    text_layer_create(LAYER_TEXT);
    TextFormat label;
    int sounds[EFFECTS];
    int32_t voices[EFFECTS] = {-1, -1, -1};
    std::vector<int16_t> samples;
    for (int e = 0; e < EFFECTS; ++e) {
        sounds[e] = make_effect(e, samples);
        const int16_t y = button_top(e);
        vector_add_rect(LAYER_BUTTONS, 20, y, 220, y + HEIGHT, 2, rgb565(120, 120, 160), rgb565(45, 45, 70), 32);
        // The first fifth of the wave, a line per 2 pixels across the button.
        const size_t shown = samples.size() / 5;
        for (int x = 0; x < 196; x += 2) {
            const int16_t a = samples[shown * static_cast<size_t>(x) / 196];
            const int16_t b = samples[shown * static_cast<size_t>(x + 2) / 196];
            vector_add_line(LAYER_BUTTONS, 22 + x, y + 40 - a / 1200, 24 + x, y + 40 - b / 1200, rgb565(120, 220, 160), 32);
        }
        label_button(e, NAMES[e], label);
    }
    label.colour = rgb565(170, 170, 190);
    text_put(LAYER_TEXT, 10, 20, 280, 220, 318,
             heard ? "Tap a sound: lower is louder, left is heard left." : "Tap a sound (no sound device: silent).", label);

    for (;;) {
        frame_sync();
        for (int e = 0; e < EFFECTS; ++e) {
            const int16_t y = button_top(e);
            if (input.stylus_pressed && input.stylus_y >= y && input.stylus_y <= y + HEIGHT && input.stylus_x >= 20 &&
                input.stylus_x <= 220)  // louder lower down, panned where it was tapped
                voices[e] = sound_play(sounds[e], 16 + (input.stylus_y - y) * 16 / HEIGHT, (input.stylus_x - 120) / 3, false);
            label.colour = voice_playing(voices[e]) ? rgb565(255, 230, 120) : rgb565(255, 255, 255);
            label_button(e, voice_playing(voices[e]) ? "playing" : NAMES[e], label);
        }
    }
}

}  // namespace sound_example

int main() { return sound_example::run(); }
