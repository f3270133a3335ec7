// canvas.h: a floating-point drawing surface with anti-aliased shapes.
//
// Shapes are signed distance functions in pixel units (negative inside);
// a pixel takes the coverage of the shape at its centre. Colours are kept
// premultiplied by coverage so that transparent pictures can be cut to a
// one-bit mask at the end.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Colour {
    float r = 0, g = 0, b = 0;
};

// Colour from 0..255 components.
inline Colour rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

inline Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour scale(Colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

using Sdf = std::function<float(float, float)>;
using Shader = std::function<Colour(float, float)>;

struct Canvas {
    int width = 0, height = 0;
    std::vector<float> r, g, b, a;  // premultiplied colour and coverage

    Canvas() = default;
    Canvas(int w, int h) : width(w), height(h), r(w * h), g(w * h), b(w * h), a(w * h) {}

    // Composite colour c at coverage k over pixel (x, y).
    void over(int x, int y, Colour c, float k) {
        if (x < 0 || y < 0 || x >= width || y >= height || k <= 0) return;
        int i = y * width + x;
        k = std::min(k, 1.0f);
        r[i] = c.r * k + r[i] * (1 - k);
        g[i] = c.g * k + g[i] * (1 - k);
        b[i] = c.b * k + b[i] * (1 - k);
        a[i] = k + a[i] * (1 - k);
    }
    // Straight (not premultiplied) colour of a pixel; black where empty.
    Colour get(int x, int y) const {
        int i = y * width + x;
        if (a[i] <= 0) return {};
        return {r[i] / a[i], g[i] / a[i], b[i] / a[i]};
    }
    float coverage(int x, int y) const { return a[y * width + x]; }
};

// A rectangle of pixels to visit; shapes limit their work to it.
struct Box {
    int x0, y0, x1, y1;  // inclusive-exclusive
};

// Fill a shape with a per-pixel colour; edge softness in pixels (1 = anti-aliased).
void fill(Canvas& c, const Sdf& shape, const Shader& shader, float alpha = 1, float soft = 1,
          Box box = {-1, -1, -1, -1});
void fill(Canvas& c, const Sdf& shape, Colour colour, float alpha = 1, float soft = 1,
          Box box = {-1, -1, -1, -1});
// Paint inside a shape only where the canvas is already covered (keeps the mask).
void paint(Canvas& c, const Sdf& shape, const Shader& shader, float alpha = 1, float soft = 1);
void paint(Canvas& c, const Sdf& shape, Colour colour, float alpha = 1, float soft = 1);
// Draw one canvas over another at an offset.
void blit(Canvas& dst, const Canvas& src, int dx, int dy);
// Enlarge by an integer factor (nearest neighbour).
Canvas upscale(const Canvas& src, int k);

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------
Sdf circle(float cx, float cy, float radius);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf round_box(float cx, float cy, float half_w, float half_h, float radius);
Sdf capsule(float ax, float ay, float bx, float by, float radius);
// Convex or concave polygon, points in order.
Sdf polygon(std::vector<std::pair<float, float>> points);
// Distance to a polyline, minus radius (a stroke with round ends).
Sdf stroke(std::vector<std::pair<float, float>> points, float radius);
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);
Sdf shift(Sdf a, float dx, float dy);

// Points along an elliptical arc; angles in degrees, 0 = right, 90 = up.
std::vector<std::pair<float, float>> arc(float cx, float cy, float rx, float ry, float from, float to,
                                         int steps = 16);

// Small deterministic hash noise in 0..1.
float hash_noise(int x, int y, int seed);
// Smooth value noise in 0..1 at a given feature size.
float value_noise(float x, float y, float size, int seed);

}  // namespace art
