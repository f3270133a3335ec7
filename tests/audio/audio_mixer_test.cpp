// audio_mixer_test.cpp: the mixer against a model of its rule written here on
// its own: scripts of plays, stops, volume and pan changes, mutes and frees,
// run on the engine and on the model side by side. Every mixed buffer (through
// audio_mix, or as bytes through the device's callback, at lengths that are
// not multiples of the mixer's internal chunk) must equal the model's, sample
// for sample, and after every step each handle ever returned must be playing
// exactly when the model says so. Beside the model: the pan law's power, the
// pitch's length and the low-pass of sounds loaded from faster rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/base/load_failure.h>

#include "audio/mixer_impl.h"
#include "support/engine_reset.h"
#include "support/wav_fixtures.h"

using namespace handheld;

namespace {

// ---------------------------------------------------------------------------
// Sounds of the scripts
// ---------------------------------------------------------------------------

enum class Wave { RAMP, NOISE, CONSTANT, SQUARE };

struct SoundDef {
    int32_t frames;
    int channels;
    Wave wave;
    int value;  // CONSTANT: the sample; NOISE: the seed
};

std::vector<int16_t> samples_of(const SoundDef& def) {
    std::vector<int16_t> out(static_cast<size_t>(def.frames) * def.channels);
    uint32_t seed = static_cast<uint32_t>(def.value) * 2654435761u + 1;
    for (size_t i = 0; i < out.size(); ++i) {
        switch (def.wave) {
            case Wave::RAMP: out[i] = static_cast<int16_t>(-30000 + static_cast<int>(i % 600) * 100); break;
            case Wave::NOISE:
                seed = seed * 1664525u + 1013904223u;
                out[i] = static_cast<int16_t>(seed >> 16);
                break;
            case Wave::CONSTANT: out[i] = static_cast<int16_t>(def.value); break;
            case Wave::SQUARE: out[i] = (i / def.channels) % 2 ? int16_t{-32768} : int16_t{32767}; break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// The model: the rule as the header states it, in plain arithmetic
// ---------------------------------------------------------------------------

struct ModelVoice {
    int sound;
    int32_t handle;
    int64_t at;  // where the voice is in its sound, in 65,536ths of a frame
    int volume, pan;
    bool loop;
    uint64_t started;
    int pitch = 256;
};

// a / b rounded towards minus infinity (an arithmetic shift right by 15 of a product).
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The pan law: a side's gain in 32,768ths at a pan of -32..32, the left side's cos and the right's
// sin of a quarter turn split in 64 steps.
int64_t model_side(int pan, bool left) {
    const double angle = (pan + 32) / 64.0 * (3.14159265358979323846 / 2);
    return std::lround(32768 * (left ? std::cos(angle) : std::sin(angle)));
}

struct Model {
    std::vector<std::vector<int16_t>> samples;  // by the script's sound index
    std::vector<int> channels;
    std::vector<ModelVoice> voices;
    int master = 32;
    bool muted = false;
    uint64_t plays = 0;

    void play(int sound, int volume, int pan, bool loop, int32_t handle) {
        if (voices.size() == static_cast<size_t>(AUDIO_VOICES)) {
            // Steal: the one-shot that started first, else the loop that started first.
            auto victim = voices.end();
            for (bool looping : {false, true}) {
                for (auto v = voices.begin(); v != voices.end(); ++v)
                    if (v->loop == looping && (victim == voices.end() || v->started < victim->started)) victim = v;
                if (victim != voices.end()) break;
            }
            voices.erase(victim);
        }
        voices.push_back({sound, handle, 0, std::clamp(volume, 0, 32), std::clamp(pan, -32, 32), loop, plays++});
    }
    ModelVoice* find(int32_t handle) {
        for (ModelVoice& v : voices)
            if (v.handle == handle) return &v;
        return nullptr;
    }
    void mix(int16_t* out, int32_t frames) {
        const int gain = muted ? 0 : master;
        for (int32_t f = 0; f < frames; ++f) {
            int64_t left = 0, right = 0;
            for (ModelVoice& v : voices) {
                const int ch = channels[v.sound];
                const auto length = static_cast<int64_t>(samples[v.sound].size() / ch);
                const int64_t whole = v.at / 65536, part = v.at % 65536;
                const int64_t after = whole + 1 < length ? whole + 1 : v.loop ? 0 : whole;
                const int16_t* s = samples[v.sound].data() + whole * ch;
                const int16_t* n = samples[v.sound].data() + after * ch;
                // Between two frames, the straight line from one to the next (in 15 bits of the part).
                const auto between = [&](int64_t a, int64_t b) { return a + floor_div((b - a) * (part / 2), 32768); };
                const int64_t l = between(s[0], n[0]), r = ch == 2 ? between(s[1], n[1]) : l;
                left += floor_div(l * (v.volume * gain * model_side(v.pan, true) / 1024), 32768);
                right += floor_div(r * (v.volume * gain * model_side(v.pan, false) / 1024), 32768);
                v.at += v.pitch * 256;
            }
            std::erase_if(voices, [&](ModelVoice& v) {
                const auto length = static_cast<int64_t>(samples[v.sound].size() / channels[v.sound]);
                if (v.at < length * 65536) return false;
                v.at %= length * 65536;
                return !v.loop;
            });
            out[2 * f] = static_cast<int16_t>(std::clamp<int64_t>(left, -32768, 32767));
            out[2 * f + 1] = static_cast<int16_t>(std::clamp<int64_t>(right, -32768, 32767));
        }
    }
};

// ---------------------------------------------------------------------------
// Scripts
// ---------------------------------------------------------------------------

enum class Op { PLAY, MIX, CALLBACK, STOP, STOP_ALL, VOICE_VOLUME, VOICE_PAN, VOICE_PITCH, MASTER, MUTE, FREE, LOAD };

// One step: PLAY sound a at volume b, pan c; MIX / CALLBACK a frames; STOP, VOICE_* the a-th play
// of the script (to b); MASTER b; MUTE b != 0; FREE / LOAD sound a.
struct Step {
    Op op;
    int a = 0, b = 0, c = 0;
    bool loop = false;
};

Step play(int sound, int volume, int pan, bool loop = false) { return {Op::PLAY, sound, volume, pan, loop}; }
Step mix(int frames) { return {Op::MIX, frames}; }
Step callback(int frames) { return {Op::CALLBACK, frames}; }
Step stop(int nth) { return {Op::STOP, nth}; }
Step voice_volume(int nth, int volume) { return {Op::VOICE_VOLUME, nth, volume}; }
Step voice_pan(int nth, int pan) { return {Op::VOICE_PAN, nth, pan}; }
Step voice_pitch(int nth, int pitch) { return {Op::VOICE_PITCH, nth, pitch}; }
Step master(int volume) { return {Op::MASTER, 0, volume}; }
Step mute(bool on) { return {Op::MUTE, 0, on ? 1 : 0}; }
Step free_sound(int sound) { return {Op::FREE, sound}; }
Step load(int sound) { return {Op::LOAD, sound}; }

struct Script {
    std::string name;
    std::vector<SoundDef> sounds;
    std::vector<Step> steps;
};

class AudioMixer : public test_support::EngineTest {
protected:
    // Run the script on the engine and the model; every difference is a failure. The mixed
    // buffers are kept in mixed for checks of their own.
    void run(const Script& script) {
        SCOPED_TRACE(script.name);
        Model model;
        std::vector<int> engine_sound;
        for (const SoundDef& def : script.sounds) {
            model.samples.push_back(samples_of(def));
            model.channels.push_back(def.channels);
            engine_sound.push_back(load_sound(model.samples.back(), def));
        }
        std::vector<int32_t> handles;
        for (size_t at = 0; at < script.steps.size(); ++at) {
            const Step& s = script.steps[at];
            SCOPED_TRACE("step " + std::to_string(at));
            const auto handle_of = [&](int nth) { return handles.at(static_cast<size_t>(nth)); };
            switch (s.op) {
                case Op::PLAY: {
                    const int32_t handle = sound_play(engine_sound[s.a], s.b, s.c, s.loop);
                    if (engine_sound[s.a] < 0) {
                        EXPECT_EQ(handle, -1) << "a freed sound played";
                    } else {
                        EXPECT_GE(handle, 0);
                        model.play(s.a, s.b, s.c, s.loop, handle);
                    }
                    handles.push_back(handle);
                    break;
                }
                case Op::MIX:
                case Op::CALLBACK: check_mix(model, s.a, s.op == Op::CALLBACK); break;
                case Op::STOP:
                    voice_stop(handle_of(s.a));
                    std::erase_if(model.voices, [&](const ModelVoice& v) { return v.handle == handle_of(s.a); });
                    break;
                case Op::STOP_ALL:
                    voice_stop_all();
                    model.voices.clear();
                    break;
                case Op::VOICE_VOLUME:
                    voice_set_volume(handle_of(s.a), s.b);
                    if (ModelVoice* v = model.find(handle_of(s.a))) v->volume = std::clamp(s.b, 0, 32);
                    break;
                case Op::VOICE_PAN:
                    voice_set_pan(handle_of(s.a), s.b);
                    if (ModelVoice* v = model.find(handle_of(s.a))) v->pan = std::clamp(s.b, -32, 32);
                    break;
                case Op::VOICE_PITCH:
                    voice_set_pitch(handle_of(s.a), s.b);
                    if (ModelVoice* v = model.find(handle_of(s.a))) v->pitch = std::clamp(s.b, 64, 1024);
                    break;
                case Op::MASTER:
                    audio_set_volume(s.b);
                    model.master = std::clamp(s.b, 0, 32);
                    EXPECT_EQ(audio_volume(), model.master);
                    break;
                case Op::MUTE:
                    audio_set_muted(s.b != 0);
                    model.muted = s.b != 0;
                    EXPECT_EQ(audio_muted(), model.muted);
                    break;
                case Op::FREE:
                    sound_free(engine_sound[s.a]);
                    EXPECT_EQ(sound_frames(engine_sound[s.a]), 0);
                    engine_sound[s.a] = -1;
                    std::erase_if(model.voices, [&](const ModelVoice& v) { return v.sound == s.a; });
                    break;
                case Op::LOAD:
                    engine_sound[s.a] = load_sound(model.samples[s.a], script.sounds[s.a]);
                    break;
            }
            for (size_t n = 0; n < handles.size(); ++n)
                ASSERT_EQ(voice_playing(handles[n]), handles[n] >= 0 && model.find(handles[n]) != nullptr)
                    << "the handle of play " << n;
            ASSERT_EQ(audio_voices_in_use(), static_cast<int>(model.voices.size()));
            if (HasFatalFailure()) return;
        }
    }

    // The engine and the kept samples back to the start, between the scripts of one test.
    void engine_reset_between() {
        test_support::engine_reset();
        mixed.clear();
    }

    std::vector<int16_t> mixed;  // every sample the engine mixed, in order

private:
    static int load_sound(const std::vector<int16_t>& samples, const SoundDef& def) {
        const int sound = sound_from_pcm(samples.data(), def.frames, def.channels);
        EXPECT_GE(sound, 0);
        EXPECT_EQ(sound_frames(sound), def.frames);
        return sound;
    }

    // Mix frames on both sides into buffers with a guard after them, which must stay as it was.
    void check_mix(Model& model, int32_t frames, bool as_device) {
        constexpr size_t GUARD = 16;
        const size_t samples = 2 * static_cast<size_t>(frames);
        std::vector<int16_t> expected(samples), got(samples + GUARD);
        model.mix(expected.data(), frames);
        if (as_device) {
            // The callback gets bytes, as SDL passes them, over whatever the buffer held before.
            std::vector<uint8_t> stream(2 * got.size(), 0xA5);
            audio_callback(nullptr, stream.data(), static_cast<int>(2 * samples));
            std::memcpy(got.data(), stream.data(), stream.size());
            for (size_t i = 2 * samples; i < stream.size(); ++i) ASSERT_EQ(stream[i], 0xA5) << "wrote past the stream";
        } else {
            std::fill(got.begin(), got.end(), int16_t{0x5A5A});
            audio_mix(got.data(), frames);
            for (size_t i = samples; i < got.size(); ++i) ASSERT_EQ(got[i], 0x5A5A) << "wrote past the buffer";
        }
        for (size_t i = 0; i < samples; ++i)
            ASSERT_EQ(got[i], expected[i]) << "frame " << i / 2 << (i % 2 ? " right" : " left") << " of " << frames;
        mixed.insert(mixed.end(), got.begin(), got.begin() + static_cast<std::ptrdiff_t>(samples));
    }
};

constexpr SoundDef RAMP_300{300, 1, Wave::RAMP, 0};
constexpr SoundDef NOISE_2000{2000, 1, Wave::NOISE, 7};
constexpr SoundDef STEREO_NOISE{1500, 2, Wave::NOISE, 9};
constexpr SoundDef LOOP_100{100, 1, Wave::NOISE, 3};
constexpr SoundDef LONG{20000, 1, Wave::NOISE, 5};

const Script SCRIPTS[] = {
    {"a mono voice at full volume and centre is its sound, then silence",
     {RAMP_300}, {play(0, 32, 0), mix(450)}},
    {"volumes 0, 1, 16, 31 and 40 (clamped to 32), negative samples rounding down",
     {NOISE_2000}, {play(0, 0, 0), play(0, 1, 0), play(0, 16, 0), play(0, 31, 0), play(0, 40, 0), mix(700)}},
    {"the pan law: cos and sin of the pan's quarter turn, beyond the range clamped",
     {NOISE_2000},
     {play(0, 5, -40), play(0, 5, -32), play(0, 5, -17), play(0, 5, -1), play(0, 5, 1), play(0, 5, 17),
      play(0, 5, 32), play(0, 5, 60), mix(300)}},
    {"a stereo sound feeds each side its own channel",
     {STEREO_NOISE, NOISE_2000}, {play(0, 20, -10), play(1, 9, 25), play(0, 32, 32), mix(1600)}},
    {"master volume, and mute keeping time: unmuted, the sounds go on where they are",
     {NOISE_2000, LOOP_100},
     {play(0, 32, 0), play(1, 24, -8, true), mix(100), master(20), mix(100), mute(true), mix(333),
      master(-5), mute(false), mix(100), master(99), mix(200), mute(true), mute(false), mix(50)}},
    {"a loop wraps at its end across buffers of odd lengths, through the callback and audio_mix",
     {LOOP_100}, {play(0, 32, 0, true), callback(257), mix(1), callback(511), mix(333), callback(3), mix(0)}},
    {"a one-shot that ends mid-buffer leaves silence after it and frees its voice",
     {RAMP_300, NOISE_2000},
     {play(0, 32, 0), play(1, 10, 4), callback(255), callback(100), mix(257), play(0, 32, 3), mix(2000)}},
    {"voice volume and pan change from the next frame on",
     {NOISE_2000}, {play(0, 32, 0), mix(77), voice_volume(0, 8), mix(99), voice_pan(0, -20), callback(300),
                    voice_volume(0, -3), mix(10), voice_volume(0, 50), voice_pan(0, 99), mix(64)}},
    {"all voices one-shot: the ninth play steals the one that started first",
     {LONG}, {play(0, 4, 0), play(0, 4, 1), play(0, 4, 2), play(0, 4, 3), play(0, 4, 4), play(0, 4, 5),
              play(0, 4, 6), play(0, 4, 7), mix(10), play(0, 4, 8), mix(10), play(0, 4, 9), mix(10)}},
    {"one-shots are stolen before loops, even loops that started earlier",
     {LONG}, {play(0, 4, 0, true), play(0, 4, 1, true), play(0, 4, 2, true), play(0, 4, 3), play(0, 4, 4),
              play(0, 4, 5), play(0, 4, 6), play(0, 4, 7), play(0, 4, 8), play(0, 4, 9), mix(20)}},
    {"every voice looping: the loop that started first is stolen",
     {LONG}, {play(0, 4, 0, true), play(0, 4, 1, true), play(0, 4, 2, true), play(0, 4, 3, true),
              play(0, 4, 4, true), play(0, 4, 5, true), play(0, 4, 6, true), play(0, 4, 7, true), mix(5),
              play(0, 4, 8, true), play(0, 4, 9, true), mix(20)}},
    {"a voice that ended is taken before any is stolen",
     {LONG, RAMP_300}, {play(0, 4, 0), play(0, 4, 1), play(1, 4, 2), play(0, 4, 3), play(0, 4, 4), play(0, 4, 5),
                        play(0, 4, 6), play(0, 4, 7), mix(301), play(0, 4, 8), mix(20)}},
    {"stale handles (stolen, stopped, ended) change nothing of the voice now in their place",
     {LONG, RAMP_300},
     {play(0, 4, 0), play(0, 4, 1), play(0, 4, 2), play(0, 4, 3), play(0, 4, 4), play(0, 4, 5), play(0, 4, 6),
      play(1, 4, 7), play(0, 30, -30), voice_volume(0, 0), voice_pan(0, 32), stop(0), mix(400), play(0, 25, 9),
      voice_volume(7, 0), stop(7), mix(50), stop(9), play(0, 12, 12), voice_pan(9, -32), stop(9), mix(50)}},
    {"sound_free stops its voices only; the freed number plays nothing until a sound is loaded again",
     {NOISE_2000, STEREO_NOISE},
     {play(0, 20, 0, true), play(1, 20, 5), play(0, 20, -9), mix(100), free_sound(0), mix(100), play(0, 32, 0),
      load(0), play(0, 32, 0), mix(100), free_sound(1), free_sound(0), mix(10)}},
    {"pitch: an octave up, down, between, beyond the range (clamped), a loop wrapping mid-step, stereo",
     {NOISE_2000, LOOP_100, STEREO_NOISE},
     {play(0, 32, 0), voice_pitch(0, 512), play(1, 20, -7, true), voice_pitch(1, 333), play(2, 30, 12),
      voice_pitch(2, 128), mix(300), voice_pitch(0, 9999), voice_pitch(1, 1), callback(257), voice_pitch(2, 256),
      mix(2100), voice_pitch(1, 700), mix(333)}},
    {"a one-shot between its last frame and its end holds its last sample",
     {RAMP_300}, {play(0, 32, 0), voice_pitch(0, 100), mix(900)}},
    {"voice_stop_all silences everything; the next plays start afresh",
     {NOISE_2000, LOOP_100}, {play(0, 32, 0), play(1, 32, 0, true), mix(50), {Op::STOP_ALL}, mix(20),
                              play(1, 16, 16, true), mix(150)}},
};

TEST_F(AudioMixer, MatchesTheModel) {
    for (const Script& script : SCRIPTS) {
        run(script);
        engine_reset_between();
        if (HasFatalFailure()) return;
    }
}

// Eight voices of full-scale samples sum far past 16 bits: every output sample is held at the
// limit, never wrapped to the other sign; eight that cancel give silence.
TEST_F(AudioMixer, FullScaleVoicesClampWithoutWrapping) {
    struct Case {
        const char* name;
        SoundDef sound;
        int16_t expected_first, expected_second;  // the first two frames, both sides
    };
    const Case cases[] = {
        {"eight at 32,767", {600, 1, Wave::CONSTANT, 32767}, 32767, 32767},
        {"eight at -32,768", {600, 1, Wave::CONSTANT, -32768}, -32768, -32768},
        {"eight full-scale square waves", {600, 1, Wave::SQUARE, 0}, 32767, -32768},
    };
    for (const Case& c : cases) {
        Script script{c.name, {c.sound}, {}};
        for (int i = 0; i < AUDIO_VOICES; ++i) script.steps.push_back(play(0, 32, 0));
        script.steps.push_back(callback(600));
        mixed.clear();
        run(script);
        ASSERT_EQ(mixed.size(), 1200u);
        for (size_t i = 0; i < mixed.size(); ++i)
            ASSERT_EQ(mixed[i], (i / 2) % 2 ? c.expected_second : c.expected_first) << c.name << ", sample " << i;
        engine_reset_between();
    }
    // Four voices up and four down cancel exactly, whatever order they are summed in (on the side
    // they play at full, which takes their samples as they are; the other is silent).
    const Script cancel{"four up, four down",
                        {{600, 1, Wave::CONSTANT, 32767}, {600, 1, Wave::CONSTANT, -32767}},
                        {play(0, 32, -32), play(1, 32, -32), play(0, 32, -32), play(1, 32, -32), play(0, 32, -32),
                         play(1, 32, -32), play(0, 32, -32), play(1, 32, -32), mix(600)}};
    mixed.clear();
    run(cancel);
    EXPECT_EQ(std::count(mixed.begin(), mixed.end(), int16_t{0}), 1200);
}

// A long random script: every call in any order, against the model.
TEST_F(AudioMixer, RandomScriptsMatchTheModel) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        Script script{"random script " + std::to_string(seed),
                      {RAMP_300, NOISE_2000, STEREO_NOISE, LOOP_100, {37, 2, Wave::NOISE, 11}},
                      {}};
        uint32_t state = seed;
        const auto next = [&](uint32_t range) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 8) % range);
        };
        int plays = 0;
        std::vector<bool> loaded(script.sounds.size(), true);
        for (int i = 0; i < 400; ++i) {
            const int kind = next(100);
            if (kind < 35) {
                script.steps.push_back(play(next(5), next(40) - 4, next(80) - 40, next(4) == 0));
                ++plays;
            } else if (kind < 60) {
                script.steps.push_back(next(2) ? mix(next(700)) : callback(next(700)));
            } else if (kind < 70 && plays > 0) {
                script.steps.push_back(stop(next(static_cast<uint32_t>(plays))));
            } else if (kind < 78 && plays > 0) {
                script.steps.push_back(voice_volume(next(static_cast<uint32_t>(plays)), next(40) - 4));
            } else if (kind < 86 && plays > 0) {
                script.steps.push_back(voice_pan(next(static_cast<uint32_t>(plays)), next(80) - 40));
            } else if (kind < 88 && plays > 0) {
                script.steps.push_back(voice_pitch(next(static_cast<uint32_t>(plays)), next(1200)));
            } else if (kind < 90) {
                script.steps.push_back(master(next(40) - 4));
            } else if (kind < 94) {
                script.steps.push_back(mute(next(2) == 0));
            } else if (kind < 96) {
                script.steps.push_back({Op::STOP_ALL});
            } else {
                const int sound = next(5);
                script.steps.push_back(loaded[sound] ? free_sound(sound) : load(sound));
                loaded[sound] = !loaded[sound];
            }
        }
        run(script);
        engine_reset_between();
        if (HasFatalFailure()) return;
    }
}

