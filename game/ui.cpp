// ui.cpp: the game's pictures and the sprites of its buttons and counter.
#include "assets/assets.h"
#include "game/board.h"
#include "game/game.h"
#include "game/marks.h"
#include "game/pictures.h"
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/render/sprite.h>
#include <handheld/text/text.h>

namespace virusflood {

using namespace handheld;

namespace {

// A sprite of the game's screens as constant data: its slot, the picture it
// shows, its frame size, its position, its depth and its first alpha.
struct SpriteDesc {
    int16_t slot;
    Image* GamePictures::*picture;
    int16_t frame_width, frame_height;
    int16_t x, y;
    uint16_t depth;
    int16_t alpha;
};

// The result buttons, the moves panel and its two digits (the panel starts hidden).
constexpr SpriteDesc UI_SPRITES[] = {
    {SPR_PLAY_AGAIN, &GamePictures::play_again, 116, 27, 122, 247, 2, 0},
    {SPR_MOVES_PANEL, &GamePictures::moves_left, 118, 32, 173, 240, 10, 0},
    {SPR_TENS, &GamePictures::digits, 10, 16, 210, 241, 0, 0},
    {SPR_UNITS, &GamePictures::digits, 10, 16, 221, 241, 0, 0},
    {SPR_CONTINUE, &GamePictures::continue_, 112, 27, 123, 299, 2, 1},
};

// The flying creature, parked off screen until a move.
constexpr SpriteDesc DROP_SPRITE = {SPR_DROP, &GamePictures::creatures, 24, 24, DROP_IDLE_X, 0, 0, 32};

// A button's digit: light on a dark shadow, at the creature's lower left.
constexpr uint16_t NUMBER_COLOUR = 0xFFFF, NUMBER_SHADOW_COLOUR = 0x0000;
constexpr uint8_t NUMBER_FONT = 3;
constexpr int16_t NUMBER_DX = -15, NUMBER_DY = 3;  // from the button's centre to the digit's top left

Image* load(const EmbeddedAsset& asset) { return image_from_gif(asset.data, asset.size); }

// Create one described sprite. A picture that failed to decode leaves the
// slot empty; game_sprite then hands out a scratch record, so every later
// field change is harmless and the sprite is simply not shown.
void sprite_from_desc(const SpriteDesc& d) {
    sprite_create(d.slot, pictures.*d.picture, d.frame_width, d.frame_height, d.x, d.y);
    game_sprite(d.slot).depth = d.depth;
    game_sprite(d.slot).alpha = d.alpha;
}

}  // namespace

void images_load() {
    // A second run of the game in one process (tests) decodes afresh; the
    // previous set is released first so nothing is left unreachable.
    Image** all[] = {&pictures.buttons[0], &pictures.buttons[1], &pictures.buttons[2], &pictures.buttons[3],
                     &pictures.buttons[4], &pictures.buttons[5], &pictures.buttons[6], &pictures.play_again,
                     &pictures.moves_left, &pictures.digits,     &pictures.continue_,  &pictures.creatures,
                     &pictures.cells,      &pictures.pupils,     &pictures.speaker,    &pictures.cells_marked,
                     &pictures.marks_switch, &pictures.cursor};
    for (Image** image : all) {
        image_free(*image);
        *image = nullptr;
    }
    for (Image*& image : pictures.buttons_marked) {
        image_free(image);
        image = nullptr;
    }
    for (int b = 0; b < 7; ++b) pictures.buttons[b] = load(ASSET_BUTTON[b]);
    pictures.play_again = load(ASSET_PLAY_AGAIN);
    pictures.moves_left = load(ASSET_MOVES_LEFT);
    pictures.digits = load(ASSET_DIGITS);
    pictures.continue_ = load(ASSET_CONTINUE);
    pictures.creatures = load(ASSET_CREATURES);
    pictures.cells = load(ASSET_CELLS);
    pictures.pupils = load(ASSET_PUPILS);
    pictures.speaker = load(ASSET_SPEAKER);
    for (int b = 0; b < 7; ++b) pictures.buttons_marked[b] = load(ASSET_BUTTON_MARKED[b]);
    pictures.cells_marked = load(ASSET_CELLS_MARKED);
    pictures.marks_switch = load(ASSET_MARKS_SWITCH);
    pictures.cursor = load(ASSET_CURSOR);
}

void drop_create() { sprite_from_desc(DROP_SPRITE); }

void ui_create() {
    for (const SpriteDesc& d : UI_SPRITES) sprite_from_desc(d);
}

void buttons_create() {
    ui_create();
    for (int b = 0; b < 7; ++b) {
        sprite_create(SPR_BUTTON_BASE + b, marks_button_picture(b), BUTTON_SIZE, BUTTON_SIZE, button_x(b), button_rest_y(b));
        game_sprite(SPR_BUTTON_BASE + b).depth = 1;
    }
}

void button_numbers_show() {
    if (!number_keys_used) return;
    for (int b = 0; b < COLOUR_COUNT; ++b) {
        const Sprite& button = game_sprite(SPR_BUTTON_BASE + b);
        const char digit[2] = {static_cast<char>('1' + b), '\0'};
        const int16_t x = static_cast<int16_t>(button.x + NUMBER_DX), y = static_cast<int16_t>(button.y + NUMBER_DY);
        const uint8_t alpha = static_cast<uint8_t>(button.alpha);
        const auto put = [&](int item, int16_t dx, uint16_t colour) {
            text_put(LAYER_BUTTON_NUMBERS, static_cast<uint8_t>(item), static_cast<int16_t>(x + dx),
                     static_cast<int16_t>(y + dx), static_cast<int16_t>(x + dx + 12),
                     static_cast<int16_t>(y + dx + 14), digit, colour, NUMBER_FONT, alpha, 0, 0, ALIGN_LEFT, 0, 1);
        };
        put(2 * b, 1, NUMBER_SHADOW_COLOUR);
        put(2 * b + 1, 0, NUMBER_COLOUR);
    }
}

}  // namespace virusflood
