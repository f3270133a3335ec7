// audio_bench.cpp: one frame's worth of sound (AUDIO_RATE / 40 = 552 stereo
// frames) mixed from 8 looping mono 16-bit sounds at mixed volumes and pans,
// by the engine's audio_mix and by SDL_mixer 1.2 doing the same mix on 8
// channels set with Mix_Volume and Mix_SetPanning.
//
// SDL_mixer mixes inside the callback it hands to SDL_OpenAudio. To time that
// callback without a sound device or real-time waits, this program defines
// SDL_OpenAudio itself: the executable's definition comes first in the
// dynamic linker's search, so SDL_mixer's call lands here. While a mixer is
// being opened for the benchmark it keeps the callback and its userdata and
// reports the format asked for; any other caller (the engine's own
// audio_open) is passed on to SDL's. The benchmark then calls the callback on
// a buffer directly, after clearing it as SDL does before each callback.
//
// BM_AudioMixVersusSdlMixer interleaves the two in every iteration so both see
// the same machine, and prints each one's time a frame, ours / SDL_mixer, and the largest
// difference between the two mixes of the last frame.
//
// BM_MusicMinuteVersusSdlMixer streams the game's play tune (Ogg Vorbis, 22,050 Hz mono, looping)
// beside the same eight voices for one minute of sound, frame by frame: the engine's music voice
// decoding in audio_mix, against SDL_mixer's music (Mix_LoadMUS_RW and Mix_PlayMusic, its Ogg
// Vorbis decoder) decoding in its callback. It prints each one's milliseconds for the minute and
// ours / SDL_mixer.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>

#include "assets/assets.h"
#include "audio/mixer_impl.h"

using namespace handheld;

namespace {

constexpr int FRAMES = AUDIO_RATE / 40;  // one frame of the game
constexpr int VOICES = 8;
constexpr int SOUND_FRAMES = AUDIO_RATE;  // a second each, looping
constexpr std::array<int, VOICES> VOLUMES = {32, 28, 24, 20, 16, 12, 8, 30};
constexpr std::array<int, VOICES> PANS = {0, -32, 32, -12, 12, -24, 24, 5};

// What SDL_OpenAudio was given while the benchmark opened SDL_mixer.
struct Captured {
    bool capturing = false;
    void (*callback)(void*, Uint8*, int) = nullptr;
    void* userdata = nullptr;
};
Captured captured;

// Sound v: a tone of its own pitch with a little noise, at a level where the 8 together at their
// volumes stay within 16 bits (as a game's sounds are mixed), so neither mixer clips.
std::vector<int16_t> sound_samples(int v) {
    std::vector<int16_t> out(SOUND_FRAMES);
    uint32_t seed = 99u + static_cast<uint32_t>(v);
    for (int i = 0; i < SOUND_FRAMES; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double tone = std::sin(2 * M_PI * (220.0 + 110.0 * v) * i / AUDIO_RATE);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(4000 * tone + static_cast<int>(seed >> 22) - 512);
    }
    return out;
}

// The engine's tables emptied and the 8 voices playing (afresh in each benchmark, whatever ran
// before); false when a sound could not be made.
bool ours_start() {
    audio_close_all();
    for (int v = 0; v < VOICES; ++v) {
        const std::vector<int16_t> pcm = sound_samples(v);
        const int sound = sound_from_pcm(pcm.data(), SOUND_FRAMES, 1);
        if (sound < 0 || sound_play(sound, VOLUMES[v], PANS[v], true) < 0) return false;
    }
    return true;
}

// SDL_mixer opened once through the stand-in SDL_OpenAudio, with the same sounds as chunks (made
// stereo, the format its chunks are mixed in, as its WAV loader would); false when it did not open.
std::array<Mix_Chunk*, VOICES> chunks{};
bool sdl_mixer_open() {
    static const bool opened = [] {
        captured.capturing = true;
        const int status = Mix_OpenAudio(AUDIO_RATE, AUDIO_S16SYS, 2, 512);
        captured.capturing = false;
        if (status != 0 || captured.callback == nullptr) return false;
        Mix_AllocateChannels(VOICES);
        for (int v = 0; v < VOICES; ++v) {
            const std::vector<int16_t> mono = sound_samples(v);
            auto* stereo = new int16_t[2 * SOUND_FRAMES];  // kept for the whole run, as the chunk refers to it
            for (int i = 0; i < SOUND_FRAMES; ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[static_cast<size_t>(i)];
            chunks[static_cast<size_t>(v)] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo), 4 * SOUND_FRAMES);
            if (chunks[static_cast<size_t>(v)] == nullptr) return false;
        }
        return true;
    }();
    return opened;
}

// SDL_mixer's 8 channels playing from the start at the same volumes (0..128) and pans (0..255 a
// side) as the engine's voices. Playing a channel again drops its effects, the panning among
// them, so the pans are set after every start.
bool sdl_mixer_play() {
    for (int v = 0; v < VOICES; ++v) {
        if (Mix_PlayChannel(v, chunks[static_cast<size_t>(v)], -1) != v) return false;
        Mix_Volume(v, VOLUMES[v] * MIX_MAX_VOLUME / AUDIO_VOLUME_MAX);
        // The engine's constant-power pan law, in SDL_mixer's 0..255 a side.
        const int left = 255 * PAN_GAIN[32 + PANS[v]] / 32768, right = 255 * PAN_GAIN[32 - PANS[v]] / 32768;
        if (Mix_SetPanning(v, static_cast<Uint8>(left), static_cast<Uint8>(right)) == 0) return false;
    }
    return true;
}

