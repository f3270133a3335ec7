// tour.cpp: the tour's entry, its bars and arrows, and the page switch.
#include "tour/tour.h"

#include <cstdio>

#include <handheld/audio/audio.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/png.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/platform/tracked.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include <handheld/save/capture.h>
#include <handheld/stroke/stroke.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tour/pictures.h"
#include "tour/saved.h"

namespace tour {

using namespace handheld;

const Page* const PAGES[PAGE_COUNT] = {&TILES_PAGE, &SPRITES_PAGE, &VECTOR_PAGE, &TEXT_PAGE, &LETTERS_PAGE, &PICTURES_PAGE,
                                       &SOUND_PAGE};
uint8_t tour_page = PAGE_TILES;
const char* tour_browse_folder = nullptr;

namespace {

constexpr uint16_t BAR_TOP = rgb565(72, 44, 92), BAR_BOTTOM = rgb565(40, 24, 48);
constexpr uint16_t DOT_ON = rgb565(255, 206, 54), DOT_OFF = rgb565(96, 72, 112);
constexpr int16_t ARROW_Y = 307;
// The folder the Pictures page browses when none is named: the browser's page
// ships one of sample pictures; elsewhere there is none.
#ifdef TOUR_SAMPLE_FOLDER
constexpr const char* SAMPLE_FOLDER = TOUR_SAMPLE_FOLDER;
#else
constexpr const char* SAMPLE_FOLDER = nullptr;
#endif

Image* arrows = nullptr;            // both arrows, one frame each
VectorNode* dots[PAGE_COUNT] = {};  // the page dots in the bottom bar
uint32_t page_frames = 0;           // frames since the page was entered
constexpr int CONSOLE_FIELD_MAX = 40;  // a console row's cells

// The bars above and below the page, the dots and the arrows.
void chrome_create() {
    vector_layer_create(LAYER_CHROME_BARS);
    layers[LAYER_CHROME_BARS].depth = 5;
    vector_add_gradient(LAYER_CHROME_BARS, 0, 0, SCREEN_WIDTH - 1, PAGE_TOP - 2, BAR_TOP, BAR_BOTTOM, 32);
    vector_add_line(LAYER_CHROME_BARS, 0, PAGE_TOP - 1, SCREEN_WIDTH - 1, PAGE_TOP - 1, DOT_ON, 32);
    vector_add_gradient(LAYER_CHROME_BARS, 0, PAGE_BOTTOM + 2, SCREEN_WIDTH - 1, 319, BAR_TOP, BAR_BOTTOM, 32);
    vector_add_line(LAYER_CHROME_BARS, 0, PAGE_BOTTOM + 1, SCREEN_WIDTH - 1, PAGE_BOTTOM + 1, DOT_ON, 32);
    for (int p = 0; p < PAGE_COUNT; ++p)
        dots[p] = vector_add_circle(LAYER_CHROME_BARS, 120 + (2 * p - (PAGE_COUNT - 1)) * 7, ARROW_Y, 3, rgb565(24, 16, 30), DOT_OFF, 32);

    arrows = image_from_gif(TOUR_ARROWS.data, TOUR_ARROWS.size);
    for (int side = 0; side < 2; ++side) {
        Sprite* arrow = sprite_create(SPRITE_ARROW_LEFT + side, arrows, 28, 28, side ? 224 : 16, ARROW_Y - 1);
        if (!arrow) continue;
        arrow->frame = static_cast<int16_t>(side);
        arrow->depth = 4;
    }
    text_layer_create(LAYER_CHROME_TEXT);
    layers[LAYER_CHROME_TEXT].depth = 3;
    font_expand_builtin(2);
}

// The title of the page shown, and its dot lit.
void chrome_show(uint8_t page) {
    text_put(LAYER_CHROME_TEXT, 0, 0, 6, SCREEN_WIDTH - 1, 20, PAGES[page]->title, rgb565(252, 248, 228), 2, 32, 1, 0,
             ALIGN_CENTRE, 0, 9999);
    for (int p = 0; p < PAGE_COUNT; ++p)
        if (dots[p]) dots[p]->colour = p == page ? DOT_ON : DOT_OFF;
}

// -1 or +1 when this frame asks for the previous or next page, else 0.
int page_step() {
    if (input.key_pressed[BUTTON_LEFT]) return -1;
    if (input.key_pressed[BUTTON_RIGHT]) return 1;
    if (!input.stylus_pressed) return 0;
    if (sprite_hit_box(SPRITE_ARROW_LEFT)) return -1;
    if (sprite_hit_box(SPRITE_ARROW_RIGHT)) return 1;
    return 0;
}

// Everything the page shown made: its layers, sprites, console text and tracked blocks.
void page_clear() {
    PAGES[tour_page]->leave();
    for (int l = LAYER_PAGE_FIRST; l < LAYER_COUNT; ++l) layer_free(l);
    for (int s = SPRITE_PAGE_FIRST; s <= SPRITE_PAGE_LAST; ++s)
        if (sprites[s]) sprites[s]->active = 0;
    mem_free_all_tracked();
    console_clear();
    layer_render_hook = vector_layer_render;
    text_style = {0, 1, ALIGN_LEFT, 32, 0, 0};
    background_colour = 0;
}

void page_enter(uint8_t page) {
    tour_page = page;
    page_frames = 0;
    chrome_show(page);
    PAGES[page]->enter();
}

}  // namespace

void tour_print_field(uint16_t x, uint16_t y, uint8_t colour, int width, const char* text) {
    char cells[CONSOLE_FIELD_MAX + 1];
    if (width > CONSOLE_FIELD_MAX) width = CONSOLE_FIELD_MAX;
    if (width < 0) width = 0;
    std::snprintf(cells, sizeof cells, "%-*.*s", width, width, text ? text : "");
    const uint8_t before = console_colour;
    console_colour = colour;
    console_print(x, y, "%s", cells);
    console_colour = before;
}

void tour_show_page(uint8_t page) {
    page_clear();
    page_enter(page);
    tour_save.page = page;
    tour_save_store();
}

void tour_shutdown() {
    page_clear();
    layer_free_all();
    sprite_free_all();
    image_free(arrows);
    arrows = nullptr;
    font_free_all();
    mem_free_all_tracked();
    stroke_reset_templates();
    audio_close_all();  // every voice and sound gone, the master loud again
    audio_close();
}

int tour_main(int argc, char** argv) {
    engine_start();
    capture_keys_start("enginetour");  // F12 a screenshot, F9 a recording, into the save folder
    audio_open();  // false without a sound device: the tour runs silent
    Image* icon = image_from_png(TOUR_ICON.data, static_cast<int32_t>(TOUR_ICON.size));
    window_set_icon(icon);  // the window keeps its own copy
    image_free(icon);
    console_init(LAYER_CONSOLE);
    layers[LAYER_CONSOLE].depth = 0;
    show_fps = 1;  // as it starts: the console prints the frame rate in the top-left corner every frame
    clip_set(CLIP_PAGE, 0, PAGE_TOP, SCREEN_WIDTH - 1, PAGE_BOTTOM);
    chrome_create();
    tour_save_load();
    tour_browse_folder = argc > 1 ? argv[1] : SAMPLE_FOLDER;
    const uint8_t page = argc > 1 ? static_cast<uint8_t>(PAGE_PICTURES) : tour_save.page;
    page_enter(page);
    for (;;) {
        frame_sync();
        if (const int step = page_step()) {
            tour_show_page(static_cast<uint8_t>((tour_page + PAGE_COUNT + step) % PAGE_COUNT));
            continue;
        }
        PAGES[tour_page]->frame(page_frames++);
    }
}

}  // namespace tour
