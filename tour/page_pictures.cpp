// page_pictures.cpp: a PNG with soft alpha over a JPEG, an animated GIF
// strip, and the browser of the folder named on the command line.
//
// A JPEG decodes straight into a bitmap layer; a PNG with an alpha channel
// becomes an IMAGE_RGB565_ALPHA sprite whose every pixel has its own
// opacity; a GIF strip of frames stacked top to bottom becomes an animated
// sprite with sprite_set_animation. The browser (tour/browser.h) lists the
// folder at once and tries one file a frame; it shows the selected file
// scaled to fit its frame, or says why the file was refused. The list
// scrolls with Up and Down or by dragging it with the stylus; a tap selects.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <handheld/base/load_failure.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/render/sine.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tour/browser.h"
#include "tour/pictures.h"
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_PHOTO = 3, LAYER_PANEL = 4, LAYER_WRITING = 5;
constexpr uint8_t CLIP_PREVIEW = 2, CLIP_LIST = 3;
constexpr int GLOW = SPRITE_PAGE_FIRST, SPINNERS = GLOW + 1, SPINNER_COUNT = 3, PREVIEW = SPINNERS + SPINNER_COUNT;
constexpr int16_t PHOTO_Y = PAGE_TOP, PANEL_Y = 160;
constexpr int16_t PREVIEW_X0 = 130, PREVIEW_Y0 = 166, PREVIEW_X1 = 234, PREVIEW_Y1 = 290;
// The list: rows of the six-pixel font, the name then the kind; a notice under it when the folder was cut.
constexpr int LIST_ROWS = 14;
constexpr int16_t LIST_X0 = 6, LIST_Y0 = 166, LIST_ROW_H = 8, NAME_X1 = 87, KIND_X0 = 91, LIST_X1 = 125;
constexpr int16_t NOTICE_Y0 = LIST_Y0 + LIST_ROWS * LIST_ROW_H + 2;
constexpr uint8_t LIST_FONT = 0, ITEM_FOLDER_NOTE = 2, ITEM_REFUSAL = 3, ITEM_CUT = 4, ITEM_LIST_FIRST = 10;
constexpr uint16_t CREAM = rgb565(252, 248, 228), PLUM = rgb565(72, 44, 92), INK = rgb565(24, 16, 30),
                   GOLD = rgb565(255, 206, 54), GREY = rgb565(150, 136, 160), RED = rgb565(255, 120, 120),
                   SKY = rgb565(120, 200, 255);
constexpr const char* KIND_NAMES[] = {"refused", "GIF", "PNG", "JPEG", "..."};
// What the preview says of a refused file, by Refusal. REFUSAL_TOO_LARGE
// names the browser's limit, and REFUSAL_DECODER shows the engine's own
// reason instead, naming the loaders' limits for "too large".
constexpr const char* REFUSAL_NOTES[] = {"", "not a picture the engine reads", "", "",
                                         "not a file (a folder, a pipe or a device)", "cannot be read"};
// The largest picture every loader decodes: IMAGE_MAX_PIXELS in all, said as
// the square that holds them, and up to IMAGE_MAX_SIDE pixels a side.
constexpr uint32_t square_side(uint32_t pixels) {
    uint32_t side = 0;
    while (uint64_t{side + 1} * (side + 1) <= pixels) ++side;
    return side;
}
constexpr uint32_t PICTURE_SQUARE_SIDE = square_side(IMAGE_MAX_PIXELS);
// The folder note's box: the list's place, where there is nothing to list.
constexpr int16_t NOTE_X0 = 6, NOTE_Y0 = 172, NOTE_X1 = 124, NOTE_Y1 = 290;
constexpr uint8_t CAPTION_FONT = 1;  // the font of the captions and notes

Image* glow = nullptr;
Image* spinner = nullptr;
int first_row = 0;           // the entry on the list's top row
bool list_dirty = true;      // the list's rows need laying out again
int shown_tried = -1;        // browser.tried when the rows were laid out
// A stylus press on the list: where it went down, the top row then, and whether it has become a drag.
bool list_pressed = false, list_dragged = false;
int16_t press_y = 0;
int press_first_row = 0;

void caption(uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint16_t colour, uint8_t align) {
    text_put(LAYER_WRITING, item, x0, y0, x1, y1, text, colour, CAPTION_FONT, 32, 1, 1, static_cast<int8_t>(align), CLIP_PAGE,
             9999);
}

