// sounds.h: every sound the game plays, defined in sounds.cpp.
#pragma once

#include <vector>

#include "synth.h"

namespace sound {

constexpr int WAVE_NOTES = 16;  // wave_00.wav .. wave_15.wav, one per ring of the flood

// Every sound, in the order they are written.
std::vector<SoundDef> sounds_all();

}  // namespace sound
