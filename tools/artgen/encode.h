// encode.h: turning canvases into the committed files (GIF, JPEG, PNG, ICO).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace art {

// A finished picture: 8-bit RGB, and for keyed pictures a visibility mask.
struct Picture {
    int width = 0, height = 0;
    bool keyed = false;             // transparent pixels become magenta
    std::vector<uint8_t> rgb;       // width x height x 3
    std::vector<uint8_t> visible;   // width x height, 1 = drawn
};

// Cut a canvas to a picture: keyed pictures show pixels of coverage 1/2 or more;
// opaque ones show every pixel over black. dither spreads gradients over the
// screen's 5-6-5 colour steps.
Picture finish(const Canvas& c, bool keyed, bool dither = false);

// A GIF of one image with a 256-entry colour table; keyed pictures hold
// magenta (255, 0, 255) at index 0 and nowhere else.
// shown, if given, receives the picture as stored (colours after reduction).
std::vector<uint8_t> encode_gif(const Picture& p, Picture* shown = nullptr);
// A baseline JFIF JPEG, Y sampled 2 x 1, frame header directly after APP0.
std::vector<uint8_t> encode_jpeg(const Picture& p, int quality);
// An RGB PNG (keyed pixels drawn in the sheet's backdrop by the caller).
std::vector<uint8_t> encode_png(const Picture& p);
// An RGBA PNG of a canvas: straight colour and its coverage as alpha.
std::vector<uint8_t> encode_png_rgba(const Canvas& c);
// A Windows icon file of the given canvases (one entry each, at most 64 pixels
// square), 32-bit bitmaps with the coverage as alpha.
std::vector<uint8_t> encode_ico(const std::vector<Canvas>& sizes);
// Decode a JPEG back to RGB (to show what the game will show).
Picture decode_jpeg(const std::vector<uint8_t>& data);

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace art
