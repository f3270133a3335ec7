// handheld.h: the whole engine in one include.
//
//   #include <handheld/handheld.h>
//
// Every public header of the engine, folder by folder from the bottom of the
// engine up; each reads as the guide to its subsystem (its contract first,
// then its calls and records). This header adds nothing of its own.
//
// Names: everything the engine declares lives in namespace handheld, so a
// game's own globals and functions may carry the same names (a global
// `input` of the game's links beside handheld::input). A game writes its code
// in a namespace of its own with `using namespace handheld;` inside it: there
// the engine's names read unqualified, and where the game has a name of its
// own the game's wins (the engine's stays handheld::name).
#pragma once

#include <handheld/base/screen.h>
#include <handheld/base/frame_rate.h>
#include <handheld/base/load_failure.h>
#include <handheld/base/path.h>
#include <handheld/base/regular_file.h>
#include <handheld/base/random.h>
#include <handheld/base/command_line.h>
#include <handheld/image/image.h>
#include <handheld/image/gif.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>
#include <handheld/image/png_write.h>
#include <handheld/image/gif_write.h>
#include <handheld/image/file.h>
#include <handheld/image/picture_file.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/render/blit.h>
#include <handheld/render/sine.h>
#include <handheld/render/sprite.h>
#include <handheld/render/tilemap.h>
#include <handheld/render/vector.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include <handheld/text/text.h>
#include <handheld/text/console.h>
#include <handheld/platform/event.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/tracked.h>
#include <handheld/stroke/stroke.h>
#include <handheld/save/save.h>
#include <handheld/save/capture.h>
#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