// SDL_mixer open and playing from the start; false when it is not open or its callback mixes
// nothing (the stand-in did not take SDL_mixer's call).
bool sdl_mixer_start() {
    if (!sdl_mixer_open() || !sdl_mixer_play()) return false;
    std::vector<int16_t> probe(2 * FRAMES, 0);
    captured.callback(captured.userdata, reinterpret_cast<Uint8*>(probe.data()), 4 * FRAMES);
    return std::any_of(probe.begin(), probe.end(), [](int16_t s) { return s != 0; }) && sdl_mixer_play();
}

void sdl_mixer_mix(int16_t* out) {
    std::memset(out, 0, 4 * FRAMES);  // SDL fills the stream with silence before every callback
    captured.callback(captured.userdata, reinterpret_cast<Uint8*>(out), 4 * FRAMES);
}

void BM_AudioMix(benchmark::State& state) {
    if (!ours_start()) return state.SkipWithError("the engine's sounds could not be made");
    std::vector<int16_t> out(2 * FRAMES);
    for (auto _ : state) {
        audio_mix(out.data(), FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
    audio_close_all();
}
BENCHMARK(BM_AudioMix);

void BM_AudioMixSdlMixer(benchmark::State& state) {
    if (!sdl_mixer_start()) return state.SkipWithError("SDL_mixer did not open through the stand-in");
    std::vector<int16_t> out(2 * FRAMES);
    for (auto _ : state) {
        sdl_mixer_mix(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_AudioMixSdlMixer);

void BM_AudioMixVersusSdlMixer(benchmark::State& state) {
    if (!ours_start()) return state.SkipWithError("the engine's sounds could not be made");
    if (!sdl_mixer_start()) return state.SkipWithError("SDL_mixer did not open through the stand-in");
    using clock = std::chrono::steady_clock;
    std::vector<int16_t> a(2 * FRAMES), b(2 * FRAMES);
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        audio_mix(a.data(), FRAMES);
        benchmark::DoNotOptimize(a.data());
        const auto t1 = clock::now();
        sdl_mixer_mix(b.data());
        benchmark::DoNotOptimize(b.data());
        theirs += clock::now() - t1;
        ours += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["sdl_mixer_us"] = std::chrono::duration<double, std::micro>(theirs).count() / n;
    state.counters["ours_per_sdl_mixer"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
    // Both started together and advanced alike, so the last buffers hold the same stretch of the
    // sounds: how far apart the two mixes are (their volume and pan steps differ a little).
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    state.counters["largest_difference"] = largest;
    audio_close_all();
}
BENCHMARK(BM_AudioMixVersusSdlMixer);

void BM_MusicMinuteVersusSdlMixer(benchmark::State& state) {
    const virusflood::EmbeddedAsset& tune = virusflood::ASSET_TUNE_PLAY;
    if (!ours_start()) return state.SkipWithError("the engine's sounds could not be made");
    if (!music_open(tune.data, tune.size)) return state.SkipWithError("the engine did not open the tune");
    if (!sdl_mixer_start()) return state.SkipWithError("SDL_mixer did not open through the stand-in");
    Mix_Music* theirs_music = Mix_LoadMUS_RW(SDL_RWFromConstMem(tune.data, static_cast<int>(tune.size)));
    if (!theirs_music) return state.SkipWithError("SDL_mixer cannot read Ogg Vorbis music here");
    constexpr int MINUTE_FRAMES = 60 * 40;  // game frames of sound in a minute
    using clock = std::chrono::steady_clock;
    std::vector<int16_t> out(2 * FRAMES);
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        music_set_volume(12);
        music_play(0, 0);
        Mix_VolumeMusic(12 * MIX_MAX_VOLUME / AUDIO_VOLUME_MAX);
        Mix_PlayMusic(theirs_music, -1);
        const auto t0 = clock::now();
        for (int f = 0; f < MINUTE_FRAMES; ++f) {
            audio_mix(out.data(), FRAMES);
            benchmark::DoNotOptimize(out.data());
        }
        const auto t1 = clock::now();
        for (int f = 0; f < MINUTE_FRAMES; ++f) {
            sdl_mixer_mix(out.data());
            benchmark::DoNotOptimize(out.data());
        }
        theirs += clock::now() - t1;
        ours += t1 - t0;
        Mix_HaltMusic();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["sdl_mixer_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / n;
    state.counters["ours_per_sdl_mixer"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
    Mix_FreeMusic(theirs_music);
    audio_close_all();
}
BENCHMARK(BM_MusicMinuteVersusSdlMixer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The stand-in for SDL's SDL_OpenAudio (see the top of this file).
extern "C" int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    if (!captured.capturing) {
        using Open = int (*)(SDL_AudioSpec*, SDL_AudioSpec*);
        static const auto sdl_open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudio"));
        return sdl_open ? sdl_open(desired, obtained) : -1;
    }
    captured.callback = desired->callback;
    captured.userdata = desired->userdata;
    if (obtained) {
        *obtained = *desired;
        obtained->silence = 0;
        obtained->size = static_cast<Uint32>(desired->samples) * desired->channels * 2;
    }
    return 0;
}
