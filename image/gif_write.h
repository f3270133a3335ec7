// gif_write.h: an animated GIF written frame by frame, over the GIF library's
// encoder.
//
// gif_writer_open creates the file and writes its header (a looping GIF89a
// of the given size); every gif_writer_add then encodes one RGB565 frame and
// hands its bytes to the file at once, so a long recording needs no more
// memory than its first frame: the work tables are made by gif_writer_open
// and kept until gif_writer_close, which writes the trailer.
//
// Colours: each frame has a colour table of its own, made from the frame's
// colours. A frame of 256 colours or fewer keeps them exactly (each RGB565
// colour widened by repeating its top bits, rgb565_to_rgb888 in
// image/image.h, so decoding gives back the very same RGB565 pixels). A frame
// of more colours is shown in 256 at most: its colours are grouped by their
// top bits, dropping one bit at a time from green, blue and red in turn
// until 256 groups or fewer remain, and each group is shown as the average
// of its pixels. A channel is then off by less than one group's width:
// GIF_ROUNDING_MAX in 8-bit terms at the coarsest grouping (3, 3 and 2 bits
// of red, green and blue), far less in a usual frame.
//
// Bounds: a frame is width x height pixels, row after row, read from pixels;
// sides are 1..IMAGE_MAX_SIDE (image/image.h). A delay is in hundredths of a
// second (GIF's unit), 0..65535.
//
// Failures: gif_writer_open returns false when the file cannot be created
// or the library refuses; gif_writer_add returns false once a frame could not
// be written whole (the file is then unusable past the frames before it),
// and after that every add fails too; gif_writer_close returns false when the
// trailer or the close failed, or an earlier write had. Nothing is printed.
//
// Ownership: the writer's record holds the open file and the tables; close it
// with gif_writer_close, which frees them whether or not it succeeds. The
// pixels stay the caller's and are read only during the call. The GIF
// library's types stay behind the forward declaration below.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct GifFileType;

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int GIF_ROUNDING_MAX = 64;  // the largest 8-bit channel error of a frame of many colours

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Create the file at path (replacing one there) and write the header of a looping animation.
bool gif_writer_open(struct GifWriter& writer, const char* path, uint16_t width, uint16_t height);
// Encode one frame of width x height RGB565 pixels, shown for delay hundredths of a second.
bool gif_writer_add(GifWriter& writer, const uint16_t* pixels, uint16_t delay);
// Write the trailer and close the file; the record is empty afterwards.
bool gif_writer_close(GifWriter& writer);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// An open animation. Read frames and bytes; the rest is the writer's.
struct GifWriter {
    GifFileType* gif = nullptr;  // the library's encoder; null while closed
    std::FILE* file = nullptr;
    uint16_t width = 0, height = 0;
    uint32_t frames = 0;         // frames written
    uint64_t bytes = 0;          // bytes handed to the file so far
    bool failed = false;         // a write failed: every later add fails
    std::vector<uint8_t> indices;       // one frame's colour indices
    std::vector<uint32_t> counts;       // pixels of each RGB565 colour in the frame
    std::vector<uint16_t> colours;      // the frame's distinct colours
    std::vector<int16_t> group_slot;    // each colour group's table entry, -1 when unused
    std::vector<uint8_t> colour_index;  // each RGB565 colour's table entry
};

}  // namespace handheld