// The name as far as it fits width pixels of the list's font, ending in "..." when cut;
// a character the font lacks shows as its stand-in.
std::string fitted(const char* utf8_name, int width) {
    char codes[FOUND_FILE_NAME_SIZE];
    text_decode_utf8(utf8_name, LIST_FONT, codes, sizeof codes);
    const char* name = codes;
    const Font* font = fonts[LIST_FONT];
    if (!font) return name;
    const auto advance = [font](char c) { return font->widths[static_cast<uint8_t>(c)] + 1; };
    int whole = 0;
    for (const char* c = name; *c; ++c) whole += advance(*c);
    if (whole <= width) return name;
    const int room = width - 3 * advance('.');
    std::string out;
    for (int used = 0; *name && used + advance(*name) <= room; used += advance(*name++)) out.push_back(*name);
    return out + "...";
}

// A name the user gave, quoted, with `after` on its line. When that would not
// fit one line of the note (a word wider than the note is not shown at all),
// the name is cut in its middle with "...": a third of the room for its start,
// the rest for its end, where a path's own name is. A character the font
// lacks shows as its stand-in.
std::string quoted(const char* utf8_name, const char* after) {
    std::string whole(std::strlen(utf8_name) + 1, '\0');
    whole.resize(text_decode_utf8(utf8_name, CAPTION_FONT, whole.data(), whole.size()));
    const std::string tail = std::string("\"") + after;
    std::string out = "\"";
    const Font* font = fonts[CAPTION_FONT];
    if (!font) return out.append(whole).append(tail);
    const auto advance = [font](char c) { return font->widths[static_cast<uint8_t>(c)] + 1; };
    const auto width_of = [&](const std::string& text) {
        int width = 0;
        for (const char c : text) width += advance(c);
        return width;
    };
    if (width_of(out + whole + tail) <= NOTE_X1 - NOTE_X0) return out.append(whole).append(tail);
    const int room = NOTE_X1 - NOTE_X0 - width_of(out + "..." + tail);
    size_t head = 0, from = whole.size();
    int used = 0;
    for (; head < whole.size() && used + advance(whole[head]) <= room / 3; ++head) used += advance(whole[head]);
    for (; from > head && used + advance(whole[from - 1]) <= room; --from) used += advance(whole[from - 1]);
    return out.append(whole, 0, head).append("...").append(whole, from).append(tail);
}

// What the preview says of a refused entry.
std::string refusal_note(const BrowserEntry& e) {
    char line[96];
    if (e.refusal == REFUSAL_TOO_LARGE) {
        std::snprintf(line, sizeof line, "too large: over %d MB, not read", static_cast<int>(BROWSER_FILE_MAX >> 20));
        return line;
    }
    if (e.refusal != REFUSAL_DECODER) return REFUSAL_NOTES[e.refusal == REFUSAL_NONE ? REFUSAL_NOT_A_PICTURE : e.refusal];
    if (std::strcmp(e.reason, LOAD_TOO_LARGE) != 0) return e.reason;
    std::snprintf(line, sizeof line, "%s: more pixels than %u x %u, or over %u a side", LOAD_TOO_LARGE,
                  static_cast<unsigned>(PICTURE_SQUARE_SIDE), static_cast<unsigned>(PICTURE_SQUARE_SIDE),
                  static_cast<unsigned>(IMAGE_MAX_SIDE));
    return line;
}

// The first row that keeps the list inside its entries.
int clamped_first(int row) {
    const int last = browser.count > LIST_ROWS ? browser.count - LIST_ROWS : 0;
    return row < 0 ? 0 : row > last ? last : row;
}

