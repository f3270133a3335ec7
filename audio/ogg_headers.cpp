// ogg_headers.cpp: the Ogg pages walked up to the end of the comment header, and its lengths checked.
#include "audio/ogg_headers_impl.h"

#include <handheld/audio/music.h>
#include <handheld/base/load_failure.h>

namespace handheld {

namespace {

constexpr uint32_t PAGE_HEADER = 27;  // bytes before a page's segment table

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The comment header gathered from the pages: the second packet of the stream.
struct Packet {
    uint8_t bytes[OGG_COMMENTS_MAX];
    uint32_t length;
};

// Walk the pages and gather the second packet; a reason when it cannot be had.
const char* comments_gather(const uint8_t* data, uint32_t size, Packet* packet) {
    packet->length = 0;
    int packets_done = 0;
    for (uint64_t at = 0; at + PAGE_HEADER <= size;) {
        const uint8_t* page = data + at;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return LOAD_NOT_AN_OGG;
        const uint32_t segments = page[26];
        // The identification header alone on the first page, as the decoder wants it: the comment
        // header then starts the second page, where the decoder looks for it.
        if (at == 0 && (segments != 1 || size < PAGE_HEADER + 1 || page[PAGE_HEADER] != 30)) return LOAD_NOT_AN_OGG;
        uint64_t body = at + PAGE_HEADER + segments;
        if (body > size) return LOAD_TRUNCATED;
        for (uint32_t s = 0; s < segments; ++s) {
            const uint32_t lace = page[PAGE_HEADER + s];
            if (body + lace > size) return LOAD_TRUNCATED;
            if (packets_done == 1) {
                if (packet->length + lace > OGG_COMMENTS_MAX) return LOAD_TOO_LARGE;
                for (uint32_t i = 0; i < lace; ++i) packet->bytes[packet->length++] = data[body + i];
            }
            body += lace;
            if (lace < 255 && ++packets_done == 2) return nullptr;
        }
        at = body;
    }
    return LOAD_TRUNCATED;
}

}  // namespace

const char* ogg_comments_check(const uint8_t* data, uint32_t size) {
    static Packet packet;  // the game thread's alone; 32 KB kept off the stack
    if (const char* reason = comments_gather(data, size, &packet)) return reason;
    const uint8_t* p = packet.bytes;
    const uint32_t n = packet.length;
    if (n < 7 + 4 + 4 || p[0] != 3) return LOAD_NOT_AN_OGG;
    uint64_t at = 7;
    const auto string_fits = [&] {
        if (at + 4 > n) return false;
        const uint64_t length = read32(p + at);
        at += 4 + length;
        return at <= n;
    };
    if (!string_fits() || at + 4 > n) return LOAD_BROKEN;  // the vendor string, then the count
    const uint32_t count = read32(p + at);
    at += 4;
    for (uint32_t i = 0; i < count; ++i)
        if (!string_fits()) return LOAD_BROKEN;  // each comment takes 4 bytes at least: the loop stays short
    return nullptr;
}

}  // namespace handheld
