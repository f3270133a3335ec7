// canvas.cpp: shape coverage, compositing and the distance functions.
#include "canvas.h"

namespace art {

namespace {

// A box whose x values are both negative stands for the whole canvas, which is how the default box
// of -1s arrives. Other boxes are trimmed to the canvas, and one that ends up inverted makes the
// loops in fill run zero times.
Box clip_box(const Canvas& c, Box box) {
    if (box.x0 < 0 && box.x1 < 0) return {0, 0, c.width, c.height};
    return {std::max(0, box.x0), std::max(0, box.y0), std::min(c.width, box.x1), std::min(c.height, box.y1)};
}

// Turns a signed distance into coverage across a ramp soft pixels wide, centred on the edge. With
// soft 1, d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0. soft must be above zero because
// it divides.
float cover(float d, float soft) { return clamp01(0.5f - d / soft); }

}  // namespace

void fill(Canvas& c, const Sdf& shape, const Shader& shader, float alpha, float soft, Box box) {
    Box b = clip_box(c, box);
    for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            float k = cover(shape(px, py), soft) * alpha;
            if (k > 0) c.over(x, y, shader(px, py), k);
        }
}

// The constant colour becomes a shader that ignores its position, so both overloads share one
// loop.
void fill(Canvas& c, const Sdf& shape, Colour colour, float alpha, float soft, Box box) {
    fill(c, shape, [colour](float, float) { return colour; }, alpha, soft, box);
}

void paint(Canvas& c, const Sdf& shape, const Shader& shader, float alpha, float soft) {
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            int i = y * c.width + x;
            float cov = c.a[i];
            if (cov <= 0) continue;
            float px = x + 0.5f, py = y + 0.5f;
            float k = cover(shape(px, py), soft) * alpha;
            if (k <= 0) continue;
            // Stored channels are premultiplied, so the target is s times cov. With cov 0.5, k 1
            // and s.r 0.8 the channel becomes 0.4, which get() reads back as 0.8.
            Colour s = shader(px, py);
            // Blend the straight colour, keep the coverage as it was.
            c.r[i] += (s.r * cov - c.r[i]) * k;
            c.g[i] += (s.g * cov - c.g[i]) * k;
            c.b[i] += (s.b * cov - c.b[i]) * k;
        }
}

void paint(Canvas& c, const Sdf& shape, Colour colour, float alpha, float soft) {
    paint(c, shape, [colour](float, float) { return colour; }, alpha, soft);
}

// over() multiplies by coverage itself, so it is given the straight colour from get(); stored
// values would be premultiplied twice and darken soft edges. Pixels that land outside dst are
// dropped by over().
void blit(Canvas& dst, const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height; y++)
        for (int x = 0; x < src.width; x++) {
            int i = y * src.width + x;
            if (src.a[i] <= 0) continue;
            dst.over(x + dx, y + dy, src.get(x, y), src.a[i]);
        }
}

Canvas upscale(const Canvas& src, int k) {
    Canvas out(src.width * k, src.height * k);
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++) {
            // Integer division maps each k by k block to one source pixel: with k = 3, output
            // column 7 reads source column 2.
            int s = (y / k) * src.width + x / k, d = y * out.width + x;
            out.r[d] = src.r[s];
            out.g[d] = src.g[s];
            out.b[d] = src.b[s];
            out.a[d] = src.a[s];
        }
    return out;
}

Sdf circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// An estimate of the distance, not the exact value: k0 is 1 on the outline, and k1 converts back
// to pixels. With rx 4 and ry 2, the point 6 right of centre has k0 1.5 and k1 0.375, giving 2.
Sdf ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float px = (x - cx), py = (y - cy);
        float k0 = std::hypot(px / rx, py / ry);
        float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
        // At the centre k0 and k1 are both zero, so the division is replaced by the depth to the
        // nearest edge.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1) / k1;
    };
}

// half_w and half_h include the rounding: the box is shrunk by radius, measured, then grown back.
// With half_w 10 and radius 3, a point 12 right of centre has qx 5 and distance 2.
Sdf round_box(float cx, float cy, float half_w, float half_h, float radius) {
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - half_w + radius, qy = std::fabs(y - cy) - half_h + radius;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

namespace {
float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    float len2 = vx * vx + vy * vy;
    // t is the nearest point along the segment, held between its ends. A zero-length segment uses
    // t = 0, so the distance is to its single point.
    float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - vx * t, wy - vy * t);
}
}  // namespace

Sdf capsule(float ax, float ay, float bx, float by, float radius) {
    return [=](float x, float y) { return segment_distance(x, y, ax, ay, bx, by) - radius; };
}

Sdf polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        size_t n = pts.size();
        // j trails i and starts at the last point, so the outline closes without repeating the
        // first point.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            d = std::min(d, segment_distance(x, y, xi, yi, xj, yj));
            // Each edge crossed to the right of the point flips inside. The unequal test skips
            // horizontal edges, so yj - yi is never zero in the division, and it counts a vertex
            // shared by two edges consistently.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Sdf stroke(std::vector<std::pair<float, float>> pts, float radius) {
    return [pts, radius](float x, float y) {
        float d = 1e9f;
        // A lone point has no segment, so it is drawn as a dot. An empty list keeps d huge and
        // covers nothing.
        if (pts.size() == 1) return std::hypot(x - pts[0].first, y - pts[0].second) - radius;
        for (size_t i = 0; i + 1 < pts.size(); i++)
            d = std::min(d, segment_distance(x, y, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second));
        return d - radius;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [a, b](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, so this is the intersection of a with everything
    // outside b.
    return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf grow(Sdf a, float by) {
    return [a, by](float x, float y) { return a(x, y) - by; };
}
Sdf shift(Sdf a, float dx, float dy) {
    // The sample point moves the opposite way to the shape: with dx 5, what a has at x = 0 appears
    // at x = 5.
    return [a, dx, dy](float x, float y) { return a(x - dx, y - dy); };
}

std::vector<std::pair<float, float>> arc(float cx, float cy, float rx, float ry, float from, float to, int steps) {
    std::vector<std::pair<float, float>> out;
    // Both ends are included, giving steps + 1 points; steps must be at least 1 because it
    // divides.
    for (int i = 0; i <= steps; i++) {
        float t = (from + (to - from) * i / steps) * 3.14159265f / 180.0f;
        // y grows downwards on the canvas, so the sine is subtracted to put 90 degrees at the top.
        out.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    return out;
}

float hash_noise(int x, int y, int seed) {
    // Unsigned arithmetic makes overflow wrap in a defined way, and negative coordinates hash
    // repeatably too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the quotient spans 0 to 1 with both ends possible.
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float value_noise(float x, float y, float size, int seed) {
    float fx = x / size, fy = y / size;
    // floor, unlike a plain cast, rounds negative positions down, which keeps tx and ty within
    // 0..1 on both sides of zero.
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Easing flattens the slope at cell borders, so neighbouring cells join without visible
    // creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash_noise(ix, iy, seed), b = hash_noise(ix + 1, iy, seed);
    float c = hash_noise(ix, iy + 1, seed), d = hash_noise(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corners, multiplied out: tx = ty = 0 gives a, and tx = ty = 1
    // gives d.
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

}  // namespace art
