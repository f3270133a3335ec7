// vorbis_impl.h: the decoder's calls music.cpp uses (audio internal; the
// decoder itself is compiled in vorbis_decoder.cpp).
#pragma once

#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_HEADER_ONLY 1
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY
