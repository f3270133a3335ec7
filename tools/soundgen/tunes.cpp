// tunes.cpp: the game's two tunes as tables: one calm for the rules screen,
// one brisk for play. Both are 32 beats of four chords twice over, written
// for this game.
//
// To change a tune, edit its tables (a chord table gives each bar's chord,
// the bass and the broken chords follow it by the patterns below; the tunes
// are the melody tables), then regenerate the committed files with the
// soundgen_update target and commit them: tests/assets/sounds_determinism_test.sh
// checks that the committed files are exactly what this source writes.
#include "tunes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sound {

namespace {

// Note numbers (60 = C4).
enum : int {
    A1 = 33, B1 = 35,
    C2 = 36, D2 = 38, E2 = 40, F2 = 41, G2 = 43, A2 = 45, B2 = 47,
    C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83,
    C6 = 84,
    HAT = 114,  // for the noise instrument: its low-pass at about 5.9 kHz
};

// The twelve steps of an octave above C, as ratios: 2^(n/12), written out.
constexpr double SEMITONE[12] = {
    1.0,                1.0594630943592953, 1.122462048309373,  1.189207115002721,
    1.2599210498948732, 1.3348398541700344, 1.4142135623730951, 1.4983070768766815,
    1.5874010519681994, 1.681792830507429,  1.7817974362806785, 1.887748625363387,
};
constexpr double C4_HZ = 261.6255653005986;

// clang-format off
// Instruments: the synthesiser's layers without pitch and timing.
//                                        wave      attack decay  sustain release   level  low-pass  duty
constexpr Instrument SOFT_BASS       = {TRIANGLE, {8.0,   180.0, 0.55,   160.0},  0.26,  900.0,    0.5};
constexpr Instrument BROKEN_CHORD    = {PLUCK,    {4.0,   120.0, 0.25,   180.0},  0.085, 3200.0,   0.5};
constexpr Instrument BELL_TUNE       = {BELL,     {5.0,   160.0, 0.45,   320.0},  0.17,  5000.0,   0.5};
constexpr Instrument PULSE_BASS      = {SQUARE,   {3.0,   90.0,  0.50,   60.0},   0.11,  700.0,    0.25};
constexpr Instrument TRIANGLE_LEAD   = {TRIANGLE, {6.0,   90.0,  0.60,   90.0},   0.20,  4200.0,   0.5};
constexpr Instrument BRIGHT_CHORD    = {PLUCK,    {3.0,   80.0,  0.20,   100.0},  0.07,  3600.0,   0.5};
constexpr Instrument HAT_NOISE       = {NOISE,    {0.5,   25.0,  0.0,    20.0},   0.07,  0.0,      0.5};

// A chord: its bass note and the three notes it is broken into.
struct Chord {
    int bass;
    int notes[3];
};

constexpr Chord C_MAJOR = {C2, {C4, E4, G4}};
constexpr Chord A_MINOR = {A1, {A3, C4, E4}};
constexpr Chord F_MAJOR = {F2, {F3, A3, C4}};
constexpr Chord G_MAJOR = {G2, {G3, B3, D4}};

// One chord a bar of four beats.
constexpr Chord RULES_CHORDS[] = {C_MAJOR, A_MINOR, F_MAJOR, G_MAJOR, C_MAJOR, A_MINOR, F_MAJOR, G_MAJOR};
constexpr Chord PLAY_CHORDS[]  = {A_MINOR, F_MAJOR, C_MAJOR, G_MAJOR, A_MINOR, F_MAJOR, C_MAJOR, G_MAJOR};

// The rules screen's tune, 88 beats a minute: a slow bell line.
constexpr Note RULES_MELODY[] = {
//   beat  beats  pitch velocity
    {0.0,  1.5,   E5,   0.9}, {1.5,  0.5,  D5,  0.7}, {2.0,  1.0,  C5,  0.8}, {3.0,  1.0,  D5,  0.8},
    {4.0,  1.0,   E5,   0.9}, {5.0,  1.0,  G5,  0.8}, {6.0,  2.0,  A5,  0.9},
    {8.0,  1.0,   A5,   0.8}, {9.0,  1.0,  G5,  0.7}, {10.0, 1.0,  F5,  0.8}, {11.0, 1.0,  E5,  0.7},
    {12.0, 3.0,   D5,   0.9}, {15.0, 1.0,  G4,  0.6},
    {16.0, 1.5,   E5,   0.9}, {17.5, 0.5,  G5,  0.7}, {18.0, 1.0,  C6,  0.9}, {19.0, 1.0,  B5,  0.7},
    {20.0, 1.5,   A5,   0.9}, {21.5, 0.5,  G5,  0.7}, {22.0, 2.0,  E5,  0.8},
    {24.0, 1.0,   F5,   0.8}, {25.0, 1.0,  A5,  0.8}, {26.0, 1.0,  G5,  0.7}, {27.0, 1.0,  F5,  0.7},
    {28.0, 1.0,   E5,   0.8}, {29.0, 1.0,  D5,  0.7}, {30.0, 2.0,  C5,  0.9},
};

// The play screen's tune, 120 beats a minute: a busier triangle line.
constexpr Note PLAY_MELODY[] = {
//   beat  beats  pitch velocity
    {0.0,  0.5,   A4,   0.8}, {0.5,  0.5,  C5,  0.7}, {1.0,  1.0,  E5,  0.9}, {2.0,  0.5,  D5,  0.7},
    {2.5,  0.5,   C5,   0.7}, {3.0,  1.0,  E5,  0.8},
    {4.0,  0.5,   F5,   0.8}, {4.5,  0.5,  E5,  0.7}, {5.0,  1.0,  C5,  0.8}, {6.0,  1.5,  A4,  0.8},
    {7.5,  0.5,   C5,   0.7},
    {8.0,  1.0,   G5,   0.9}, {9.0,  0.5,  E5,  0.7}, {9.5,  0.5,  G5,  0.7}, {10.0, 1.0,  C6,  0.9},
    {11.0, 1.0,   G5,   0.7},
    {12.0, 0.5,   B5,   0.8}, {12.5, 0.5,  A5,  0.7}, {13.0, 1.0,  G5,  0.8}, {14.0, 2.0,  D5,  0.8},
    {16.0, 0.5,   A5,   0.8}, {16.5, 0.5,  G5,  0.7}, {17.0, 1.0,  E5,  0.8}, {18.0, 0.5,  C5,  0.7},
    {18.5, 0.5,   D5,   0.7}, {19.0, 1.0,  E5,  0.8},
    {20.0, 1.0,   F5,   0.8}, {21.0, 1.0,  A5,  0.9}, {22.0, 0.5,  G5,  0.7}, {22.5, 0.5,  F5,  0.7},
    {23.0, 1.0,   E5,   0.8},
    {24.0, 0.5,   E5,   0.7}, {24.5, 0.5,  G5,  0.7}, {25.0, 1.0,  C6,  0.9}, {26.0, 0.5,  B5,  0.7},
    {26.5, 0.5,   G5,   0.7}, {27.0, 1.0,  E5,  0.8},
    {28.0, 1.0,   D5,   0.8}, {29.0, 1.0,  B4,  0.7}, {30.0, 2.0,  A4,  0.9},
};

// Patterns that follow the chords: where in a bar each note falls.
struct Hit {
    double beat, beats;
    int which;  // -1: the chord's bass, 0..2: its notes, 3: its first note an octave up
    double velocity;
};
constexpr Hit CALM_BASS[]   = {{0.0, 1.8, -1, 1.0}, {2.0, 1.8, -1, 0.8}};
constexpr Hit CALM_BROKEN[] = {{0.0, 0.5, 0, 0.9}, {0.5, 0.5, 1, 0.6}, {1.0, 0.5, 2, 0.7}, {1.5, 0.5, 1, 0.6},
                               {2.0, 0.5, 3, 0.8}, {2.5, 0.5, 2, 0.6}, {3.0, 0.5, 1, 0.7}, {3.5, 0.5, 2, 0.6}};
constexpr Hit BRISK_BASS[]  = {{0.0, 0.4, -1, 1.0}, {0.5, 0.4, -1, 0.6}, {1.0, 0.4, -1, 0.8}, {1.5, 0.4, -1, 0.6},
                               {2.0, 0.4, -1, 0.9}, {2.5, 0.4, -1, 0.6}, {3.0, 0.4, -1, 0.8}, {3.5, 0.4, -1, 0.7}};
constexpr Hit BRISK_CHORD[] = {{0.5, 0.3, 0, 0.8}, {0.5, 0.3, 1, 0.6}, {0.5, 0.3, 2, 0.6},
                               {2.5, 0.3, 0, 0.8}, {2.5, 0.3, 1, 0.6}, {2.5, 0.3, 2, 0.6}};
constexpr Hit OFF_BEAT_HAT[] = {{0.5, 0.05, 4, 1.0}, {1.5, 0.05, 4, 0.7}, {2.5, 0.05, 4, 1.0}, {3.5, 0.05, 4, 0.7}};
// clang-format on

// The notes a pattern plays over a chord table, bar after bar.
std::vector<Note> follow(std::span<const Chord> chords, std::span<const Hit> pattern) {
    std::vector<Note> notes;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        for (const Hit& hit : pattern) {
            const Chord& chord = chords[bar];
            const int pitch = hit.which < 0   ? chord.bass
                              : hit.which < 3 ? chord.notes[hit.which]
                              : hit.which == 3 ? chord.notes[0] + 12
                                               : HAT;
            notes.push_back({4.0 * static_cast<double>(bar) + hit.beat, hit.beats, pitch, hit.velocity});
        }
    }
    return notes;
}