// audio_close_all ends every playing: a handle from before it never names a voice played after.
TEST_F(AudioMixer, HandlesStayStaleAfterCloseAll) {
    const std::vector<int16_t> samples(500, 1000);
    std::vector<int32_t> before;
    int sound = sound_from_pcm(samples.data(), 500, 1);
    for (int i = 0; i < AUDIO_VOICES; ++i) before.push_back(sound_play(sound, 32, 0, true));
    audio_close_all();
    sound = sound_from_pcm(samples.data(), 500, 1);
    std::vector<int32_t> after;
    for (int i = 0; i < AUDIO_VOICES; ++i) after.push_back(sound_play(sound, 32, 0, true));
    for (const int32_t old : before) {
        EXPECT_FALSE(voice_playing(old)) << old;
        voice_stop(old);
        voice_set_volume(old, 0);
    }
    for (const int32_t now : after) EXPECT_TRUE(voice_playing(now)) << now;
    int16_t out[2 * 4];
    audio_mix(out, 4);
    EXPECT_EQ(out[0], 8 * (1000 * 23170 >> 15)) << "an old handle changed a new voice";
}

// sound_from_pcm refuses what it cannot hold, with its reason; a full table says so.
TEST_F(AudioMixer, SoundFromPcmRefusals) {
    const std::vector<int16_t> samples(2 * 64, 1000);
    struct Case {
        const char* name;
        const int16_t* samples;
        int32_t frames;
        int channels;
        const char* reason;
    };
    const Case cases[] = {
        {"no samples", nullptr, 64, 1, LOAD_NO_SAMPLES},  {"zero frames", samples.data(), 0, 1, LOAD_NO_SAMPLES},
        {"negative frames", samples.data(), -5, 1, LOAD_NO_SAMPLES},
        {"zero channels", samples.data(), 64, 0, LOAD_NO_SAMPLES},
        {"three channels", samples.data(), 64, 3, LOAD_NO_SAMPLES},
        {"longer than a sound may be", samples.data(), AUDIO_SOUND_MAX_FRAMES + 1, 1, LOAD_TOO_LARGE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound_from_pcm(c.samples, c.frames, c.channels), -1) << c.name;
        EXPECT_STREQ(load_failure_reason(), c.reason) << c.name;
    }
    for (int i = 0; i < AUDIO_SOUND_COUNT; ++i) ASSERT_GE(sound_from_pcm(samples.data(), 64, 2), 0);
    EXPECT_EQ(sound_from_pcm(samples.data(), 64, 1), -1);
    EXPECT_STREQ(load_failure_reason(), LOAD_NO_SOUND_SLOT);
    sound_free(10);
    EXPECT_EQ(sound_from_pcm(samples.data(), 64, 1), 10) << "a freed slot is taken again";
    EXPECT_STREQ(load_failure_reason(), "");
    // Numbers that hold no sound are ignored by every call that takes one.
    for (int bad : {-1, AUDIO_SOUND_COUNT, 1 << 30}) {
        EXPECT_EQ(sound_play(bad, 32, 0, false), -1);
        EXPECT_EQ(sound_frames(bad), 0);
        sound_free(bad);
    }
    for (int32_t bad : {-1, -8, INT32_MAX}) {
        EXPECT_FALSE(voice_playing(bad));
        voice_stop(bad);
        voice_set_volume(bad, 3);
        voice_set_pan(bad, 3);
    }
}

}  // namespace