// The selected picture centred in the preview frame, shrunk (or enlarged up to twice) to fit.
void preview_show() {
    if (sprites[PREVIEW]) sprites[PREVIEW]->active = 0;
    const Image* image = browser.shown;
    const bool refused = browser.selected >= 0 && browser.selected < browser.count && !image;
    const std::string note = refused ? refusal_note(browser.entries[browser.selected]) : "";
    caption(ITEM_REFUSAL, PREVIEW_X0 + 4, 206, PREVIEW_X1 - 4, 250, note.c_str(), RED, ALIGN_CENTRE);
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

// The list's rows: the selected entry in gold, pictures in cream, refused files grey and red, untried ones blue.
void list_show() {
    for (int row = 0; row < LIST_ROWS; ++row) {
        const int i = first_row + row;
        const bool listed = i < browser.count;
        const BrowserEntry* e = listed ? &browser.entries[i] : nullptr;
        const bool selected = i == browser.selected;
        const bool picture = listed && e->kind != PICTURE_REFUSED && e->kind != PICTURE_UNTRIED;
        const std::string name = listed ? fitted(e->name, NAME_X1 - LIST_X0) : "";
        const int16_t y0 = static_cast<int16_t>(LIST_Y0 + row * LIST_ROW_H);
        const auto item = static_cast<uint8_t>(ITEM_LIST_FIRST + 2 * row);
        text_put(LAYER_WRITING, item, LIST_X0, y0, NAME_X1, static_cast<int16_t>(y0 + LIST_ROW_H - 1), name.c_str(),
                 selected ? GOLD : picture ? CREAM : GREY, LIST_FONT, 32, 1, 0, ALIGN_LEFT, CLIP_LIST, 9999);
        text_put(LAYER_WRITING, static_cast<uint8_t>(item + 1), KIND_X0, y0, LIST_X1, static_cast<int16_t>(y0 + LIST_ROW_H - 1),
                 listed ? KIND_NAMES[e->kind] : "", selected ? GOLD : picture ? SKY : e && e->kind == PICTURE_UNTRIED ? GREY : RED,
                 LIST_FONT, 32, 1, 0, ALIGN_LEFT, CLIP_LIST, 9999);
    }
    list_dirty = false;
    shown_tried = browser.tried;
}

// The message in place of the list when there is nothing to list, naming the folder given.
std::string folder_note(const char* folder) {
    if (!folder) return "Start the tour as enginetour DIR to browse the pictures of a folder here.";
    if (!*folder) return "The folder name is empty. Start the tour as enginetour DIR with a folder's name.";
    std::error_code error;
    const auto status = std::filesystem::status(browser_path(folder), error);
    if (!std::filesystem::exists(status)) return "There is no folder " + quoted(folder, ".");
    if (!std::filesystem::is_directory(status)) return quoted(folder, "") + " is not a folder.";
    return "That folder holds no files.";
}

void select(int pick) {
    if (pick == browser.selected || pick < 0 || pick >= browser.count) return;
    browser_select(pick);
    if (pick < first_row) first_row = pick;
    if (pick >= first_row + LIST_ROWS) first_row = pick - LIST_ROWS + 1;
    preview_show();
    list_dirty = true;
}

// A tap on a row selects it; a press that moves a row's height or more drags the list instead.
void stylus_frame() {
    const bool on_list = input.stylus_x >= LIST_X0 && input.stylus_x <= LIST_X1 && input.stylus_y >= LIST_Y0 &&
                         input.stylus_y < LIST_Y0 + LIST_ROWS * LIST_ROW_H;
    if (input.stylus_pressed && on_list) {
        list_pressed = true, list_dragged = false;
        press_y = input.stylus_y, press_first_row = first_row;
    }
    if (!list_pressed) return;
    const int moved = input.stylus_y - press_y;
    if (input.stylus_down && (list_dragged || moved >= LIST_ROW_H || moved <= -LIST_ROW_H)) {
        list_dragged = true;
        const int row = clamped_first(press_first_row - moved / LIST_ROW_H);
        if (row != first_row) first_row = row, list_dirty = true;
    }
    if (input.stylus_released) {
        list_pressed = false;
        if (!list_dragged) select(first_row + (press_y - LIST_Y0) / LIST_ROW_H);
    }
}

void enter() {
    first_row = 0;
    list_dirty = true;
    list_pressed = list_dragged = false;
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
    clip_set(CLIP_LIST, LIST_X0, LIST_Y0, LIST_X1, LIST_Y0 + LIST_ROWS * LIST_ROW_H - 1);

    text_layer_create(LAYER_WRITING);
    layers[LAYER_WRITING].depth = 15;
    font_expand_builtin(0);
    font_expand_builtin(1);
    caption(0, 6, 26, 234, 50, glow ? "a PNG with soft alpha over a JPEG" : "the PNG failed to load", CREAM, ALIGN_RIGHT);
    caption(1, 120, 100, 234, 124, "a GIF strip, animated", CREAM, ALIGN_RIGHT);
    if (browser_open(tour_browse_folder) == 0) {
        caption(ITEM_FOLDER_NOTE, NOTE_X0, NOTE_Y0, NOTE_X1, NOTE_Y1, folder_note(tour_browse_folder).c_str(), CREAM,
                ALIGN_LEFT);
    } else if (browser.cut) {
        text_put(LAYER_WRITING, ITEM_CUT, LIST_X0, NOTICE_Y0, LIST_X1, PAGE_BOTTOM - 1, "only the first 128 files",
                 RED, LIST_FONT, 32, 1, 0, ALIGN_LEFT, CLIP_PAGE, 9999);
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
    select(pick);
    stylus_frame();
    browser_step();  // one file tried a frame keeps the frame rate whatever the folder holds
    if (list_dirty || shown_tried != browser.tried) list_show();
}

void leave() {
    browser_close();
    image_free(glow);
    image_free(spinner);
    glow = spinner = nullptr;
}

}  // namespace

const Page PICTURES_PAGE = {"Pictures", enter, frame, leave};

}  // namespace tour
