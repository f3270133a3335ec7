// vorbis_absent.cpp: the music's decoder left out (ENGINE_MUSIC_DECODER=OFF),
// for bench/web_size.sh, which weighs what the decoder adds to the browser's
// page: every stream is refused as no Ogg Vorbis, and nothing else changes.
#include "audio/vorbis_impl.h"

extern "C" {

stb_vorbis* stb_vorbis_open_memory(const unsigned char*, int, int* error, const stb_vorbis_alloc*) {
    if (error) *error = VORBIS_invalid_stream;
    return nullptr;
}
void stb_vorbis_close(stb_vorbis*) {}
stb_vorbis_info stb_vorbis_get_info(stb_vorbis*) { return {}; }
int stb_vorbis_get_samples_short_interleaved(stb_vorbis*, int, short*, int) { return 0; }
int stb_vorbis_get_error(stb_vorbis*) { return VORBIS_invalid_stream; }
int stb_vorbis_seek(stb_vorbis*, unsigned int) { return 0; }
int stb_vorbis_seek_start(stb_vorbis*) { return 0; }

}  // extern "C"