namespace {

// The first frame a voice of a constant mono sound gives at a pan, with everything else at full.
std::pair<int, int> sides_at(int pan) {
    const std::vector<int16_t> constant(64, 20000);
    const int sound = sound_from_pcm(constant.data(), 64, 1);
    sound_play(sound, 32, pan, false);
    int16_t out[2];
    audio_mix(out, 1);
    sound_free(sound);
    return {out[0], out[1]};
}

// Root mean square of a mono sound's samples, skipping `edge` frames at each end.
double rms_of(int sound, int32_t edge) {
    std::vector<int16_t> out(2 * static_cast<size_t>(sound_frames(sound)));
    sound_play(sound, 32, AUDIO_PAN_LEFT, false);  // the left side takes the samples unchanged
    audio_mix(out.data(), sound_frames(sound));
    double sum = 0;
    int32_t count = 0;
    for (int32_t f = edge; f < sound_frames(sound) - edge; ++f, ++count) sum += double(out[2 * f]) * out[2 * f];
    return std::sqrt(sum / count);
}

}  // namespace

// Panning keeps the power: at every pan left² + right² is the sound's own, the centre plays each
// side 3 dB down, a hard pan one side at full and the other silent, and the two sides mirror.
TEST_F(AudioMixer, PanKeepsThePowerConstant) {
    for (int pan = AUDIO_PAN_LEFT; pan <= AUDIO_PAN_RIGHT; ++pan) {
        const auto [left, right] = sides_at(pan);
        const double power = (double(left) * left + double(right) * right) / (20000.0 * 20000.0);
        EXPECT_NEAR(power, 1.0, 0.001) << "pan " << pan;
        EXPECT_EQ(sides_at(-pan), std::make_pair(right, left)) << "pan " << pan;
    }
    EXPECT_EQ(sides_at(AUDIO_PAN_CENTRE), std::make_pair(20000 * 23170 >> 15, 20000 * 23170 >> 15));
    EXPECT_EQ(sides_at(AUDIO_PAN_LEFT), std::make_pair(20000, 0));
}

