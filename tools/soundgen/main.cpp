// soundgen: synthesises every sound the game plays and writes them as the
// files committed under assets/sounds/: the effects as WAV, the looping
// tunes as Ogg Vorbis.
//
//   soundgen <sounds dir>
//
// The output depends only on this source: no clock, no outside random seed,
// so two runs give identical bytes. A sound whose peak goes above -3 dBFS is
// refused (nothing is written for it and the program fails), so a change to
// a table cannot slip a clipped or too-hot file into the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ogg.h"
#include "sounds.h"
#include "tunes.h"
#include "wav.h"

using namespace sound;

namespace {

int peak_of(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <sounds dir>\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    int status = 0;
    for (const SoundDef& def : sounds_all()) {
        std::vector<int16_t> samples = sound_render(def);
        int peak = peak_of(samples);
        if (peak > PEAK_LIMIT) {
            std::fprintf(stderr, "soundgen: %s peaks at %d, above %d (-3 dBFS): lower its levels\n", def.file,
                         peak, PEAK_LIMIT);
            status = 1;
            continue;
        }
        std::string path = dir + "/" + def.file;
        if (!wav_write(path, samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    for (const TuneDef& tune : tunes_all()) {
        std::vector<int16_t> samples = tune_render(tune);
        int peak = peak_of(samples);
        if (peak > PEAK_LIMIT) {
            std::fprintf(stderr, "soundgen: %s peaks at %d, above %d (-3 dBFS): lower its levels\n", tune.file,
                         peak, PEAK_LIMIT);
            status = 1;
            continue;
        }
        std::string path = dir + "/" + tune.file;
        if (!ogg_write(path, samples)) {
            std::fprintf(stderr, "soundgen: cannot encode %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
