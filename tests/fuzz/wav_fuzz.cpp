// wav_fuzz.cpp: the WAV loader over arbitrary bytes, and what it loads played.
//
// sound_from_wav must refuse cleanly (-1, with a reason) or give a sound
// within the stated bounds, never reading past the data; a sound it gives is
// played on voices (once, looping, panned both ways) and mixed for a few
// buffers of odd lengths (past its end and round its loop when it is short),
// then freed. The sanitizers report any slip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <handheld/audio/audio.h>
#include <handheld/base/load_failure.h>

using namespace handheld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Hold the input in a block of exactly its size so any over-read is caught.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);

    const int sound = sound_from_wav(copy, static_cast<uint32_t>(size));
    if (sound < 0) {
        if (load_failure_reason()[0] == '\0') std::abort();  // a refusal always says why
    } else {
        const int32_t frames = sound_frames(sound);
        if (frames <= 0 || frames > AUDIO_SOUND_MAX_FRAMES) std::abort();
        sound_play(sound, AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, false);
        sound_play(sound, 20, AUDIO_PAN_LEFT, true);
        const int32_t last = sound_play(sound, 7, 19, false);
        static int16_t out[2 * 1031];
        // Enough to reach the end of short sounds and wrap the loop; long ones are cut short.
        for (int32_t mixed = 0, round = 0; round < 8 && mixed <= frames; ++round) {
            const int32_t n = 1 + (round * 389 + frames) % 1031;
            audio_mix(out, n);
            mixed += n;
            if (round == 2) voice_set_pan(last, AUDIO_PAN_RIGHT);
        }
        sound_free(sound);
        if (audio_voices_in_use() != 0) std::abort();  // freeing a sound stops its voices
    }
    std::free(copy);
    return 0;
}
