// picture_file.h: pictures read from files by path.
//
// A picture file is told by its first bytes, never by its name: GIF
// ("GIF87a" or "GIF89a"), PNG (its 8-byte signature) or JPEG (a start of
// image marker followed by another marker). picture_file_read reads such a
// file whole, the way the in-memory decoders want it: only a regular file is
// read (a folder, a named pipe or a device is refused without waiting on
// it), and its size is looked at before anything is allocated or read, so a
// file larger than PICTURE_FILE_MAX costs nothing. image_load then decodes
// the bytes with the decoder its kind names (image/gif.h, image/png.h,
// image/jpeg.h), bounded as they are by the bytes read and by
// IMAGE_MAX_PIXELS. The layer and font loaders by path, layer_load
// (render/layer_load.h) and font_load (text/font_load.h), read files the
// same way.
//
// Failures: null or 0, nothing left allocated, and load_failure_reason
// (base/load_failure.h) says why: LOAD_UNREADABLE for a path that is no
// regular file or cannot be read whole, LOAD_TOO_LARGE for a file over the
// limit, LOAD_NOT_A_PICTURE for bytes of no known kind, or the decoder's own
// reason.
//
// Ownership: image_load's Image is the caller's, released with image_free; a
// FileBuffer filled by picture_file_read is released with file_release.
#pragma once

#include <cstdint>

#include <handheld/image/file.h>

namespace handheld {

struct Image;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int64_t PICTURE_FILE_MAX = 64 * 1024 * 1024;  // bytes: the largest picture file read
constexpr int PICTURE_UNKNOWN = 0;
constexpr int PICTURE_GIF = 1;
constexpr int PICTURE_PNG = 2;
constexpr int PICTURE_JPEG = 3;
inline constexpr char LOAD_NOT_A_PICTURE[] = "not a GIF, PNG or JPEG picture";

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// The kind of picture the size bytes at data hold, from their signature; PICTURE_UNKNOWN when none.
int picture_kind(const uint8_t* data, uint32_t size);
// Read the regular file at path whole into buffer when it is at most PICTURE_FILE_MAX bytes; its
// PICTURE_ kind on success, PICTURE_UNKNOWN on failure (release the buffer either way).
int picture_file_read(FileBuffer* buffer, const char* path);
// A new Image of the picture file at path: IMAGE_INDEXED for a GIF (its frames stacked as
// image_from_gif makes them), IMAGE_RGB565_ALPHA or IMAGE_RGB565 for a PNG, opaque IMAGE_RGB565
// for a JPEG; null on failure.
Image* image_load(const char* path);

}  // namespace handheld
