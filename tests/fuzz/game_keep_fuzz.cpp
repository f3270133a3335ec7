// game_keep_fuzz.cpp: the game's check of its kept record, over arbitrary
// bytes.
//
// keep_decode gets each input as it is. A record it accepts must be one the
// game can go on with (checked again through an encode and a decode, which
// give the same bytes) and came from exactly KEEP_BYTES bytes; a refusal
// must leave the record it was given untouched. The sanitizers report any
// read beyond the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/keep.h"

using namespace virusflood;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so a read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    KeepRecord record = keep_defaults();
    record.best_series = 77;  // a mark that a refusal takes nothing
    const KeepCheck check = keep_decode(bytes.data(), bytes.size(), &record);
    if (check != KEEP_OK) {
        if (record.best_series != 77) std::abort();
        return 0;
    }
    if (size != KEEP_BYTES) std::abort();
    uint8_t once[KEEP_BYTES], twice[KEEP_BYTES];
    keep_encode(record, once);
    KeepRecord again = keep_defaults();
    if (keep_decode(once, KEEP_BYTES, &again) != KEEP_OK) std::abort();
    keep_encode(again, twice);
    if (std::memcmp(once, twice, KEEP_BYTES) != 0) std::abort();
    if (record.series == KEEP_SERIES_BOARD && (record.moves_left == 0 || record.moves_left > record.allowance))
        std::abort();
    return 0;
}
