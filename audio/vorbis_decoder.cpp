// vorbis_decoder.cpp: the Ogg Vorbis decoder music.cpp streams with, Debian's
// single-file decoder (libstb-dev) compiled here once.
//
// It reads from memory only (no stdio, no push API), takes every byte it
// uses from the block music.cpp gives it, and handles at most two channels:
// a stream of more is refused at its headers. Its internal checks are
// compiled out: a broken stream makes it return an error or no frames, which
// the music takes as the stream's end.
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_MAX_CHANNELS 2
#ifndef NDEBUG
#define NDEBUG 1
#endif

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
