// page_pictures.cpp: a PNG with soft alpha over a JPEG, an animated GIF
// strip, and the browser of the folder named on the command line.
//
// A JPEG decodes straight into a bitmap layer; a PNG with an alpha channel
// becomes an IMAGE_RGB565_ALPHA sprite whose every pixel has its own
// opacity; a GIF strip of frames stacked top to bottom becomes an animated
// sprite with sprite_set_animation. The browser (tour/browser.h) shows the
// selected file scaled to fit its frame, or says the file was refused.
#include <cstdio>

#include "image/gif.h"
#include "image/image.h"
#include "image/jpeg.h"
#include "image/png.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "render/layer.h"
#include "render/sine.h"
#include "render/sprite.h"
#include "render/vector.h"
#include "text/console.h"
#include "text/font.h"
#include "text/text.h"
#include "tour/browser.h"
#include "tour/pictures.h"
#include "tour/tour.h"

namespace {

constexpr uint8_t LAYER_PHOTO = 3, LAYER_PANEL = 4, LAYER_WRITING = 5;
constexpr uint8_t CLIP_PREVIEW = 2;
constexpr int GLOW = SPRITE_PAGE_FIRST, SPINNERS = GLOW + 1, SPINNER_COUNT = 3, PREVIEW = SPINNERS + SPINNER_COUNT;
constexpr int16_t PHOTO_Y = PAGE_TOP, PANEL_Y = 160, LIST_ROW = 28, LIST_ROWS = 20;
constexpr int16_t PREVIEW_X0 = 130, PREVIEW_Y0 = 166, PREVIEW_X1 = 234, PREVIEW_Y1 = 290;
constexpr uint16_t CREAM = rgb565(252, 248, 228), PLUM = rgb565(72, 44, 92), INK = rgb565(24, 16, 30);
constexpr const char* KIND_NAMES[] = {"refused", "GIF", "PNG", "JPEG"};

Image* glow = nullptr;
Image* spinner = nullptr;
int first_row = 0;  // the entry on the list's top row

void caption(uint8_t item, int16_t x0, int16_t y0, int16_t x1, const char* text, uint16_t colour, uint8_t align) {
    text_put(LAYER_WRITING, item, x0, y0, x1, y0 + 24, text, colour, 1, 32, 1, 1, static_cast<int8_t>(align), CLIP_PAGE, 9999);
}

// The selected picture centred in the preview frame, shrunk (or enlarged up to twice) to fit.
void preview_show() {
    if (sprites[PREVIEW]) sprites[PREVIEW]->active = 0;
    const Image* image = browser.shown;
    const bool refused = browser.selected >= 0 && !image;
    caption(3, PREVIEW_X0, 220, PREVIEW_X1, refused ? "refused: not a picture the engine reads" : "",
            rgb565(255, 120, 120), ALIGN_CENTRE);
    if (!image || image->width == 0 || image->height == 0) return;
    Sprite* s = sprite_create(PREVIEW, image, static_cast<int16_t>(image->width), static_cast<int16_t>(image->height),
                              (PREVIEW_X0 + PREVIEW_X1) / 2, (PREVIEW_Y0 + PREVIEW_Y1) / 2);
    if (!s) return;
    const int64_t fit_x = int64_t{PREVIEW_X1 - PREVIEW_X0 - 4} * SCALE_ONE / image->width;
    const int64_t fit_y = int64_t{PREVIEW_Y1 - PREVIEW_Y0 - 4} * SCALE_ONE / image->height;
    const int64_t fit = fit_x < fit_y ? fit_x : fit_y;
    s->scale = static_cast<int32_t>(fit > 2 * SCALE_ONE ? 2 * SCALE_ONE : fit < 1 ? 1 : fit);
    s->depth = 20;
    s->clip = CLIP_PREVIEW;
}

// The list: one console row per entry, the selected one in yellow, refused files grey and red.
void list_print() {
    for (int row = 0; row < LIST_ROWS; ++row) {
        const int i = first_row + row;
        const uint16_t y = static_cast<uint16_t>(LIST_ROW + row);
        char name[16], kind[8];
        std::snprintf(name, sizeof name, "%-13.13s", i < browser.count ? browser.entries[i].name : "");
        std::snprintf(kind, sizeof kind, "%-7s", i < browser.count ? KIND_NAMES[browser.entries[i].kind] : "");
        const bool picture = i < browser.count && browser.entries[i].kind != PICTURE_REFUSED;
        const bool selected = i == browser.selected;
        console_print(1, y, selected ? "%c6%s" : picture ? "%c0%s" : "%c8%s", name);
        console_print(15, y, selected ? "%c6%s" : picture ? "%c5%s" : "%c1%s", kind);
    }
}

void enter() {
    first_row = 0;
    layer_load_jpeg(LAYER_PHOTO, TOUR_LANDSCAPE.data, TOUR_LANDSCAPE.size);
    layers[LAYER_PHOTO].y = PHOTO_Y;
    layers[LAYER_PHOTO].depth = 60;
    layers[LAYER_PHOTO].clip = CLIP_PAGE;
    glow = image_from_png(TOUR_GLOW.data, static_cast<int32_t>(TOUR_GLOW.size));
    if (glow && sprite_create(GLOW, glow, 96, 96, 70, 64)) sprites[GLOW]->depth = 30;
    spinner = image_from_gif(TOUR_SPINNER.data, TOUR_SPINNER.size);
    for (int i = 0; spinner && i < SPINNER_COUNT; ++i) {
        if (!sprite_create(SPINNERS + i, spinner, 32, 32, static_cast<int16_t>(150 + i * 34), 132)) continue;
        sprites[SPINNERS + i]->depth = 25;
        sprite_set_animation(SPINNERS + i, 0, 7, static_cast<int16_t>(8 + 8 * i), 0, -1);
    }

    vector_layer_create(LAYER_PANEL);
    layers[LAYER_PANEL].depth = 50;
    vector_add_rect(LAYER_PANEL, 0, PANEL_Y, SCREEN_WIDTH - 1, PAGE_BOTTOM, 2, PLUM, INK, 32);
    vector_add_rect(LAYER_PANEL, PREVIEW_X0 - 2, PREVIEW_Y0 - 2, PREVIEW_X1 + 2, PREVIEW_Y1 + 2, 1, PLUM,
                    rgb565(48, 36, 60), 32);
    clip_set(CLIP_PREVIEW, PREVIEW_X0, PREVIEW_Y0, PREVIEW_X1, PREVIEW_Y1);

    text_layer_create(LAYER_WRITING);
    layers[LAYER_WRITING].depth = 15;
    font_expand_builtin(1);
    caption(0, 6, 26, 234, glow ? "a PNG with soft alpha over a JPEG" : "the PNG failed to load", CREAM, ALIGN_RIGHT);
    caption(1, 120, 100, 234, "a GIF strip, animated", CREAM, ALIGN_RIGHT);
    if (!tour_browse_folder) {
        caption(2, 6, 190, 124, "Start the tour as enginetour DIR to browse the pictures of a folder here.", CREAM,
                ALIGN_LEFT);
    } else if (browser_open(tour_browse_folder) == 0) {
        caption(2, 6, 190, 124, "That folder lists no files.", CREAM, ALIGN_LEFT);
    }
    preview_show();
}

void frame(uint32_t t) {
    if (sprites[GLOW] && glow) {
        sprites[GLOW]->x = static_cast<int16_t>(70 + (sine_of(static_cast<int32_t>(t)) * 24 >> 8));
        sprites[GLOW]->y = static_cast<int16_t>(66 + (sine_of(static_cast<int32_t>(t * 2)) * 8 >> 8));
    }
    if (!browser.count) return;
    int pick = browser.selected;
    if (input.key_pressed[BUTTON_DOWN]) ++pick;
    if (input.key_pressed[BUTTON_UP]) --pick;
    const int row = input.stylus_y / 6 - LIST_ROW;
    if (input.stylus_pressed && input.stylus_x < PREVIEW_X0 - 4 && row >= 0 && row < LIST_ROWS) pick = first_row + row;
    if (pick != browser.selected && pick >= 0 && pick < browser.count) {
        browser_select(pick);
        if (pick < first_row) first_row = pick;
        if (pick >= first_row + LIST_ROWS) first_row = pick - LIST_ROWS + 1;
        preview_show();
    }
    list_print();
}

void leave() {
    browser_close();
    image_free(glow);
    image_free(spinner);
    glow = spinner = nullptr;
}

}  // namespace

const Page PICTURES_PAGE = {"Pictures", enter, frame, leave};
