// random.cpp: the engine's xorshift generator and its unbiased ranges.
#include <handheld/base/random.h>

namespace handheld {

namespace {
uint32_t state = 2463534242u;  // the generator's word; never 0
}  // namespace

void random_seed(uint32_t seed) { state = seed != 0 ? seed : 1; }

uint32_t random_next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

int32_t random_range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 2 .. 2^32
    if (span > UINT32_MAX) return static_cast<int32_t>(random_next());
    // Draws past the last whole multiple of span are thrown back, so every value is as likely.
    const uint32_t limit = static_cast<uint32_t>(UINT32_MAX - (UINT32_MAX % span + 1) % span);
    uint32_t r = random_next();
    while (r > limit) r = random_next();
    return static_cast<int32_t>(lo + static_cast<int64_t>(r % span));
}

}  // namespace handheld
