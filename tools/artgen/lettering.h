// lettering.h: the game's own rounded stroke typeface.
//
// Each glyph is a few strokes on a grid 6 units high; lettering is drawn as
// round-ended strokes of a chosen weight, with an optional dark outline and
// a drop shadow, so the same letters serve the small buttons and the large
// end-screen titles.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

struct LetterStyle {
    float unit = 1.5f;        // pixels per grid unit (cap height is 6 units)
    float weight = 1.0f;      // stroke radius in pixels
    float spacing = 1.5f;     // extra pixels between letters
    float outline = 1.0f;     // dark outline width in pixels, 0 = none
    float shadow = 0.0f;      // drop shadow offset in pixels, 0 = none
    float slant = 0.0f;       // horizontal shift per pixel of height (italic)
    Colour outline_colour = rgb(40, 28, 50);
    Colour shadow_colour = rgb(20, 40, 25);
};

// Pixel width of a line of text in a style.
float text_width(const std::string& text, const LetterStyle& style);
// Distance function of a line of text whose cap top-left lies at (x, y).
Sdf text_shape(const std::string& text, const LetterStyle& style, float x, float y);
// Draw text centred on (cx, cy), filled by a shader (for gradients or per-letter colours).
void draw_text(Canvas& c, const std::string& text, const LetterStyle& style, float cx, float cy,
               const Shader& fill_shader);
// The letters' horizontal spans, for per-letter colouring: start x of letter i.
std::vector<float> letter_positions(const std::string& text, const LetterStyle& style, float cx);

}  // namespace art
