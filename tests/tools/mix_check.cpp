// mix_check: reads the sound a program wrote through SDL's disk audio driver
// (raw 16-bit signed stereo, native byte order, 22,050 frames a second) for
// the game's sound window test. Parts of the file are given as byte offsets
// (as `stat -c %s` reported them while the test ran); an offset beyond the
// file's end stops at the end.
//
//   mix_check loud <raw> <from> <to>       0 when some sample in the part reaches 300
//                                          (about 1 % of full scale); prints the peak
//   mix_check silent <raw> <from> [<to>]   0 when every sample in the part is 0
//   mix_check steady <raw> <from> <to> <level>
//                                          0 when every 100 ms window of the part (2,205
//                                          frames, the last partial one left out) has a
//                                          sample reaching <level>: heard without a gap;
//                                          prints the quietest window's peak and where it is
//   mix_check unclipped <raw>              0 when no channel holds 3 samples in a row at
//                                          -32768 or 32767
//   mix_check holds <raw> <from> <to> <wav>[@<least>]...
//                                          0 when each 16-bit mono WAV's waveform starts
//                                          somewhere in the part (the best normalised
//                                          correlation of left + right with it reaches
//                                          0.5, or the least given after @ for a sound
//                                          that others overlap); prints each one's best
// Status 2: a file that cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int LOUD = 300;
constexpr int CLIP_RUN = 3;
constexpr double FOUND = 0.5;

bool read_bytes(const char* path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::vector<int16_t> samples_of(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    to = std::min(to, bytes.size()) & ~size_t{3};  // whole stereo frames
    from = std::min(from & ~size_t{3}, to);
    std::vector<int16_t> s((to - from) / 2);
    if (!s.empty()) std::memcpy(s.data(), bytes.data() + from, to - from);
    return s;
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The samples of a 16-bit mono PCM WAV; empty when it is not one. Reads only within the bytes.
std::vector<int16_t> wav_samples(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return {};
    bool mono16 = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le32(b.data() + at + 4);
        const size_t body = at + 8;
        if (size > b.size() - body) return {};
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16)
            mono16 = b[body] == 1 && b[body + 1] == 0 && b[body + 2] == 1 && b[body + 3] == 0 && b[body + 14] == 16;
        if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!mono16) return {};
            std::vector<int16_t> s(size / 2);
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<int16_t>(b[body + 2 * i] | b[body + 2 * i + 1] << 8);
            return s;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// The best normalised correlation of the mono sum of the stereo samples with the template.
double best_match(const std::vector<int16_t>& stereo, const std::vector<int16_t>& t) {
    const size_t frames = stereo.size() / 2, n = t.size();
    if (n == 0 || frames < n) return 0;
    std::vector<double> m(frames);
    for (size_t i = 0; i < frames; ++i) m[i] = static_cast<double>(stereo[2 * i]) + stereo[2 * i + 1];
    double tt = 0, mm = 0;
    for (size_t j = 0; j < n; ++j) tt += static_cast<double>(t[j]) * t[j], mm += m[j] * m[j];
    double best = 0;
    for (size_t o = 0; o + n <= frames; ++o) {
        if (o > 0) mm += m[o + n - 1] * m[o + n - 1] - m[o - 1] * m[o - 1];
        if (mm <= 1e-9 || tt <= 0) continue;
        double dot = 0;
        for (size_t j = 0; j < n; ++j) dot += m[o + j] * t[j];
        best = std::max(best, dot / std::sqrt(mm * tt));
    }
    return best;
}

int usage() {
    std::fprintf(stderr,
                 "usage: mix_check loud <raw> <from> <to> | silent <raw> <from> [<to>] | unclipped <raw> | "
                 "holds <raw> <from> <to> <wav>... | steady <raw> <from> <to> <level>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string cmd = argv[1];
    std::vector<uint8_t> raw;
    if (!read_bytes(argv[2], raw)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
    const size_t from = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0;
    const size_t to = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : raw.size();

    if (cmd == "loud" || cmd == "silent") {
        if (argc < 4) return usage();
        const std::vector<int16_t> s = samples_of(raw, from, to);
        int peak = 0;
        size_t nonzero = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int{v})), nonzero += v != 0;
        std::printf("%zu samples, peak %d, %zu not zero\n", s.size(), peak, nonzero);
        if (cmd == "loud") return !s.empty() && peak >= LOUD ? 0 : 1;
        return nonzero == 0 ? 0 : 1;
    }
    if (cmd == "steady") {
        if (argc < 6) return usage();
        const int level = std::atoi(argv[5]);
        const std::vector<int16_t> s = samples_of(raw, from, to);
        constexpr size_t WINDOW = 2 * 2205;  // samples of 100 ms, both sides
        int quietest = 1 << 16;
        size_t where = 0, windows = 0;
        for (size_t at = 0; at + WINDOW <= s.size(); at += WINDOW, ++windows) {
            int peak = 0;
            for (size_t i = at; i < at + WINDOW; ++i) peak = std::max(peak, std::abs(int{s[i]}));
            if (peak < quietest) quietest = peak, where = at;
        }
        std::printf("%zu windows of 100 ms, the quietest peaks at %d, %.1f s into the part\n", windows,
                    windows ? quietest : 0, static_cast<double>(where) / 2 / 22050);
        return windows > 0 && quietest >= level ? 0 : 1;
    }
    if (cmd == "unclipped") {
        const std::vector<int16_t> s = samples_of(raw, 0, raw.size());
        int run[2] = {0, 0}, longest = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            int& r = run[i & 1];
            r = (s[i] == INT16_MAX || s[i] == INT16_MIN) ? r + 1 : 0;
            longest = std::max(longest, r);
        }
        std::printf("%zu samples, longest run at full scale %d\n", s.size(), longest);
        return longest < CLIP_RUN ? 0 : 1;
    }
    if (cmd == "holds") {
        if (argc < 6) return usage();
        const std::vector<int16_t> s = samples_of(raw, from, to);
        int status = 0;
        for (int k = 5; k < argc; ++k) {
            std::string path = argv[k];
            double least = FOUND;
            if (const size_t at = path.rfind('@'); at != std::string::npos) {
                least = std::strtod(path.c_str() + at + 1, nullptr);
                path.resize(at);
            }
            std::vector<uint8_t> bytes;
            if (!read_bytes(path.c_str(), bytes)) return std::fprintf(stderr, "cannot read %s\n", path.c_str()), 2;
            const std::vector<int16_t> t = wav_samples(bytes);
            if (t.empty()) return std::fprintf(stderr, "%s is no 16-bit mono WAV\n", path.c_str()), 2;
            const double best = best_match(s, t);
            std::printf("%s %.2f\n", path.c_str(), best);
            if (best < least) status = 1;
        }
        return status;
    }
    return usage();
}
