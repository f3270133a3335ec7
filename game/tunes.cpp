// tunes.cpp: the game's music: which tune plays, and the music switch.
#include "game/tunes.h"

#include <algorithm>

#include "assets/assets.h"
#include "game/game.h"
#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
#include <handheld/image/gif.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

namespace {

bool music_on = true;
int volume = TUNES_VOLUME_START;
Tune wanted = TUNE_NONE;   // the current screen's tune
Tune playing = TUNE_NONE;  // the tune open in the engine's music voice
Image* switch_picture;

const EmbeddedAsset& tune_asset(Tune tune) { return tune == TUNE_RULES ? ASSET_TUNE_RULES : ASSET_TUNE_PLAY; }

void switch_show() { game_sprite(SPR_MUSIC_SWITCH).frame = music_on ? 0 : 1; }

// Start the wanted tune from its top, unless it already plays.
void tune_start() {
    if (!music_on || wanted == TUNE_NONE) return;
    if (playing == wanted && music_playing()) return;
    const EmbeddedAsset& asset = tune_asset(wanted);
    playing = music_open(asset.data, asset.size) ? wanted : TUNE_NONE;  // a tune that cannot open stays silent
    music_set_volume(volume);
    music_play(0, TUNE_FADE_IN_MS);
}

}  // namespace

void tunes_start() {
    image_free(switch_picture);
    switch_picture = image_from_gif(ASSET_MUSIC_SWITCH.data, ASSET_MUSIC_SWITCH.size);
    sprite_create(SPR_MUSIC_SWITCH, switch_picture, MUSIC_SWITCH_SIZE, MUSIC_SWITCH_SIZE, MUSIC_SWITCH_X,
                  MUSIC_SWITCH_Y);
    switch_show();
    wanted = playing = TUNE_NONE;
    music_close();
}

void tune_cue(Tune tune) {
    wanted = tune;
    tune_start();
}

void tune_fade() {
    wanted = TUNE_NONE;
    if (playing != TUNE_NONE) music_fade_out(TUNE_FADE_OUT_MS);
    playing = TUNE_NONE;
}

Tune tune_playing() { return music_playing() ? playing : TUNE_NONE; }

bool music_switch_tapped() { return input.stylus_pressed && sprite_hit_pixel(SPR_MUSIC_SWITCH); }

void tunes_controls() {
    if (music_switch_tapped()) tunes_set_on(!music_on);
}

bool tunes_on() { return music_on; }

void tunes_set_on(bool on) {
    music_on = on;
    switch_show();
    if (on) {
        tune_start();
    } else {
        music_stop();
        playing = TUNE_NONE;
    }
}

int tunes_volume() { return volume; }

void tunes_set_volume(int level) {
    volume = std::clamp(level, 0, AUDIO_VOLUME_MAX);
    music_set_volume(volume);
}

}  // namespace virusflood