// A voice's pitch sets how long its sound lasts: an octave up in half the frames, two down in four
// times as many, and a pitch changed mid-sound changes only the rest.
TEST_F(AudioMixer, PitchSetsTheLength) {
    const std::vector<int16_t> samples(1000, 5000);
    const int sound = sound_from_pcm(samples.data(), 1000, 1);
    struct Case {
        int pitch;
        int32_t frames;  // until the voice ends
    };
    for (const Case c : {Case{256, 1000}, Case{512, 500}, Case{1024, 250}, Case{128, 2000}, Case{64, 4000},
                         Case{384, 667}, Case{5000, 250}, Case{0, 4000}}) {
        const int32_t voice = sound_play(sound, 32, 0, false);
        voice_set_pitch(voice, c.pitch);
        std::vector<int16_t> out(2 * 4000);
        audio_mix(out.data(), c.frames - 1);
        EXPECT_TRUE(voice_playing(voice)) << "pitch " << c.pitch;
        audio_mix(out.data(), 1);
        EXPECT_FALSE(voice_playing(voice)) << "pitch " << c.pitch;
    }
    const int32_t voice = sound_play(sound, 32, 0, false);
    std::vector<int16_t> out(2 * 1000);
    audio_mix(out.data(), 500);
    voice_set_pitch(voice, 512);
    audio_mix(out.data(), 249);
    EXPECT_TRUE(voice_playing(voice));
    audio_mix(out.data(), 1);
    EXPECT_FALSE(voice_playing(voice));
}