const std::vector<Note> RULES_BASS = follow(RULES_CHORDS, CALM_BASS);
const std::vector<Note> RULES_BROKEN = follow(RULES_CHORDS, CALM_BROKEN);
const std::vector<Note> PLAY_BASS = follow(PLAY_CHORDS, BRISK_BASS);
const std::vector<Note> PLAY_CHORD = follow(PLAY_CHORDS, BRISK_CHORD);
const std::vector<Note> PLAY_HATS = follow(PLAY_CHORDS, OFF_BEAT_HAT);

const Part RULES_PARTS[] = {
    {&SOFT_BASS, RULES_BASS}, {&BROKEN_CHORD, RULES_BROKEN}, {&BELL_TUNE, RULES_MELODY}};
const Part PLAY_PARTS[] = {
    {&PULSE_BASS, PLAY_BASS}, {&BRIGHT_CHORD, PLAY_CHORD}, {&HAT_NOISE, PLAY_HATS}, {&TRIANGLE_LEAD, PLAY_MELODY}};

const TuneDef TUNES[] = {
    {"tune_rules.ogg", 88.0, 32, RULES_PARTS},
    {"tune_play.ogg", 120.0, 32, PLAY_PARTS},
};

int ms_to_frames(double ms) { return static_cast<int>(std::floor(ms * SAMPLE_RATE / 1000.0 + 0.5)); }

}  // namespace

