// ogg_headers_impl.h: a check of an Ogg Vorbis stream's comment header before
// the decoder reads it (audio internal, used by music.cpp).
//
// The decoder trusts the comment header's lengths: a count of comments that
// its memory block cannot hold makes it fail and then read through the list
// it could not make, and a length of 2^32 - 1 makes it write a byte before
// the string it made. So music_open first walks the stream's pages itself,
// gathers the second packet (the comment header, at most
// OGG_COMMENTS_MAX bytes, on as many pages as it likes) and checks that the
// vendor string and every comment lie inside it. Read only within the bytes
// given.
#pragma once

#include <cstdint>

namespace handheld {

constexpr uint32_t OGG_COMMENTS_MAX = 32 * 1024;  // a comment header beyond this is refused as too large

// Why the stream's comment header cannot be handed to the decoder (LOAD_ reasons), or null when it can.
const char* ogg_comments_check(const uint8_t* data, uint32_t size);

}  // namespace handheld
