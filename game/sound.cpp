// sound.cpp: the game's cues, their sounds and the mute switch.
#include "game/sound.h"

#include <algorithm>

#include "assets/assets.h"
#include "game/game.h"
#include "game/pictures.h"
#include <handheld/audio/audio.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

SoundSeams sound_seams;
static_assert(CUE_COUNT == 21, "one -1 below for every cue");
int cue_sounds[CUE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// A cue as constant data: its embedded WAV and its volume (0..32). The
// loudest peaks of the files are about 0.3 of full scale (the tap, the
// flight, the game-over fall), 0.6 (the won jingle) and 0.1 (a wave note);
// a wave's notes come 25 ms apart and ring for 150 ms, so up to six sound
// together. Mixed at these volumes, a move started over a wave's last notes
// peaks near 0.3 of full scale and the won jingle over them near 0.5.
struct CueDesc {
    const EmbeddedAsset* asset;
    uint8_t volume;
};

constexpr uint8_t WAVE_VOLUME = 20;  // under the tap: the notes are the background of a move

constexpr CueDesc CUES[CUE_WAVE_FIRST] = {
    {&ASSET_SOUND_TAP, 30},
    {&ASSET_SOUND_FLIGHT, 26},
    {&ASSET_SOUND_WON, 28},
    {&ASSET_SOUND_GAME_OVER, 32},
    {&ASSET_SOUND_TICK, 20},
};

constexpr int PAN_SPREAD = 16;       // the pan at a screen edge: sounds lean, never leave one ear
constexpr int WAVE_PAN_SPREAD = 10;  // the notes lean less: the wave spreads over the whole board

void speaker_show() { game_sprite(SPR_SPEAKER).frame = audio_muted() ? 1 : 0; }

}  // namespace

const EmbeddedAsset& cue_asset(Cue cue) {
    return cue < CUE_WAVE_FIRST ? *CUES[cue].asset : ASSET_SOUND_WAVE[cue - CUE_WAVE_FIRST];
}

int cue_volume(Cue cue) { return cue < CUE_WAVE_FIRST ? CUES[cue].volume : WAVE_VOLUME; }

void sound_start() {
    audio_open();
    for (int cue = 0; cue < CUE_COUNT; ++cue) {
        sound_free(cue_sounds[cue]);
        const EmbeddedAsset& asset = cue_asset(static_cast<Cue>(cue));
        cue_sounds[cue] = sound_from_wav(asset.data, asset.size);
    }
    sprite_create(SPR_SPEAKER, pictures.speaker, SPEAKER_SIZE, SPEAKER_SIZE, SPEAKER_X, SPEAKER_Y);
    speaker_show();
}

int32_t cue_play(Cue cue, int pan) {
    const int sound = cue_sounds[cue];
    if (sound < 0) return -1;
    int32_t (*play)(int, int, int, bool) = sound_seams.play ? sound_seams.play : sound_play;
    return play(sound, cue_volume(cue), pan, false);
}

int pan_of_x(int x) {
    const int clamped = std::clamp(x, 0, SCREEN_WIDTH);
    return (clamped - SCREEN_WIDTH / 2) * PAN_SPREAD / (SCREEN_WIDTH / 2);
}

void wave_note_play(int ring, int x) {
    const int note = std::clamp(ring, 0, WAVE_NOTES - 1);
    cue_play(static_cast<Cue>(CUE_WAVE_FIRST + note), pan_of_x(x) * WAVE_PAN_SPREAD / PAN_SPREAD);
}

bool speaker_tapped() { return input.stylus_pressed && sprite_hit_box(SPR_SPEAKER); }

void sound_controls() {
    if (!input.key_pressed[BUTTON_MUTE] && !speaker_tapped()) return;
    audio_set_muted(!audio_muted());
    speaker_show();
}

}  // namespace virusflood
