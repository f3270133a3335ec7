// music_impl.h: the music's part of the mix (audio internal, shared by
// mixer.cpp and the tests).
#pragma once

#include <cstdint>

namespace handheld {

// Add the music's next frames, at the given master volume, into a mix's accumulators (two a frame),
// decoding ahead as it goes; nothing when no music plays. Called by audio_mix under the device's lock.
void music_mix(int32_t* accumulator, int32_t frames, int master);

// No music open and every setting as at start (volume 32, not paused), for audio_close_all and the
// tests' reset.
void music_reset();

}  // namespace handheld
