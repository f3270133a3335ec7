// tour_pictures.cpp: the engine tour's pictures, in the game's style: plump
// rounded shapes, the dark plum outline, light from the upper left.
#include "tour_pictures.h"

#include <cctype>
#include <cmath>
#include <string>

#include "lettering.h"
#include "pictures.h"

namespace art {

namespace {

const Colour WHITE = rgb(255, 255, 255);
constexpr float PI = 3.14159265f;

// Vertical two-colour shading from top to bottom.
Shader vertical(Colour top, Colour bottom, float y0, float y1) {
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

// A filled shape with the outline around it.
void outlined(Canvas& c, const Sdf& shape, const Shader& body, float line = 1.2f) {
    fill(c, grow(shape, line), OUTLINE);
    fill(c, shape, body);
}

// A soft white gloss spot.
void gloss(Canvas& c, float cx, float cy, float rx, float ry, float alpha = 0.6f) {
    fill(c, ellipse(cx, cy, rx, ry), WHITE, alpha, 1.5f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Page arrows: a round green button with a white arrow, left then right.
// ---------------------------------------------------------------------------
Canvas draw_tour_arrows() {
    Canvas c(28, 56);
    for (int f = 0; f < 2; f++) {
        float cx = 14, cy = 14 + 28 * f;
        outlined(c, circle(cx, cy, 11.5f), vertical(rgb(150, 228, 120), rgb(28, 112, 48), cy - 11, cy + 11));
        gloss(c, cx - 4, cy - 6, 4, 2.2f, 0.5f);
        float d = f == 0 ? -1.0f : 1.0f;
        Sdf arrow = polygon({{cx + d * 6, cy}, {cx - d * 2, cy - 7}, {cx - d * 2, cy - 3}, {cx - d * 6, cy - 3},
                             {cx - d * 6, cy + 3}, {cx - d * 2, cy + 3}, {cx - d * 2, cy + 7}});
        fill(c, grow(arrow, 1.0f), OUTLINE, 0.8f);
        fill(c, arrow, WHITE);
    }
    return c;
}

// ---------------------------------------------------------------------------
// Tiles, 16 x 16 each, left to right: cloud (left half), hill slope, hill
// body, grass top, soil, flower, crate, bush (left half). Mirrored cells
// give the other halves and slopes.
// ---------------------------------------------------------------------------
Canvas draw_tour_tiles() {
    Canvas c(128, 16);
    auto box = [](int t) { return Box{t * 16, 0, t * 16 + 16, 16}; };
    const Colour hill_light = rgb(120, 170, 200), hill = rgb(82, 128, 170), hill_dark = rgb(60, 96, 140);
    const Colour grass_light = rgb(150, 228, 120), grass = rgb(64, 176, 72), soil = rgb(150, 96, 60),
                 soil_dark = rgb(110, 66, 40);
    // 0: the left half of a cloud, its flat middle at the right edge.
    {
        Sdf cloud = unite(unite(circle(11, 9, 5.5f), circle(18, 6, 7)), round_box(12, 12.5f, 9, 2.5f, 2.5f));
        fill(c, grow(cloud, 1), rgb(150, 170, 210), 1, 1, box(0));
        fill(c, cloud, vertical(WHITE, rgb(214, 226, 246), 2, 15), 1, 1, box(0));
    }
    // 1: a hill's slope rising to the right; 2: the hill's body.
    {
        Box b = box(1);
        // Negative below the curve that rises from the bottom-left to the top-right corner.
        Sdf curve = [](float x, float y) { float t = (x - 16) / 16; return (16 - 16 * t * (2 - t)) - y; };
        fill(c, [curve](float x, float y) { return curve(x, y) - 1.2f; }, hill_light, 1, 1, b);
        fill(c, [curve](float x, float y) { return curve(x, y) + 0.5f; }, vertical(hill, hill_dark, 0, 16), 1, 1, b);
        fill(c, polygon({{32, 0}, {48, 0}, {48, 16}, {32, 16}}), vertical(hill, hill_dark, 0, 16), 1, 1, box(2));
        for (int k = 0; k < 5; k++)
            fill(c, circle(34.5f + (k * 7) % 12, 3 + k * 2.7f, 0.9f), hill_light, 0.45f, 1, box(2));
    }
    // 3: grass over soil, blades against the sky.
    {
        Box b = box(3);
        fill(c, polygon({{48, 6}, {64, 6}, {64, 16}, {48, 16}}), vertical(soil, soil_dark, 6, 16), 1, 1, b);
        Sdf turf = round_box(56, 5.5f, 9, 2.5f, 1.5f);
        for (int k = 0; k < 6; k++) turf = unite(turf, polygon({{48.5f + k * 2.8f, 4}, {50 + k * 2.8f, 0.5f}, {51.5f + k * 2.8f, 4}}));
        fill(c, turf, vertical(grass_light, grass, 0, 8), 1, 1, b);
        fill(c, round_box(56, 8.3f, 9, 0.6f, 0.5f), rgb(28, 112, 48), 0.7f, 1, b);
        fill(c, circle(52, 12, 1), soil_dark, 0.8f, 1, b);
        fill(c, circle(60, 13.5f, 1.2f), rgb(190, 140, 96), 0.8f, 1, b);
    }
    // 4: soil with pebbles.
    {
        Box b = box(4);
        fill(c, polygon({{64, 0}, {80, 0}, {80, 16}, {64, 16}}), vertical(soil, soil_dark, 0, 16), 1, 1, b);
        fill(c, ellipse(68.5f, 4.5f, 2, 1.4f), rgb(190, 140, 96), 1, 1, b);
        fill(c, ellipse(75, 10.5f, 2.4f, 1.6f), rgb(90, 54, 34), 1, 1, b);
        fill(c, circle(70, 13, 0.9f), rgb(190, 140, 96), 1, 1, b);
    }
    // 5: a flower with red petals (a second palette turns them blue).
    {
        Box b = box(5);
        fill(c, capsule(88, 15.5f, 88, 8, 0.9f), rgb(28, 112, 48), 1, 1, b);
        fill(c, ellipse(85.5f, 12.5f, 2.2f, 1.1f), grass, 1, 1, b);
        for (int k = 0; k < 5; k++) {
            float a = k * 2 * PI / 5 + PI / 2;
            Sdf petal = circle(88 + std::cos(a) * 3, 6 - std::sin(a) * 3, 2.4f);
            fill(c, grow(petal, 0.8f), OUTLINE, 1, 1, b);
        }
        for (int k = 0; k < 5; k++) {
            float a = k * 2 * PI / 5 + PI / 2;
            fill(c, circle(88 + std::cos(a) * 3, 6 - std::sin(a) * 3, 2.4f), vertical(rgb(255, 140, 140), rgb(214, 40, 50), 1, 10), 1, 1, b);
        }
        fill(c, circle(88, 6, 1.8f), rgb(255, 206, 54), 1, 1, b);
    }
    // 6: a wooden crate.
    {
        Box b = box(6);
        fill(c, polygon({{96, 0}, {112, 0}, {112, 16}, {96, 16}}), OUTLINE, 1, 1, b);
        fill(c, round_box(104, 8, 6.6f, 6.6f, 0.8f), vertical(rgb(230, 170, 90), rgb(170, 104, 48), 1, 15), 1, 1, b);
        fill(c, capsule(99.5f, 12.5f, 108.5f, 3.5f, 1.1f), rgb(140, 84, 40), 1, 1, b);
        fill(c, subtract(round_box(104, 8, 6.6f, 6.6f, 0.8f), round_box(104, 8, 5.2f, 5.2f, 0.5f)), rgb(250, 200, 120), 0.35f, 1, b);
    }
    // 7: the left half of a bush, its middle at the right edge.
    {
        Box b = box(7);
        Sdf bush = unite(unite(circle(121, 10, 5), circle(127, 7, 7.5f)), round_box(122, 14, 8, 2, 1));
        fill(c, grow(bush, 1.1f), OUTLINE, 1, 1, b);
        fill(c, bush, vertical(grass_light, rgb(28, 112, 48), 0, 16), 1, 1, b);
        fill(c, circle(124, 5, 1.6f), WHITE, 0.45f, 1.5f, b);
    }
    return c;
}

// ---------------------------------------------------------------------------
// Sprites: a rocket pointing right with one big fin on top, and a donut.
// ---------------------------------------------------------------------------
Canvas draw_tour_rocket() {
    Canvas c(48, 32);
    // Flame behind, fins, body, nose, window.
    fill(c, polygon({{9, 12}, {1, 16}, {9, 20}}), rgb(255, 170, 40), 1, 1.5f);
    fill(c, polygon({{9, 13.5f}, {4, 16}, {9, 18.5f}}), rgb(255, 240, 150), 1, 1);
    Sdf fin_top = polygon({{12, 11}, {9, 2}, {15, 2}, {21, 11}});
    Sdf fin_low = polygon({{12, 21}, {10, 26}, {15, 26}, {19, 21}});
    outlined(c, fin_top, vertical(rgb(255, 140, 140), rgb(180, 30, 40), 2, 11));
    outlined(c, fin_low, vertical(rgb(255, 140, 140), rgb(180, 30, 40), 21, 26));
    Sdf body = unite(ellipse(25, 16, 15, 7.5f), round_box(15, 16, 6, 6, 2));
    outlined(c, body, vertical(WHITE, rgb(170, 180, 200), 8, 24));
    Sdf nose = intersect(body, polygon({{34, 0}, {48, 0}, {48, 32}, {34, 32}}));
    fill(c, nose, vertical(rgb(255, 140, 140), rgb(200, 40, 50), 8, 24));
    fill(c, round_box(20, 16, 1.2f, 7, 0.5f), rgb(200, 40, 50), 1, 1);
    Sdf window = circle(27, 15, 3.4f);
    fill(c, grow(window, 1.2f), OUTLINE);
    fill(c, window, vertical(rgb(160, 220, 255), rgb(40, 110, 200), 12, 18));
    gloss(c, 26, 13.5f, 1.3f, 0.9f, 0.8f);
    gloss(c, 24, 11, 6, 1.2f, 0.5f);
    return c;
}

Canvas draw_tour_donut() {
    Canvas c(48, 48);
    Sdf ring = subtract(circle(24, 24, 21), circle(24, 24, 8.5f));
    fill(c, grow(ring, 1.3f), OUTLINE);
    fill(c, ring, vertical(rgb(240, 190, 120), rgb(180, 110, 60), 3, 45));
    // Icing with a wavy edge, then sprinkles.
    Sdf icing = subtract([](float x, float y) {
        float dx = x - 24, dy = y - 23, r = std::sqrt(dx * dx + dy * dy);
        return r - (18 + 1.2f * std::sin(std::atan2(dy, dx) * 7));
    }, circle(24, 23, 10.5f));
    fill(c, icing, vertical(rgb(255, 190, 220), rgb(230, 90, 160), 5, 41));
    const Colour sprinkle[4] = {WHITE, rgb(255, 206, 54), rgb(120, 200, 255), rgb(150, 228, 120)};
    for (int k = 0; k < 14; k++) {
        float a = k * 2 * PI / 14 + 0.3f * (k % 3), r = 13 + 2.5f * ((k * 5) % 3);
        float x = 24 + std::cos(a) * r, y = 23 + std::sin(a) * r, t = a + 0.9f * k;
        fill(c, capsule(x - std::cos(t) * 1.4f, y - std::sin(t) * 1.4f, x + std::cos(t) * 1.4f, y + std::sin(t) * 1.4f, 0.75f),
             sprinkle[k % 4]);
    }
    gloss(c, 15, 12, 5, 2.2f, 0.45f);
    return c;
}

// ---------------------------------------------------------------------------
// Pictures page: the pinwheel strip, the landscape and the glowing moon.
// ---------------------------------------------------------------------------
Canvas draw_tour_spinner() {
    Canvas c(32, 256);
    for (int f = 0; f < 8; f++) {
        float cx = 16, cy = 16 + 32 * f;
        for (int p = 0; p < 4; p++) {
            float a = (p * 90 + f * 11.25f) * PI / 180;
            float tx = cx + std::cos(a) * 13, ty = cy - std::sin(a) * 13;
            float sx = cx + std::cos(a + 0.9f) * 9, sy = cy - std::sin(a + 0.9f) * 9;
            Sdf petal = polygon({{cx, cy}, {tx, ty}, {sx, sy}});
            const Hue& h = hue((p * 2 + 1) % COLOURS);
            fill(c, grow(petal, 1.1f), OUTLINE);
            fill(c, petal, vertical(h.light, h.dark, cy - 13, cy + 13));
        }
        outlined(c, circle(cx, cy, 3), vertical(rgb(255, 240, 150), rgb(214, 140, 20), cy - 3, cy + 3), 1);
    }
    return c;
}

Canvas draw_tour_landscape() {
    Canvas c(240, 136);
    fill(c, polygon({{0, 0}, {240, 0}, {240, 136}, {0, 136}}), [](float, float y) {
        float t = clamp01(y / 90);
        return t < 0.6f ? mix(rgb(60, 40, 110), rgb(200, 90, 120), t / 0.6f) : mix(rgb(200, 90, 120), rgb(255, 180, 90), (t - 0.6f) / 0.4f);
    });
    fill(c, circle(168, 84, 16), rgb(255, 226, 140), 1, 1.5f);
    // Far and near mountains, then the lake with the sun's reflection.
    auto ridge = [](float base, float amp, float f1, float f2, int seed) -> Sdf {
        return [=](float x, float y) {
            float h = base - amp * (0.6f * std::sin(x * f1 + seed) + 0.4f * std::sin(x * f2 + seed * 2.0f)) -
                      6 * value_noise(x, 0, 18, seed);
            return h - y;
        };
    };
    fill(c, intersect(ridge(78, 14, 0.031f, 0.083f, 3), [](float, float y) { return y - 92; }),
         vertical(rgb(150, 80, 130), rgb(110, 60, 110), 50, 92));
    fill(c, intersect(ridge(92, 10, 0.045f, 0.11f, 7), [](float, float y) { return y - 94; }),
         vertical(rgb(80, 44, 90), rgb(56, 30, 70), 70, 94));
    fill(c, polygon({{0, 92}, {240, 92}, {240, 136}, {0, 136}}), vertical(rgb(120, 70, 120), rgb(40, 30, 80), 92, 136));
    for (int k = 0; k < 7; k++)
        fill(c, round_box(168, 97 + k * 5.5f, 15 - k * 1.6f, 0.9f, 0.9f), rgb(255, 210, 140), 0.7f - k * 0.08f);
    for (int k = 0; k < 3; k++) fill(c, round_box(40 + k * 70, 110 + k * 7, 18, 0.6f, 0.6f), rgb(200, 140, 170), 0.4f);
    return c;
}

Canvas draw_tour_glow() {
    Canvas c(96, 96);
    // The halo: thin rings that build up towards the moon, fading to nothing at the edge.
    for (int r = 46; r >= 24; r--) fill(c, circle(48, 48, static_cast<float>(r)), rgb(255, 236, 170), 0.05f, 1.5f);
    Sdf moon = circle(48, 48, 22);
    fill(c, moon, vertical(rgb(255, 250, 220), rgb(240, 214, 150), 26, 70));
    fill(c, circle(40, 42, 5), rgb(220, 190, 130), 0.6f);
    fill(c, circle(56, 56, 7), rgb(220, 190, 130), 0.5f);
    fill(c, circle(57, 37, 3), rgb(220, 190, 130), 0.55f);
    fill(c, circle(42, 60, 2.5f), rgb(220, 190, 130), 0.55f);
    gloss(c, 40, 34, 7, 3.5f, 0.5f);
    return c;
}

// ---------------------------------------------------------------------------
// Font sheet: 32 x 8 cells of 16 pixels, the glyph of code k in cell
// (k mod 32, k div 32), top-left aligned; letters in both cases share the
// capitals. Gold lettering with the outline, soft edges in the alpha.
// ---------------------------------------------------------------------------
Canvas draw_tour_font() {
    Canvas c(512, 128);
    LetterStyle style;
    style.unit = 1.5f;
    style.weight = 1.25f;
    style.spacing = 0;
    const float line = 1.0f;
    auto glyph_shape = [&](int k, float x, float y) -> Sdf {
        const char ch = static_cast<char>(std::toupper(k));
        const float w = style.weight, base = y + w + 9;
        switch (k) {
            case '.': return circle(x + w + 0.5f, base - 0.5f, w);
            case ',': return capsule(x + w + 1, base - 0.5f, x + w, base + 2, w * 0.9f);
            case ':': return unite(circle(x + w + 0.5f, base - 0.5f, w), circle(x + w + 0.5f, base - 5.5f, w));
            case '-': return capsule(x + w, base - 4.5f, x + w + 4, base - 4.5f, w);
            case '\'': return capsule(x + w + 0.5f, y + w, x + w + 0.5f, y + w + 2.5f, w);
            default: return text_shape(std::string(1, ch), style, x, y);
        }
    };
    const std::string covered = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!.,:-'";
    for (char ch : covered) {
        const int k = static_cast<unsigned char>(ch);
        const float x0 = (k % 32) * 16 + line, y0 = (k / 32) * 16 + line;
        Box b{(k % 32) * 16, (k / 32) * 16, (k % 32) * 16 + 16, (k / 32) * 16 + 16};
        Sdf shape = glyph_shape(k, x0, y0);
        fill(c, grow(shape, line), OUTLINE, 1, 1, b);
        fill(c, shape, [y0](float, float y) {
            float t = clamp01((y - y0) / 12);
            return t < 0.5f ? mix(rgb(255, 250, 200), rgb(255, 206, 54), t * 2) : mix(rgb(255, 206, 54), rgb(214, 120, 20), t * 2 - 1);
        }, 1, 1, b);
    }
    return c;
}

}  // namespace art