// A sound loaded from a faster rate goes through a low-pass first: a tone above the mixer's highest
// (11,025 Hz) is gone instead of folding back as a lower one, a tone well below it passes whole.
TEST_F(AudioMixer, FasterRatesAreLowPassedBeforeConversion) {
    struct Case {
        uint32_t rate;
        double hz;
        double low, high;  // the converted tone's level against the file's
    };
    const Case cases[] = {
        {44100, 15000, 0, 0.01}, {48000, 13000, 0, 0.01}, {44100, 12000, 0, 0.01}, {96000, 17000, 0, 0.01},
        {44100, 3000, 0.944, 1.06}, {48000, 7000, 0.944, 1.06}, {44100, 440, 0.99, 1.01},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> file(static_cast<size_t>(c.rate) / 4);
        for (size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<int16_t>(std::lround(16000 * std::sin(2 * 3.14159265358979 * c.hz * i / c.rate)));
        const std::vector<uint8_t> wav = wav_fixtures::encode(wav_fixtures::pcm16(file, 1, c.rate));
        const int sound = sound_from_wav(wav.data(), static_cast<uint32_t>(wav.size()));
        ASSERT_GE(sound, 0) << load_failure_reason();
        const double level = rms_of(sound, 200) / (16000 / std::sqrt(2.0));
        EXPECT_GE(level, c.low) << c.hz << " Hz at " << c.rate;
        EXPECT_LE(level, c.high) << c.hz << " Hz at " << c.rate;
        sound_free(sound);
    }
}
