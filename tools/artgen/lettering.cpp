// lettering.cpp: glyph strokes and text layout.
#include "lettering.h"

#include <map>

namespace art {

namespace {

using Points = std::vector<std::pair<float, float>>;

// Points are stroke centre lines in grid units. Ink reaches one stroke weight beyond them, and the
// layout code below adds that to width on both sides.
struct Glyph {
    float width;
    std::vector<Points> strokes;
};

Points pts(std::initializer_list<std::pair<float, float>> p) { return Points(p); }
// Taking a by value lets it be extended and returned. The result is one continuous stroke, so a's
// last point and b's first are linked by a straight line.
Points join(Points a, const Points& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The grid: x to the right from 0 to the glyph's width, y down from 0 (cap top) to 6 (baseline).
const std::map<char, Glyph>& glyphs() {
    // Built once, on first use, and never changed afterwards, so references handed out by glyph()
    // stay valid.
    static const std::map<char, Glyph> table = [] {
        std::map<char, Glyph> g;
        // Arc angles are in degrees with 0 at the right, 90 at the top and 180 at the left. Here
        // the pen climbs to (0, 2), arches over to (4, 2) and drops to (4, 6); the crossbar is a
        // second stroke.
        g['A'] = {4, {join(join(pts({{0, 6}, {0, 2}}), arc(2, 2, 2, 2, 180, 0)), pts({{4, 6}})), pts({{0, 4}, {4, 4}})}};
        g['B'] = {4, {join(join(pts({{0, 3}, {0, 0}, {2.4f, 0}}), arc(2.4f, 1.5f, 1.5f, 1.5f, 90, -90)), pts({{0, 3}})),
                      join(join(pts({{0, 3}, {2.3f, 3}}), arc(2.3f, 4.5f, 1.7f, 1.5f, 90, -90)), pts({{0, 6}, {0, 3}}))}};
        g['C'] = {4, {join(join(arc(2, 2, 2, 2, 30, 180, 10), pts({{0, 4}})), arc(2, 4, 2, 2, 180, 330, 10))}};
        g['D'] = {4, {join(join(join(pts({{0, 0}, {0, 6}, {1.6f, 6}}), arc(1.6f, 3.6f, 2.4f, 2.4f, -90, 0, 8)),
                                arc(1.6f, 2.4f, 2.4f, 2.4f, 0, 90, 8)),
                           pts({{0, 0}}))}};
        g['E'] = {3.6f, {pts({{3.6f, 0}, {0, 0}, {0, 6}, {3.6f, 6}}), pts({{0, 3}, {3, 3}})}};
        g['F'] = {3.6f, {pts({{3.6f, 0}, {0, 0}, {0, 6}}), pts({{0, 3}, {3, 3}})}};
        g['G'] = {4, {join(join(join(arc(2, 2, 2, 2, 30, 180, 10), pts({{0, 4}})), arc(2, 4, 2, 2, 180, 360, 10)),
                           pts({{4, 3.2f}, {2.4f, 3.2f}}))}};
        g['H'] = {4, {pts({{0, 0}, {0, 6}}), pts({{4, 0}, {4, 6}}), pts({{0, 3}, {4, 3}})}};
        g['I'] = {2, {pts({{1, 0}, {1, 6}}), pts({{0, 0}, {2, 0}}), pts({{0, 6}, {2, 6}})}};
        g['J'] = {3.6f, {join(pts({{3.6f, 0}, {3.6f, 4.2f}}), arc(1.8f, 4.2f, 1.8f, 1.8f, 0, -180, 10))}};
        g['K'] = {4, {pts({{0, 0}, {0, 6}}), pts({{4, 0}, {0.4f, 3.6f}}), pts({{1.5f, 2.6f}, {4, 6}})}};
        g['L'] = {3.5f, {pts({{0, 0}, {0, 6}, {3.5f, 6}})}};
        g['M'] = {5, {pts({{0, 6}, {0, 0}, {2.5f, 3.6f}, {5, 0}, {5, 6}})}};
        g['N'] = {4, {pts({{0, 6}, {0, 0}, {4, 6}, {4, 0}})}};
        // The upper arc ends at (0, 2.2) and the lower one starts at (0, 3.8), so joining them
        // draws the left side. The extra last point draws the right side and closes the loop.
        g['O'] = {4.4f, {join(join(arc(2.2f, 2.2f, 2.2f, 2.2f, 0, 180, 12), arc(2.2f, 3.8f, 2.2f, 2.2f, 180, 360, 12)),
                              pts({{4.4f, 2.2f}}))}};
        g['P'] = {4, {join(join(pts({{0, 6}, {0, 0}, {2.3f, 0}}), arc(2.3f, 1.65f, 1.7f, 1.65f, 90, -90)), pts({{0, 3.3f}}))}};
        g['Q'] = {4.4f, {join(join(arc(2.2f, 2.2f, 2.2f, 2.2f, 0, 180, 12), arc(2.2f, 3.8f, 2.2f, 2.2f, 180, 360, 12)),
                              pts({{4.4f, 2.2f}})),
                         pts({{2.8f, 4.4f}, {4.6f, 6.2f}})}};
        g['R'] = {4, {join(join(pts({{0, 6}, {0, 0}, {2.3f, 0}}), arc(2.3f, 1.65f, 1.7f, 1.65f, 90, -90)), pts({{0, 3.3f}})),
                      pts({{2, 3.3f}, {4, 6}})}};
        // The two arcs turn opposite ways and meet at (2, 3): 270 is the bottom of the upper one,
        // 90 the top of the lower one.
        g['S'] = {4, {join(arc(2, 1.5f, 2, 1.5f, 20, 270, 12), arc(2, 4.5f, 2, 1.5f, 90, -160, 12))}};
        g['T'] = {4, {pts({{0, 0}, {4, 0}}), pts({{2, 0}, {2, 6}})}};
        g['U'] = {4, {join(join(pts({{0, 0}, {0, 4}}), arc(2, 4, 2, 2, 180, 360, 12)), pts({{4, 0}}))}};
        g['V'] = {4.4f, {pts({{0, 0}, {2.2f, 6}, {4.4f, 0}})}};
        g['W'] = {5.6f, {pts({{0, 0}, {1.4f, 6}, {2.8f, 1.8f}, {4.2f, 6}, {5.6f, 0}})}};
        g['X'] = {4, {pts({{0, 0}, {4, 6}}), pts({{4, 0}, {0, 6}})}};
        g['Y'] = {4.4f, {pts({{0, 0}, {2.2f, 3.2f}, {4.4f, 0}}), pts({{2.2f, 3.2f}, {2.2f, 6}})}};
        g['Z'] = {4, {pts({{0, 0}, {4, 0}, {0, 6}, {4, 6}})}};
        // The dot is a stroke of a single point.
        g['!'] = {0.6f, {pts({{0.3f, 0}, {0.3f, 3.8f}}), pts({{0.3f, 6}})}};
        // No strokes, only an advance. This entry must stay, because glyph() falls back to it and
        // at() would throw without it.
        g[' '] = {2.2f, {}};
        g['0'] = {4, {join(join(arc(2, 2, 2, 2, 0, 180, 12), arc(2, 4, 2, 2, 180, 360, 12)), pts({{4, 2}}))}};
        g['1'] = {3, {pts({{0.4f, 1.2f}, {1.8f, 0}, {1.8f, 6}})}};
        g['2'] = {4, {join(arc(2, 1.9f, 1.9f, 1.9f, 160, -40, 12), pts({{0, 6}, {4, 6}}))}};
        g['3'] = {4, {arc(1.9f, 1.55f, 1.9f, 1.55f, 150, -90, 12), arc(1.9f, 4.4f, 2.1f, 1.6f, 90, -150, 12)}};
        g['4'] = {4, {pts({{3, 6}, {3, 0}, {0, 4.2f}, {4, 4.2f}})}};
        g['5'] = {4, {join(pts({{3.8f, 0}, {0.3f, 0}, {0.1f, 2.7f}}), arc(1.9f, 4.1f, 2.1f, 1.9f, 135, -150, 14))}};
        // The loop runs on from 180 to 540, a full turn from the left side back to it, so it
        // follows the stem without a jump.
        g['6'] = {4, {join(arc(2, 2, 2, 2, 60, 180, 8), arc(2, 4, 2, 2, 180, 540, 24))}};
        g['7'] = {4, {pts({{0, 0}, {4, 0}, {1.4f, 6}})}};
        g['8'] = {4, {arc(2, 1.5f, 1.7f, 1.5f, 0, 360, 20), arc(2, 4.4f, 2, 1.6f, 0, 360, 20)}};
        g['9'] = {4, {join(arc(2, 2, 2, 2, 0, 360, 24), arc(2, 4, 2, 2, 0, -120, 8))}};
        return g;
    }();
    return table;
}

// Characters not in the table, lower-case letters among them, become a blank as wide as a space.
const Glyph& glyph(char ch) {
    auto it = glyphs().find(ch);
    return it != glyphs().end() ? it->second : glyphs().at(' ');
}

}  // namespace

// With the default style "HI" is (4 * 1.5 + 2) + 1.5 + (2 * 1.5 + 2) = 14.5 pixels. Outline,
// shadow and slant are not counted, and empty text gives 0.
float text_width(const std::string& text, const LetterStyle& s) {
    float w = 0;
    for (size_t i = 0; i < text.size(); i++) {
        w += glyph(text[i]).width * s.unit + 2 * s.weight;
        if (i + 1 < text.size()) w += s.spacing;
    }
    return w;
}

std::vector<float> letter_positions(const std::string& text, const LetterStyle& s, float cx) {
    std::vector<float> out;
    float x = cx - text_width(text, s) / 2;
    for (char ch : text) {
        out.push_back(x);
        // This step must match the pen's advance in text_shape(), or per-letter colours drift off
        // their letters.
        x += glyph(ch).width * s.unit + 2 * s.weight + s.spacing;
    }
    return out;
}

Sdf text_shape(const std::string& text, const LetterStyle& s, float x, float y) {
    std::vector<Points> all;
    // Inset by the weight so that the ink, not the centre line, starts at x.
    float pen = x + s.weight;
    float top = y + s.weight, bottom = top + 6 * s.unit;
    for (char ch : text) {
        const Glyph& g = glyph(ch);
        for (const Points& stroke_pts : g.strokes) {
            Points p;
            for (auto [gx, gy] : stroke_pts) {
                float py = top + gy * s.unit;
                // The slant pivots on the baseline: points there stay put and higher ones move
                // further sideways.
                p.push_back({pen + gx * s.unit + (bottom - py) * s.slant, py});
            }
            all.push_back(p);
        }
        pen += g.width * s.unit + 2 * s.weight + s.spacing;
    }
    struct Bounded {
        Sdf shape;
        float x0, x1, y0, y1;
    };
    std::vector<Bounded> strokes;
    for (const Points& p : all) {
        // The box starts inside out, so the first point sets all four sides.
        Bounded b{stroke(p, s.weight), 1e9f, -1e9f, 1e9f, -1e9f};
        for (auto [qx, qy] : p) b.x0 = std::min(b.x0, qx), b.x1 = std::max(b.x1, qx), b.y0 = std::min(b.y0, qy), b.y1 = std::max(b.y1, qy);
        strokes.push_back(b);
    }
    float radius = s.weight;
    // The strokes are captured by value because the returned function outlives this call.
    return [strokes, radius](float px, float py) {
        float d = 1e9f;
        for (const Bounded& b : strokes) {
            // Cheap reject by the stroke's bounding box.
            float bx = std::max({b.x0 - px, px - b.x1, 0.0f}), by = std::max({b.y0 - py, py - b.y1, 0.0f});
            // A stroke is never nearer than its box distance less the radius, so skipping cannot
            // change the minimum. With radius 1, bx 6, by 2 and d 4, 6 - 1 = 5 cannot improve on
            // 4.
            if (std::max(bx, by) - radius > d) continue;
            d = std::min(d, b.shape(px, py));
        }
        return d;
    };
}

void draw_text(Canvas& c, const std::string& text, const LetterStyle& s, float cx, float cy,
               const Shader& fill_shader) {
    float w = text_width(text, s);
    float h = 6 * s.unit + 2 * s.weight;
    Sdf shape = text_shape(text, s, cx - w / 2, cy - h / 2);
    int pad = static_cast<int>(s.outline + s.shadow + 3);
    Box box{static_cast<int>(cx - w / 2) - pad - static_cast<int>(h * s.slant), static_cast<int>(cy - h / 2) - pad,
            static_cast<int>(cx + w / 2) + pad + 1, static_cast<int>(cy + h / 2) + pad + 1};
    // Painted back to front. The shadow is cast by the outlined silhouette, so it is grown before
    // it is shifted.
    if (s.shadow > 0) fill(c, shift(grow(shape, s.outline), s.shadow * 0.6f, s.shadow), s.shadow_colour, 0.8f, 1, box);
    // This fills the whole grown silhouette; the letters painted over it leave only the rim
    // showing.
    if (s.outline > 0) fill(c, grow(shape, s.outline), s.outline_colour, 1, 1, box);
    fill(c, shape, fill_shader, 1, 1, box);
}

}  // namespace art