double note_hz(int pitch) {
    const int from_c4 = pitch - 60;
    const int octave = from_c4 >= 0 ? from_c4 / 12 : -((-from_c4 + 11) / 12);
    return std::ldexp(C4_HZ * SEMITONE[from_c4 - 12 * octave], octave);
}

std::span<const TuneDef> tunes_all() { return TUNES; }

std::vector<int16_t> tune_render(const TuneDef& tune) {
    const double beat_ms = 60000.0 / tune.bpm;
    std::vector<Layer> layers;
    for (const Part& part : tune.parts) {
        const Instrument& in = *part.instrument;
        for (const Note& note : part.notes) {
            const double hz = note_hz(note.pitch);
            layers.push_back({in.wave, note.beat * beat_ms, note.beats * beat_ms + in.envelope.release_ms, hz, hz,
                              in.envelope, in.level * note.velocity, in.lowpass_hz, in.duty});
        }
    }
    std::vector<int16_t> rendered = sound_render({tune.file, layers});
    // Fold what rings on past the loop's end onto its start.
    const auto loop = static_cast<size_t>(ms_to_frames(tune.beats * beat_ms));
    rendered.resize(std::max(rendered.size(), loop), 0);
    for (size_t i = loop; i < rendered.size(); ++i) {
        const int sum = rendered[i % loop] + rendered[i];
        rendered[i % loop] = static_cast<int16_t>(std::clamp(sum, -32767, 32767));
    }
    rendered.resize(loop);
    return rendered;
}

}  // namespace sound
