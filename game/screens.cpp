// screens.cpp: the rules screen and the won and game-over screens.
#include <cstdint>

#include "assets/assets.h"
#include "game/board.h"
#include "game/game.h"
#include "game/series.h"
#include "game/solver.h"
#include "game/sound.h"
#include "game/tunes.h"
#include <handheld/audio/audio.h>
#include <handheld/image/gif.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/render/sine.h>
#include <handheld/render/sprite.h>
#include <handheld/text/text.h>

namespace virusflood {

using namespace handheld;

const char RULES_TEXT[] =
    "The rules are simple : \n\nThe bottom left virus is activated. \n\nEvery virus of the same color it touches "
    "becomes activated too. \n\nYou can change the activated color by clicking on the colors below... \n\n"
    "Activate all viruses in less than 30 moves, and you win ! Each time you win, try to finish with 1 less "
    "move...";

namespace {

// The series figures: light lettering with a dark shadow one pixel down and
// right, so they read over the pictures' bubbles at every scale.
constexpr uint16_t FIGURES_COLOUR = 0xFFFB, FIGURES_SHADOW_COLOUR = 0x0100;
constexpr uint8_t FIGURES_FONT = 3;
constexpr int16_t FIGURES_X0 = 24, FIGURES_X1 = 216;
// The rows they use: on the won screen between the title and CONTINUE, on
// game over under PLAY AGAIN, on the rules screen between the title and the
// buttons at rest; the circling buttons keep to the top half.
constexpr int16_t WON_FIGURES_Y = 210, LOST_FIGURES_Y = 267, RULES_FIGURES_Y = 208;

bool tap_or_key() { return stylus_tapped() || input.key_pressed[BUTTON_ANY]; }

void figures_put(const char* text, int16_t y, uint8_t alpha) {
    const uint8_t layer = text_style.layer;
    text_put(layer, ITEM_FIGURES_SHADOW, FIGURES_X0 + 1, static_cast<int16_t>(y + 1), FIGURES_X1 + 1, 320, text,
             FIGURES_SHADOW_COLOUR, FIGURES_FONT, alpha, text_style.letter_spacing, text_style.line_spacing,
             ALIGN_CENTRE, text_style.clip, 10000);
    text_put(layer, ITEM_FIGURES, FIGURES_X0, y, FIGURES_X1, 319, text, FIGURES_COLOUR, FIGURES_FONT, alpha,
             text_style.letter_spacing, text_style.line_spacing, ALIGN_CENTRE, text_style.clip, 10000);
}

void figures_alpha(int16_t alpha) {
    TextItem* items = text_items[text_style.layer];
    if (!items) return;
    items[ITEM_FIGURES_SHADOW].alpha = static_cast<uint8_t>(alpha);
    items[ITEM_FIGURES].alpha = static_cast<uint8_t>(alpha);
}

void figures_remove() {
    text_item_remove(ITEM_FIGURES_SHADOW);
    text_item_remove(ITEM_FIGURES);
}

// Re-issue the rules item from its own stored settings, showing up to max_glyphs.
int16_t rules_put(int32_t max_glyphs) {
    const TextItem& item = text_items[text_style.layer][0];
    return text_put(text_style.layer, 0, item.box_x0, item.box_y0, item.box_x1, item.box_y1, RULES_TEXT,
                    item.colour, item.font, item.alpha, item.letter_spacing, item.line_spacing,
                    static_cast<int8_t>(item.align), item.clip, max_glyphs);
}

int16_t fade_down(int16_t alpha, int16_t step) {
    if (alpha <= 0) return alpha;
    return static_cast<int16_t>(alpha > step ? alpha - step : 0);
}

// The fade into a result picture, with its jingle, then the circling buttons.
// The figures fade in with the picture and go with it.
int end_screen(const EmbeddedAsset& picture, int result_button, Cue jingle, const char* figures, int16_t figures_y) {
    layer_load_gif_indexed(LAYER_RESULT, picture.data, picture.size);
    cue_play(jingle, AUDIO_PAN_CENTRE);
    figures_put(figures, figures_y, 0);
    for (int16_t a = 32; a >= 0; a -= 2) {
        layers[LAYER_RESULT].alpha = static_cast<int16_t>(32 - a);
        figures_alpha(static_cast<int16_t>(32 - a));
        moves_panel_alpha(a);
        game_sprite(result_button).alpha = static_cast<int16_t>(32 - a);
        board_set_alpha(a);
        button_highlight(-1);
        if (close_requested()) return 1;
        game_frame();
    }
    layers[LAYER_TOP_BACKGROUND].alpha = 0;
    end_screen_wait();
    return quit_requested ? 1 : 0;
}

}  // namespace

void rules_screen() {
    tune_cue(TUNE_RULES);
    text_put(text_style.layer, 0, 24, 10, 216, 160, RULES_TEXT, RULES_COLOUR, RULES_FONT, text_style.alpha,
             text_style.letter_spacing, text_style.line_spacing, text_style.align, text_style.clip, 0);
    char line[SERIES_TEXT_SIZE];
    series_text_rules(line);
    figures_put(line, RULES_FIGURES_Y, 32);
    // Two glyphs a frame until the whole text is out or the player is impatient;
    // a tick whenever a third letter has come out (at most one a frame).
    for (int32_t v = 0;; v += 2) {
        if (rules_put(v) != v || tap_or_key()) break;
        if (v / 3 != (v - 2) / 3) cue_play(CUE_TICK, AUDIO_PAN_CENTRE);
        game_frame();
    }
    rules_put(10000);
    game_frame();
    if (!tap_or_key()) {
        // CONTINUE breathes between 7 and 32 until a tap or key.
        Sprite& cont = game_sprite(SPR_CONTINUE);
        int a = cont.alpha & 0xFF, d = 1;
        do {
            a += d;
            if (a > 31) d = -1;
            else if (a <= 7) d = 1;
            cont.alpha = static_cast<int16_t>(a);
            game_frame();
        } while (!tap_or_key());
    }
    cue_play(CUE_TAP, pan_of_x(game_sprite(SPR_CONTINUE).x));
    text_item_remove(0);
    figures_remove();
}

int win_screen() {
    char text[SERIES_TEXT_SIZE];
    series_text_won(text, static_cast<uint8_t>(board_allowance - moves_left), board_allowance, move_allowance,
                    solver_par());
    return end_screen(ASSET_WON, SPR_CONTINUE, CUE_WON, text, WON_FIGURES_Y);
}

int lose_screen() {
    char text[SERIES_TEXT_SIZE];
    // Only a bound the exact search proved, and only when no one could have
    // won the board with the moves it was dealt with, is claimed.
    const int16_t bound = solver_lower_bound();
    series_text_lost(text, solver_par(), bound > board_allowance ? bound : 0);
    return end_screen(ASSET_GAME_OVER, SPR_PLAY_AGAIN, CUE_GAME_OVER, text, LOST_FIGURES_Y);
}

namespace {

// The buttons' positions, kept as floats so the easing accumulates exactly.
struct ButtonTrack {
    float x[COLOUR_COUNT], y[COLOUR_COUNT];
};

// The result button shown on this end screen (PLAY AGAIN after a loss, CONTINUE after a win).
int result_sprite() { return game_sprite(SPR_PLAY_AGAIN).alpha != 0 ? SPR_PLAY_AGAIN : SPR_CONTINUE; }

// Start the buttons blinking and take their positions after one frame.
void buttons_start_blinking(ButtonTrack& track) {
    for (int b = 0; b < COLOUR_COUNT; ++b) sprite_set_animation(SPR_BUTTON_BASE + b, 0, 2, 5, 1, -1);
    game_frame();
    for (int b = 0; b < COLOUR_COUNT; ++b) {
        track.x[b] = game_sprite(SPR_BUTTON_BASE + b).x;
        track.y[b] = game_sprite(SPR_BUTTON_BASE + b).y;
    }
}

// Place button b for one frame of the circling: eased towards its point on
// the ellipse while `ease` frames remain, on it afterwards.
void button_circle_step(ButtonTrack& track, int b, int phase, int ease) {
    const int k = (phase + b * 512 / 7) % 512;
    const float tx = static_cast<float>(SINE_TABLE[(k + 128) % 512] / 2.5 + 120.0);
    const int ty = SINE_TABLE[k] / 4 + 74;
    Sprite& button = game_sprite(SPR_BUTTON_BASE + b);
    if (ease > 0) {
        track.x[b] += (tx - track.x[b]) / static_cast<float>(ease);
        track.y[b] += (static_cast<float>(ty) - track.y[b]) / static_cast<float>(ease);
        button.x = static_cast<int16_t>(track.x[b]);
        button.y = static_cast<int16_t>(track.y[b]);
    } else {
        button.x = static_cast<int16_t>(tx);
        button.y = static_cast<int16_t>(ty);
        track.x[b] = tx;
        track.y[b] = static_cast<float>(ty);
    }
}

// The buttons gather over 48 frames onto an ellipse around (120, 74) and
// turn around it, evenly spaced, while the result button pulses; until a
// tap or key.
void buttons_circle(ButtonTrack& track) {
    if (stylus_tapped()) return;
    int ease = 48, phase = 0, pulse = 32, step = -1;
    for (;;) {
        if (input.key_pressed[BUTTON_ANY]) break;
        for (int b = 0; b < COLOUR_COUNT; ++b) button_circle_step(track, b, phase, ease);
        if (ease > 0) --ease;
        phase += 2;
        pulse += step;
        if (pulse >= 32 || pulse <= 7) step = -step;
        game_sprite(result_sprite()).alpha = static_cast<int16_t>(pulse);
        game_frame();
        if (stylus_tapped()) break;
    }
}

// The buttons glide back to their places over 48 frames, brightening to full
// (the last colour played was dimmed), while the result picture, its figures
// and buttons fade; false when a close request ended it.
bool buttons_glide_home(ButtonTrack& track) {
    const int lift = game_sprite(SPR_PLAY_AGAIN).alpha != 0 ? 30 : 0;  // after a loss: back to rest
    layers[LAYER_TOP_BACKGROUND].alpha = 32;
    // Dividing the remaining distance by the frames left makes the glide
    // straight and even, arriving exactly on the last frame.
    for (int n = 48; n >= 1; --n) {
        for (int b = 0; b < COLOUR_COUNT; ++b) {
            track.x[b] += (static_cast<float>(button_x(b)) - track.x[b]) / static_cast<float>(n);
            track.y[b] += (static_cast<float>(button_play_y(b) - lift) - track.y[b]) / static_cast<float>(n);
            game_sprite(SPR_BUTTON_BASE + b).x = static_cast<int16_t>(track.x[b]);
            game_sprite(SPR_BUTTON_BASE + b).y = static_cast<int16_t>(track.y[b]);
        }
        game_sprite(SPR_PLAY_AGAIN).alpha = fade_down(game_sprite(SPR_PLAY_AGAIN).alpha, 8);
        game_sprite(SPR_CONTINUE).alpha = fade_down(game_sprite(SPR_CONTINUE).alpha, 8);
        layers[LAYER_RESULT].alpha = fade_down(layers[LAYER_RESULT].alpha, 8);
        figures_alpha(layers[LAYER_RESULT].alpha);
        button_highlight(-1);
        if (close_requested()) return false;
        game_frame();
    }
    return true;
}

// The end screen's pictures hidden and the buttons still, on their first frame.
void end_screen_settle() {
    game_sprite(SPR_PLAY_AGAIN).alpha = 0;
    game_sprite(SPR_CONTINUE).alpha = 0;
    layers[LAYER_RESULT].alpha = 0;
    figures_remove();
    for (int b = 0; b < COLOUR_COUNT; ++b) {
        game_sprite(SPR_BUTTON_BASE + b).animating = 0;
        game_sprite(SPR_BUTTON_BASE + b).frame = 0;
    }
}

}  // namespace

void end_screen_wait() {
    ButtonTrack track;
    buttons_start_blinking(track);
    buttons_circle(track);
    if (close_requested()) {
        quit_requested = 1;
        return;
    }
    cue_play(CUE_TAP, pan_of_x(game_sprite(result_sprite()).x));
    game_frame();
    if (!buttons_glide_home(track)) {
        quit_requested = 1;
        return;
    }
    end_screen_settle();
}

}  // namespace virusflood
