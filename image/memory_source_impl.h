// memory_source_impl.h: a read position over a file held in memory, bounded by its
// byte count; the decoders' library read functions copy through it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace handheld {

// The file's bytes and the next one to copy. The position may start past the
// end (a file shorter than a skipped signature): nothing is then copied.
struct MemorySource {
    const uint8_t* data;
    uint32_t size;      // bytes available
    uint32_t position;  // next byte to copy
};

// Copy up to count bytes from the position into destination and move past
// them; fewer at the end, none at or past it. The number copied.
inline uint32_t memory_source_read(MemorySource& source, uint8_t* destination, uint32_t count) {
    const uint32_t left = source.position < source.size ? source.size - source.position : 0;
    const uint32_t n = std::min(count, left);
    if (n > 0) std::memcpy(destination, source.data + source.position, n);
    source.position += n;
    return n;
}

}  // namespace handheld
