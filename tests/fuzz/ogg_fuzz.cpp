// ogg_fuzz.cpp: the music's Ogg Vorbis stream over arbitrary bytes, played.
//
// music_open must refuse cleanly (false, with a reason) or open a stream of
// the stated channels and rate, never reading past the data; an open stream
// is played looping, once from the top and once from a loop point inside it
// (which makes the decoder seek), mixed in buffers of odd lengths beside an
// effect voice, paused and faded, then closed. The sanitizers report any
// slip; libFuzzer's timeout reports a stall.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
#include <handheld/base/load_failure.h>

using namespace handheld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Hold the input in a block of exactly its size so any over-read is caught.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    static const int16_t beep[64] = {1000, -1000, 1000, -1000};
    static const int sound = sound_from_pcm(beep, 64, 1);

    if (!music_open(copy, static_cast<uint32_t>(size))) {
        if (load_failure_reason()[0] == '\0') std::abort();  // a refusal always says why
    } else {
        if (music_channels() < 1 || music_channels() > 2) std::abort();
        if (music_rate() < MUSIC_RATE_MIN || music_rate() > MUSIC_RATE_MAX) std::abort();
        static int16_t out[2 * 1031];
        for (int32_t loop_from : {0, 4000}) {
            music_play(loop_from, 20);
            sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_LEFT, true);
            for (int round = 0; round < 24 && music_playing(); ++round) {
                audio_mix(out, 1 + (round * 389 + static_cast<int32_t>(size)) % 1031);
                if (round == 5) music_set_paused(true);
                if (round == 6) music_set_paused(false);
                if (round == 12) music_fade_out(30);
            }
            voice_stop_all();
        }
        music_close();
    }
    std::free(copy);
    return 0;
}
