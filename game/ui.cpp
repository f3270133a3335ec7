// ui.cpp: the game's pictures and the sprites of its buttons and counter.
#include "assets/assets.h"
#include "game/game.h"
#include "game/pictures.h"
#include "image/gif.h"
#include "image/image.h"
#include "render/sprite.h"

namespace {

Image* load(const EmbeddedAsset& asset) { return image_from_gif(asset.data, asset.size); }

}  // namespace

void images_load() {
    // A second run of the game in one process (tests) decodes afresh; the
    // previous set is released first so nothing is left unreachable.
    Image** all[] = {&pictures.buttons[0], &pictures.buttons[1], &pictures.buttons[2], &pictures.buttons[3],
                     &pictures.buttons[4], &pictures.buttons[5], &pictures.buttons[6], &pictures.play_again,
                     &pictures.moves_left, &pictures.digits,     &pictures.continue_,  &pictures.creatures,
                     &pictures.cells,      &pictures.pupils};
    for (Image** image : all) {
        image_free(*image);
        *image = nullptr;
    }
    for (int b = 0; b < 7; ++b) pictures.buttons[b] = load(ASSET_BUTTON[b]);
    pictures.play_again = load(ASSET_PLAY_AGAIN);
    pictures.moves_left = load(ASSET_MOVES_LEFT);
    pictures.digits = load(ASSET_DIGITS);
    pictures.continue_ = load(ASSET_CONTINUE);
    pictures.creatures = load(ASSET_CREATURES);
    pictures.cells = load(ASSET_CELLS);
    pictures.pupils = load(ASSET_PUPILS);
}

void ui_create() {
    sprite_create(SPR_PLAY_AGAIN, pictures.play_again, 116, 27, 122, 247);
    game_sprite(SPR_PLAY_AGAIN).depth = 2;
    game_sprite(SPR_PLAY_AGAIN).alpha = 0;
    sprite_create(SPR_MOVES_PANEL, pictures.moves_left, 118, 32, 173, 240);
    game_sprite(SPR_MOVES_PANEL).depth = 10;
    sprite_create(SPR_TENS, pictures.digits, 10, 16, 210, 241);
    sprite_create(SPR_UNITS, pictures.digits, 10, 16, 221, 241);
    moves_panel_alpha(0);
    sprite_create(SPR_CONTINUE, pictures.continue_, 112, 27, 123, 299);
    game_sprite(SPR_CONTINUE).depth = 2;
    game_sprite(SPR_CONTINUE).alpha = 1;
}

void buttons_create() {
    ui_create();
    for (int b = 0; b < 7; ++b) {
        sprite_create(SPR_BUTTON_BASE + b, pictures.buttons[b], BUTTON_SIZE, BUTTON_SIZE, button_x(b), button_rest_y(b));
        game_sprite(SPR_BUTTON_BASE + b).depth = 1;
    }
}
