// page_sprites.cpp: sprites turned and scaled by the transformed blitters,
// mirrored and translucent ones, and a donut to drag with pixel-exact hits.
//
// Setting a sprite's angle or scale is all it takes to draw it through the
// transformed blitters; flip_x and flip_y mirror it, alpha blends it. The
// donut is grabbed only on a visible pixel (sprite_drag with pixel_exact),
// and the box around it shows what the stylus is over: green on the donut,
// yellow in its rectangle but on a transparent pixel (the hole), grey outside.
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/sine.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tour/pictures.h"
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_BACK = 3, LAYER_LABELS = 4, LAYER_FRAME = 5;
constexpr int SPIN = SPRITE_PAGE_FIRST, FLIP_X = SPIN + 1, FLIP_Y = SPIN + 2, FLIP_XY = SPIN + 3, GHOST = SPIN + 4,
              DONUT = SPIN + 5;
constexpr uint16_t LABEL = rgb565(252, 248, 228), HIT_PIXEL = rgb565(64, 220, 80), HIT_BOX = rgb565(255, 206, 54),
                   MISS = rgb565(120, 110, 140);

Image* rocket = nullptr;
Image* donut = nullptr;
VectorNode* donut_box = nullptr;

Sprite* rocket_at(int index, int16_t x, int16_t y) {
    Sprite* s = sprite_create(index, rocket, 48, 32, x, y);
    if (s) s->depth = 20;
    return s;
}

void label(uint8_t item, int16_t x0, int16_t y0, int16_t x1, const char* text) {
    text_put(LAYER_LABELS, item, x0, y0, x1, y0 + 10, text, LABEL, 1, 32, 1, 0, ALIGN_CENTRE, CLIP_PAGE, 9999);
}

void enter() {
    vector_layer_create(LAYER_BACK);
    layers[LAYER_BACK].depth = 60;
    layers[LAYER_BACK].clip = CLIP_PAGE;
    vector_add_gradient(LAYER_BACK, 0, PAGE_TOP, SCREEN_WIDTH - 1, PAGE_BOTTOM, rgb565(40, 60, 110), rgb565(20, 24, 48), 32);
    // Stripes behind the translucent rocket, so the blend shows.
    for (int i = 0; i < 6; ++i)
        vector_add_rect(LAYER_BACK, 8 + i * 18, 166, 16 + i * 18, 212, 0, 0, i & 1 ? rgb565(255, 206, 54) : rgb565(230, 90, 160), 32);
    vector_layer_create(LAYER_FRAME);
    layers[LAYER_FRAME].depth = 25;
    donut_box = vector_add_rect(LAYER_FRAME, 0, 0, 0, 0, 1, MISS, COLOUR_KEY, 32);

    rocket = image_from_gif(TOUR_ROCKET.data, TOUR_ROCKET.size);
    donut = image_from_gif(TOUR_DONUT.data, TOUR_DONUT.size);
    if (!rocket || !donut) return;
    rocket_at(SPIN, 62, 92);
    rocket_at(FLIP_X, 178, 52)->flip_x = 1;
    rocket_at(FLIP_Y, 178, 98)->flip_y = 1;
    Sprite* both = rocket_at(FLIP_XY, 178, 144);
    both->flip_x = both->flip_y = 1;
    rocket_at(GHOST, 62, 190);
    if (Sprite* d = sprite_create(DONUT, donut, 48, 48, 178, 212)) d->depth = DEPTH_PAGE_FRONT;  // over the labels

    text_layer_create(LAYER_LABELS);
    layers[LAYER_LABELS].depth = 12;
    font_expand_builtin(1);
    label(0, 0, 146, 124, "turned and scaled");
    label(1, 124, 70, 232, "flip_x");
    label(2, 124, 116, 232, "flip_y");
    label(3, 124, 162, 232, "both");
    label(4, 0, 218, 124, "alpha");
}

void frame(uint32_t t) {
    if (!rocket || !donut) return;
    // Turning a full circle every 6.4 seconds, breathing between 0.6 and 1.4 times.
    Sprite& spin = *sprites[SPIN];
    spin.angle = static_cast<int32_t>(t * 2);
    spin.scale = SCALE_ONE + (sine_of(static_cast<int32_t>(t * 3)) * 410 >> 8);
    sprites[GHOST]->alpha = static_cast<int16_t>(18 + (sine_of(static_cast<int32_t>(t * 4)) * 14 >> 8));
    sprites[GHOST]->x = static_cast<int16_t>(62 + (sine_of(static_cast<int32_t>(t * 2)) * 40 >> 8));

    // Drag the donut by a visible pixel; keep it inside the page.
    Sprite& d = *sprites[DONUT];
    if (input.stylus_down) sprite_drag(DONUT, 0, 1);
    if (d.y < PAGE_TOP + 24) d.y = PAGE_TOP + 24;
    if (d.y > PAGE_BOTTOM - 24) d.y = PAGE_BOTTOM - 24;
    if (d.x < 24) d.x = 24;
    if (d.x > SCREEN_WIDTH - 24) d.x = SCREEN_WIDTH - 24;

    const bool on_pixel = sprite_hit_pixel(DONUT) != 0, in_box = sprite_hit_box(DONUT) != 0;
    donut_box->x0 = d.x - 24, donut_box->y0 = d.y - 24, donut_box->x1 = d.x + 23, donut_box->y1 = d.y + 23;
    donut_box->edge_colour = on_pixel ? HIT_PIXEL : in_box ? HIT_BOX : MISS;
    const char* status = on_pixel ? "on the donut: drag it" : in_box ? "in its box, on no pixel" : "touch or drag the donut";
    text_put(LAYER_LABELS, 5, 124, 250, 236, 290, status, donut_box->edge_colour, 1, 32, 1, 0, ALIGN_CENTRE, CLIP_PAGE,
             9999);
}

void leave() {
    image_free(rocket);
    image_free(donut);
    rocket = donut = nullptr;
    donut_box = nullptr;
}

}  // namespace

const Page SPRITES_PAGE = {"Sprites", enter, frame, leave};

}  // namespace tour
