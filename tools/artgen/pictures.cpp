// pictures.cpp: the game's pictures. One style throughout: plump rounded
// shapes, a dark plum outline, light from the upper left, soft greens behind.
#include "pictures.h"

#include <string>

#include "lettering.h"

namespace art {

const Colour OUTLINE = rgb(40, 24, 48);

namespace {

const Colour WHITE = rgb(255, 255, 255);
const Colour CREAM = rgb(252, 248, 228);
const Colour PUPIL = rgb(24, 16, 30);
const Colour BUTTON_GREEN = rgb(64, 176, 72);
const Colour BUTTON_GREEN_LIGHT = rgb(150, 228, 120);
const Colour BUTTON_GREEN_DARK = rgb(28, 112, 48);
const Colour GOLD = rgb(255, 206, 54);
const Colour GOLD_DARK = rgb(214, 140, 20);

// Vertical three-stop gradient between light (top), base and dark (bottom).
Shader shade(const Hue& h, float top, float bottom, float mid = 0.45f) {
    return [=](float, float y) {
        float t = clamp01((y - top) / (bottom - top));
        if (t < mid) return mix(h.light, h.base, t / mid);
        return mix(h.base, h.dark, (t - mid) / (1 - mid));
    };
}

// ---------------------------------------------------------------------------
// Creatures: a round virus with knobs, big eyes and a smile
// ---------------------------------------------------------------------------
enum class Eyes { OPEN, CLOSED };

Sdf mark_shape(int colour, float cx, float cy, float s);

// mark: -1 for the smile, else the colour whose mark takes the smile's place.
void draw_creature(Canvas& c, float cx, float cy, float size, const Hue& h, Eyes eyes, int oy = 0, int mark = -1) {
    // size is the body radius; everything else follows from it.
    float r = size;
    float line = std::max(1.0f, r * 0.1f);
    cy += oy;
    Box box{static_cast<int>(cx - r * 1.6f) - 2, oy + static_cast<int>(cy - oy - r * 1.6f) - 2,
            static_cast<int>(cx + r * 1.6f) + 3, static_cast<int>(cy + r * 1.6f) + 3};
    (void)box;
    const int knobs = 8;
    float knob_r = r * 0.25f, knob_d = r * (r < 10 ? 1.12f : 1.18f);
    Hue knob_hue{h.light, h.base, h.dark};
    for (int k = 0; k < knobs; k++) {
        float a = (180.0f / knobs + 360.0f / knobs * k) * 3.14159265f / 180.0f;
        float kx = cx + std::cos(a) * knob_d, ky = cy - std::sin(a) * knob_d * 0.96f;
        Sdf stalk = capsule(cx, cy, kx, ky, r * 0.11f);
        fill(c, grow(stalk, line), OUTLINE);
        fill(c, stalk, h.dark);
        Sdf knob = circle(kx, ky, knob_r);
        fill(c, grow(knob, line), OUTLINE);
        fill(c, knob, shade(knob_hue, ky - knob_r, ky + knob_r, 0.5f));
        fill(c, circle(kx - knob_r * 0.3f, ky - knob_r * 0.35f, knob_r * 0.35f), WHITE, 0.6f);
    }
    Sdf body = ellipse(cx, cy, r * 1.03f, r * 0.97f);
    fill(c, grow(body, line * 1.2f), OUTLINE);
    fill(c, body, shade(h, cy - r, cy + r, 0.5f));
    // Rim light low on the right, a soft gloss at the upper left.
    fill(c, subtract(body, ellipse(cx - r * 0.12f, cy - r * 0.12f, r * 0.98f, r * 0.94f)), h.dark, 0.5f, 1.5f);
    fill(c, ellipse(cx - r * 0.45f, cy - r * 0.55f, r * 0.32f, r * 0.2f), WHITE, 0.55f, std::max(1.0f, r * 0.12f));
    // Cheeks.
    fill(c, ellipse(cx - r * 0.62f, cy + r * 0.28f, r * 0.2f, r * 0.13f), rgb(255, 110, 150), 0.45f, 1.2f);
    fill(c, ellipse(cx + r * 0.62f, cy + r * 0.28f, r * 0.2f, r * 0.13f), rgb(255, 110, 150), 0.45f, 1.2f);
    // Small creatures get larger eyes so the face still reads.
    bool small = r < 10;
    float ex = r * (small ? 0.40f : 0.37f), ey = cy - r * 0.12f;
    float erx = r * (small ? 0.30f : 0.28f), ery = r * (small ? 0.36f : 0.34f);
    for (int side = -1; side <= 1; side += 2) {
        float x = cx + side * ex;
        if (eyes == Eyes::OPEN) {
            Sdf eye = ellipse(x, ey, erx, ery);
            fill(c, grow(eye, small ? 0.45f : line * 0.8f), OUTLINE);
            fill(c, eye, WHITE);
            float px = x + side * -erx * 0.12f, py = ey + ery * 0.18f;
            fill(c, ellipse(px, py, erx * (small ? 0.42f : 0.6f), ery * (small ? 0.42f : 0.6f)), PUPIL);
            if (!small) fill(c, circle(px - erx * 0.25f, py - ery * 0.28f, std::max(0.7f, erx * 0.24f)), WHITE);
        } else {
            // Closed: a happy downward curve.
            fill(c, stroke(arc(x, ey - ery * 0.1f, erx * 0.95f, ery * 0.55f, 200, 340, 10), line * 0.75f), OUTLINE);
        }
    }
    if (mark >= 0) {
        // The colour's mark below the eyes, white on a dark rim like the eyes.
        Sdf shape = mark_shape(mark, cx, cy + r * 0.5f, r * 0.3f);
        fill(c, grow(shape, line * 0.9f), OUTLINE);
        fill(c, shape, WHITE);
        return;
    }
    // Smile.
    fill(c, stroke(arc(cx, cy + r * 0.28f, r * 0.24f, r * 0.2f, 200, 340, 12), line * 0.7f), OUTLINE);
}

// ---------------------------------------------------------------------------
// Marks: one shape per colour, so colours can be told apart without colour
// vision. The shapes are picked far apart where colours are close to an eye
// without full colour vision: orange, red and green are a triangle, a square
// and a cross. s is the half size of the shape's box.
// ---------------------------------------------------------------------------
Sdf mark_shape(int colour, float cx, float cy, float s) {
    switch (colour) {
        case 0: return circle(cx, cy, s * 0.98f);                                          // disc
        case 1: return polygon({{cx, cy - s * 1.05f}, {cx + s * 1.1f, cy + s * 0.9f}, {cx - s * 1.1f, cy + s * 0.9f}});  // triangle
        case 2: return round_box(cx, cy, s * 0.86f, s * 0.86f, s * 0.12f);               // square
        case 3:                                                                            // heart
            return unite(unite(circle(cx - s * 0.48f, cy - s * 0.38f, s * 0.56f), circle(cx + s * 0.48f, cy - s * 0.38f, s * 0.56f)),
                         polygon({{cx - s * 1.02f, cy - s * 0.22f}, {cx + s * 1.02f, cy - s * 0.22f}, {cx, cy + s * 1.05f}}));
        case 4: return polygon({{cx, cy - s * 1.12f}, {cx + s * 0.95f, cy}, {cx, cy + s * 1.12f}, {cx - s * 0.95f, cy}});  // diamond
        case 5: return unite(round_box(cx, cy, s * 1.05f, s * 0.36f, 0), round_box(cx, cy, s * 0.36f, s * 1.05f, 0));  // plus
        default:                                                                           // cross
            return unite(capsule(cx - s * 0.75f, cy - s * 0.75f, cx + s * 0.75f, cy + s * 0.75f, s * 0.3f),
                         capsule(cx - s * 0.75f, cy + s * 0.75f, cx + s * 0.75f, cy - s * 0.75f, s * 0.3f));
    }
}

// ---------------------------------------------------------------------------
// Cells: six-sided tiles on the board lattice (10 across, 10 down, odd columns
// half a cell lower), so neighbouring outlines fall on the same pixels.
// ---------------------------------------------------------------------------
constexpr float CELL_CX = 7.5f, CELL_CY = 5.5f;

Sdf hexagon(float cx, float cy, float inset) {
    // Lattice edges: points at +-6.67, flat top and bottom at +-5.
    float p = 20.0f / 3.0f, t = 10.0f / 3.0f, h = 5.0f;
    Sdf hex = polygon({{cx - p, cy}, {cx - t, cy - h}, {cx + t, cy - h}, {cx + p, cy}, {cx + t, cy + h}, {cx - t, cy + h}});
    return grow(hex, -inset);
}

void draw_cell(Canvas& c, int oy, const Hue& h, bool awake) {
    float cx = CELL_CX, cy = CELL_CY + oy;
    Box box{0, oy, 16, oy + 11};
    fill(c, hexagon(cx, cy, -0.5f), OUTLINE, 1, 1, box);
    Sdf inner = hexagon(cx, cy, 0.5f);
    fill(c, inner, shade(h, cy - 4.5f, cy + 4.5f, 0.45f), 1, 1, box);
    // Glossy spot at the upper left.
    fill(c, ellipse(cx - 3.2f, cy - 2.6f, 1.6f, 0.9f), WHITE, awake ? 0.85f : 0.6f, 1, box);
    float ey = cy + 0.5f;  // eye rows 4..7 of the frame
    if (awake) {
        // A soft dark rim keeps the whites apart from light bodies (yellow, pink).
        Colour rim = mix(h.dark, OUTLINE, 0.15f);
        for (float ex : {5.0f, 10.0f}) fill(c, round_box(ex, ey, 2.8f, 2.6f, 1.6f), rim, 0.7f, 1, box);
        for (float ex : {5.0f, 10.0f}) fill(c, round_box(ex, ey, 2.0f, 2.0f, 0.9f), WHITE, 1, 1, box);
    } else {
        for (float ex : {5.0f, 10.0f}) {
            fill(c, stroke(arc(ex, ey - 0.3f, 1.6f, 1.1f, 200, 340, 8), 0.5f), mix(h.dark, OUTLINE, 0.45f), 1, 1, box);
        }
    }
}

// A cell with its colour's mark in place of the face: dark on a sleeping
// cell, white on a dark rim on an awake one (the eyes' colours).
void draw_marked_cell(Canvas& c, int oy, int colour, bool awake) {
    const Hue& h = hue(colour);
    float cx = CELL_CX, cy = CELL_CY + oy;
    Box box{0, oy, 16, oy + 11};
    fill(c, hexagon(cx, cy, -0.5f), OUTLINE, 1, 1, box);
    fill(c, hexagon(cx, cy, 0.5f), shade(h, cy - 4.5f, cy + 4.5f, 0.45f), 1, 1, box);
    fill(c, ellipse(cx - 4.4f, cy - 3.0f, 1.2f, 0.7f), WHITE, awake ? 0.85f : 0.6f, 1, box);
    if (awake) {
        Sdf shape = mark_shape(colour, cx, cy, 2.45f);
        fill(c, grow(shape, 0.95f), OUTLINE, 1, 1, box);
        fill(c, shape, WHITE, 1, 1, box);
    } else {
        fill(c, mark_shape(colour, cx, cy, 3.1f), mix(h.dark, OUTLINE, 0.65f), 1, 1, box);
    }
}

// ---------------------------------------------------------------------------
// Green buttons and panels
// ---------------------------------------------------------------------------
const Hue GREEN_HUE{BUTTON_GREEN_LIGHT, BUTTON_GREEN, BUTTON_GREEN_DARK};
const Hue GOLD_HUE{rgb(255, 240, 150), GOLD, GOLD_DARK};

void draw_pill(Canvas& c, float x0, float y0, float x1, float y1) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    Sdf outer = round_box(cx, cy, hw, hh, hh);
    fill(c, outer, OUTLINE);
    Sdf body = grow(outer, -1.5f);
    fill(c, body, shade(GREEN_HUE, y0 + 1, y1 - 1, 0.5f));
    // Glossy band across the upper half.
    Sdf gloss = round_box(cx, y0 + hh * 0.55f, hw - hh * 0.5f, hh * 0.32f, hh * 0.32f);
    fill(c, gloss, WHITE, 0.3f, 1.5f);
}

LetterStyle label_style(float unit) {
    LetterStyle s;
    s.unit = unit;
    s.weight = 1.0f;
    s.spacing = 1.3f;
    s.outline = 1.0f;
    return s;
}

Shader flat(Colour c) {
    return [c](float, float) { return c; };
}

void draw_icon_disc(Canvas& c, float cx, float cy, float r) {
    Sdf disc = circle(cx, cy, r);
    fill(c, grow(disc, 1.4f), OUTLINE);
    fill(c, disc, shade(GOLD_HUE, cy - r, cy + r, 0.5f));
    fill(c, ellipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.4f, r * 0.22f), WHITE, 0.6f, 1.2f);
}

// ---------------------------------------------------------------------------
// Backgrounds
// ---------------------------------------------------------------------------
const Colour DEEP_GREEN = rgb(14, 62, 34);
const Colour STREAK_GREEN = rgb(34, 104, 52);
const Colour PANEL_LIGHT = rgb(214, 242, 186);
const Colour PANEL_SHADE = rgb(186, 226, 160);
const Colour PANEL_RIM = rgb(40, 124, 58);

// The wavy outline of the board's light panel, in screen coordinates.
Sdf board_panel() {
    return [](float x, float y) {
        float left = 3.5f + 1.3f * std::sin(y * 0.21f);
        float right = 236.5f - 1.3f * std::sin(y * 0.21f + 1.7f);
        float top = 3.0f + 1.2f * std::sin(x * 0.19f + 0.6f);
        float bottom = 155.5f + 1.4f * std::sin(x * 0.17f + 0.3f);
        float d = std::max({left - x, x - right, top - y, y - bottom});
        // Round the corners a little.
        float cr = 6;
        float qx = std::max({left + cr - x, x - (right - cr), 0.0f});
        float qy = std::max({top + cr - y, y - (bottom - cr), 0.0f});
        if (qx > 0 && qy > 0) return std::hypot(qx, qy) - cr;
        return d;
    };
}

void draw_streaks(Canvas& c, float y_offset) {
    fill(c, [](float, float) { return -1.0f; }, [y_offset](float x, float y) {
        float sy = y + y_offset;
        float v = std::sin((x * 0.55f + sy) * 0.16f) * 0.5f + 0.5f;
        float n = value_noise(x + sy * 0.6f, sy - x * 0.6f, 14, 7);
        float t = smoothstep(0.55f, 0.95f, v * 0.7f + n * 0.45f);
        return mix(DEEP_GREEN, STREAK_GREEN, t);
    });
}

void draw_panel(Canvas& c, float y_offset) {
    Sdf panel = shift(board_panel(), 0, -y_offset);
    fill(c, grow(panel, 1.5f), PANEL_RIM);
    fill(c, panel, [y_offset](float x, float y) {
        float sy = y + y_offset;
        float n = value_noise(x, sy, 22, 3) * 0.6f + value_noise(x, sy, 9, 4) * 0.4f;
        return mix(PANEL_LIGHT, PANEL_SHADE, clamp01(n * 0.8f + sy / 400.0f));
    });
    // A faint honeycomb of the board's own lattice, so the empty panel still
    // reads as the board's bed.
    paint(c, intersect(panel, [y_offset](float x, float y) {
        float sy = y + y_offset;
        float best = 1e9f;
        int col = static_cast<int>(std::floor((x - 7.0f) / 10.0f));
        for (int cc = col - 1; cc <= col + 1; cc++) {
            float cx = 7.0f + 10.0f * cc + 5.0f;
            float cy0 = (cc & 1) ? 5.5f + 5.0f : 5.5f;
            float cy = cy0 + 10.0f * std::round((sy - cy0) / 10.0f);
            for (float oy : {-10.0f, 0.0f, 10.0f}) {
                float dx = std::fabs(x - cx), dy = std::fabs(sy - (cy + oy));
                // Distance to the hexagon's edge (points at 6.67, flat sides at 5).
                float edge = std::max(dy - 5.0f, (dx * 0.75f + dy * 0.5f) - 5.0f);
                best = std::min(best, std::fabs(edge));
            }
        }
        return best - 0.35f;
    }), PANEL_SHADE, 0.55f);
    // Inner shadow along the rim gives the panel a slight recess.
    fill(c, subtract(panel, shift(grow(panel, -2.5f), 0.8f, 1.2f)), PANEL_SHADE, 0.8f, 2.0f);
}

void draw_bubbles(Canvas& c, int seed, int count, float y_min, float y_max, float max_alpha) {
    for (int i = 0; i < count; i++) {
        float x = hash_noise(i, 1, seed) * 260 - 10;
        float y = y_min + hash_noise(i, 2, seed) * (y_max - y_min);
        float r = 4 + hash_noise(i, 3, seed) * 16;
        float a = max_alpha * (0.35f + 0.65f * hash_noise(i, 4, seed));
        float blur = 2 + r * 0.5f;
        Colour col = mix(rgb(80, 170, 90), rgb(170, 230, 150), hash_noise(i, 5, seed));
        fill(c, circle(x, y, r), col, a, blur);
        // A soft crescent of light on each bubble.
        fill(c, subtract(circle(x, y, r), circle(x + r * 0.25f, y + r * 0.25f, r * 0.9f)), rgb(220, 255, 210),
             a * 0.8f, blur * 0.6f);
    }
}

// The blurred green backdrop of the end screens.
void draw_result_backdrop(Canvas& c) {
    fill(c, [](float, float) { return -1.0f; }, [](float x, float y) {
        float t = clamp01(y / 160.0f);
        float glow = std::exp(-((x - 120) * (x - 120) / 9000.0f + (y - 74) * (y - 74) / 4000.0f));
        return mix(mix(rgb(36, 120, 58), rgb(16, 70, 38), t), rgb(90, 190, 100), glow * 0.6f);
    });
    draw_bubbles(c, 11, 26, -10, 170, 0.45f);
    // The lower rows turn into the dark streaks the bottom half of the screen
    // starts with (the field the game's top background shows, continued), so
    // the picture meets the background under it without a seam.
    constexpr int BLEND_TOP = 116;
    Canvas streaks(c.width, c.height);
    draw_streaks(streaks, 0);
    for (int y = BLEND_TOP; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            c.over(x, y, streaks.get(x, y), smoothstep(BLEND_TOP, static_cast<float>(c.height), y + 0.5f));
}

}  // namespace

const Hue& hue(int colour) {
    static const Hue table[COLOURS] = {
        {rgb(255, 246, 160), rgb(255, 220, 48), rgb(222, 160, 16)},   // yellow
        {rgb(255, 192, 110), rgb(255, 134, 26), rgb(206, 84, 10)},    // orange
        {rgb(255, 120, 112), rgb(232, 46, 50), rgb(162, 18, 32)},    // red
        {rgb(255, 214, 236), rgb(252, 154, 206), rgb(214, 96, 164)},  // pink
        {rgb(156, 100, 212), rgb(94, 40, 152), rgb(56, 18, 100)},     // purple
        {rgb(130, 196, 255), rgb(44, 124, 236), rgb(20, 70, 170)},    // blue
        {rgb(160, 236, 130), rgb(70, 192, 64), rgb(30, 128, 40)},     // green
    };
    return table[colour];
}

const PupilPos PUPIL_PATH[9] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 2}};

Canvas draw_button(int colour) {
    Canvas c(50, 150);
    draw_creature(c, 25, 25, 14.5f, hue(colour), Eyes::OPEN, 0);
    draw_creature(c, 25, 25, 14.5f, hue(colour), Eyes::OPEN, 50);
    draw_creature(c, 25, 25, 14.5f, hue(colour), Eyes::CLOSED, 100);
    return c;
}

Canvas draw_button_marked(int colour) {
    Canvas c(50, 150);
    draw_creature(c, 25, 25, 14.5f, hue(colour), Eyes::OPEN, 0, colour);
    draw_creature(c, 25, 25, 14.5f, hue(colour), Eyes::OPEN, 50, colour);
    draw_creature(c, 25, 25, 14.5f, hue(colour), Eyes::CLOSED, 100, colour);
    return c;
}

Canvas draw_cells_marked() {
    Canvas c(16, 165);
    for (int k = 0; k < COLOURS; k++) {
        draw_marked_cell(c, 11 * (1 + k), k, false);
        draw_marked_cell(c, 11 * (8 + k), k, true);
    }
    return c;
}

Canvas draw_marks_switch() {
    // Two 16 x 16 frames on the gold disc of the round buttons: a triangle
    // and a disc, faint (marks hidden) or dark and crisp (marks shown).
    Canvas c(16, 32);
    for (int f = 0; f < 2; f++) {
        const float cx = 8, cy = 8 + 16.0f * f;
        fill(c, circle(cx, cy, 7.6f), OUTLINE);
        fill(c, circle(cx, cy, 6.5f), shade(GOLD_HUE, cy - 6.5f, cy + 6.5f, 0.5f));
        fill(c, ellipse(cx - 2.3f, cy - 3.4f, 2.6f, 1.3f), WHITE, 0.55f, 1.2f);
        const float ink = f == 0 ? 0.35f : 1.0f;
        fill(c, mark_shape(1, cx - 2.5f, cy + 0.6f, 2.1f), OUTLINE, ink);
        fill(c, mark_shape(0, cx + 2.9f, cy + 0.9f, 1.7f), OUTLINE, ink);
    }
    return c;
}

Canvas draw_cursor() {
    // Two 56 x 56 frames: four gold corner brackets with the dark outline
    // around a colour button, the second drawn two pixels tighter so the
    // cursor breathes between them.
    Canvas c(56, 112);
    for (int f = 0; f < 2; f++) {
        const float cx = 28, cy = 28 + 56.0f * f, half = f == 0 ? 25.0f : 23.0f;
        Sdf ring = subtract(round_box(cx, cy, half, half, 9), round_box(cx, cy, half - 4.5f, half - 4.5f, 6));
        Sdf gaps = unite(round_box(cx, cy, half * 0.42f, half + 2, 0), round_box(cx, cy, half + 2, half * 0.42f, 0));
        Sdf corners = subtract(ring, gaps);
        fill(c, grow(corners, 1.3f), OUTLINE);
        fill(c, corners, shade(GOLD_HUE, cy - half, cy + half, 0.5f));
    }
    return c;
}

namespace {

// An icon at size x size: a button creature of colour `colour`, eyes open, on
// a rounded square shaded from `tile`. Every size is drawn from the same
// geometry in units of the size, so each one is sharp at its own scale.
Canvas draw_icon_tile(int size, int colour, const Hue& tile_hue) {
    Canvas c(size, size);
    float s = static_cast<float>(size);
    float half = s / 2, inset = std::max(1.0f, s / 32);
    Sdf tile = round_box(half, half, half - inset, half - inset, s * 0.19f);
    fill(c, grow(tile, std::max(0.5f, s / 64)), OUTLINE);
    fill(c, tile, shade(tile_hue, inset, s - inset, 0.5f));
    // A faint gloss over the upper half of the tile.
    fill(c, round_box(half, s * 0.3f, half - inset * 3, s * 0.16f, s * 0.14f), WHITE, 0.08f, std::max(1.0f, s / 32));
    draw_creature(c, half, half + s * 0.01f, s * 0.27f, hue(colour), Eyes::OPEN, 0);
    return c;
}

}  // namespace

// The game's: a pink creature on the board's night blue.
Canvas draw_icon(int size) {
    return draw_icon_tile(size, 3, Hue{rgb(48, 72, 136), rgb(24, 40, 88), rgb(14, 22, 56)});
}

// The engine tour's: a yellow creature on the backgrounds' deep green.
Canvas draw_tour_icon(int size) {
    return draw_icon_tile(size, 0, Hue{rgb(44, 128, 70), rgb(20, 84, 44), rgb(10, 50, 26)});
}

Canvas draw_creatures() {
    Canvas c(24, 168);
    for (int k = 0; k < COLOURS; k++) draw_creature(c, 12, 12, 7.6f, hue(k), Eyes::OPEN, 24 * k);
    return c;
}

Canvas draw_cells() {
    Canvas c(16, 165);
    for (int k = 0; k < COLOURS; k++) {
        draw_cell(c, 11 * (1 + k), hue(k), false);
        draw_cell(c, 11 * (8 + k), hue(k), true);
    }
    return c;
}

Canvas draw_pupils() {
    Canvas c(9, 36);
    for (int f = 0; f < 9; f++) {
        int oy = 4 * f;
        for (int eye = 0; eye < 2; eye++) {
            int x0 = eye * 5 + PUPIL_PATH[f].dx, y0 = oy + PUPIL_PATH[f].dy;
            for (int y = y0; y < y0 + 2; y++)
                for (int x = x0; x < x0 + 2; x++) c.over(x, y, PUPIL, 1);
        }
    }
    return c;
}

Canvas draw_digits() {
    // The digits always sit on the panel's cream window, so their edges are
    // blended towards it and only the faintest fringe is left transparent.
    Canvas ink(10, 160);
    LetterStyle s;
    s.unit = 1.75f;
    s.weight = 1.35f;
    s.outline = 0;
    for (int d = 0; d < 10; d++) {
        std::string t(1, static_cast<char>('0' + d));
        draw_text(ink, t, s, 5.0f, 16 * d + 8.0f, flat(WHITE));
    }
    Canvas c(10, 160);
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 10; x++) {
            float k = ink.coverage(x, y);
            if (k >= 0.25f) c.over(x, y, mix(CREAM, OUTLINE, std::min(1.0f, k * 1.15f)), 1);
        }
    return c;
}

Canvas draw_moves_left() {
    Canvas c(118, 32);
    draw_pill(c, 0.5f, 5, 104, 28);
    // The round window for the two digits.
    float wx = 101.5f, wy = 17.0f;
    fill(c, circle(wx, wy, 15.3f), OUTLINE);
    fill(c, circle(wx, wy, 13.9f), shade(GOLD_HUE, wy - 14, wy + 14, 0.5f));
    fill(c, circle(wx, wy, 12.6f), OUTLINE);
    fill(c, circle(wx, wy, 11.9f), CREAM);
    fill(c, subtract(circle(wx, wy, 11.9f), circle(wx + 0.8f, wy + 1.4f, 11.6f)), rgb(200, 190, 160), 0.8f, 1.5f);
    LetterStyle s = label_style(1.25f);
    s.weight = 0.95f;
    s.spacing = 1.1f;
    draw_text(c, "MOVES LEFT", s, 44, 16.5f, flat(WHITE));
    return c;
}

Canvas draw_play_again() {
    Canvas c(116, 27);
    draw_pill(c, 1, 1, 115, 26);
    draw_icon_disc(c, 13.5f, 13.5f, 9.2f);
    // Circular "again" arrow: a clockwise arc with its head at the end.
    {
        const float cx = 13.5f, cy = 13.5f, r = 4.8f, from = 80, to = -200;
        fill(c, stroke(arc(cx, cy, r, r, from, to - 10, 20), 1.35f), OUTLINE);
        float a = to * 3.14159265f / 180.0f;
        float ex = cx + r * std::cos(a), ey = cy - r * std::sin(a);
        float dx = std::sin(a), dy = std::cos(a);            // direction of travel
        float nx = std::cos(a), ny = -std::sin(a);           // outwards
        fill(c, polygon({{ex + dx * 3.2f, ey + dy * 3.2f}, {ex + nx * 3.0f - dx * 0.4f, ey + ny * 3.0f - dy * 0.4f},
                         {ex - nx * 3.0f - dx * 0.4f, ey - ny * 3.0f - dy * 0.4f}}),
             OUTLINE);
    }
    draw_text(c, "PLAY AGAIN", label_style(1.35f), 70, 13.5f, flat(WHITE));
    return c;
}

Canvas draw_continue() {
    Canvas c(112, 27);
    draw_pill(c, 1, 1, 111, 26);
    draw_icon_disc(c, 13.5f, 13.5f, 9.2f);
    fill(c, grow(polygon({{10.8f, 8.6f}, {18.2f, 13.5f}, {10.8f, 18.4f}}), 0.9f), OUTLINE);
    LetterStyle s = label_style(1.5f);
    draw_text(c, "CONTINUE", s, 67, 13.5f, flat(WHITE));
    return c;
}

Canvas draw_music_switch() {
    // Two 16 x 16 frames on the gold disc of the round buttons: two beamed
    // notes, dark (music on) or faint under a red stroke (music off).
    Canvas c(16, 32);
    const Colour cross = rgb(214, 36, 44);
    for (int f = 0; f < 2; f++) {
        const float cx = 8, cy = 8 + 16.0f * f;
        fill(c, circle(cx, cy, 7.6f), OUTLINE);
        fill(c, circle(cx, cy, 6.5f), shade(GOLD_HUE, cy - 6.5f, cy + 6.5f, 0.5f));
        fill(c, ellipse(cx - 2.3f, cy - 3.4f, 2.6f, 1.3f), WHITE, 0.55f, 1.2f);
        const float ink = f == 0 ? 1.0f : 0.35f;
        fill(c, ellipse(cx - 2.6f, cy + 2.6f, 1.7f, 1.25f), OUTLINE, ink);
        fill(c, ellipse(cx + 2.4f, cy + 1.8f, 1.7f, 1.25f), OUTLINE, ink);
        fill(c, stroke({{cx - 1.1f, cy + 2.4f}, {cx - 1.1f, cy - 3.2f}}, 0.45f), OUTLINE, ink);
        fill(c, stroke({{cx + 3.9f, cy + 1.6f}, {cx + 3.9f, cy - 4.0f}}, 0.45f), OUTLINE, ink);
        fill(c, stroke({{cx - 1.1f, cy - 3.2f}, {cx + 3.9f, cy - 4.0f}}, 0.8f), OUTLINE, ink);
        if (f == 1) fill(c, stroke({{cx - 4.6f, cy + 4.6f}, {cx + 4.6f, cy - 4.6f}}, 0.85f), cross);
    }
    return c;
}

Canvas draw_speaker() {
    // Two 18 x 18 frames: a dark speaker on the gold disc of the round
    // buttons, with two green sound waves (sound on), or crossed out in red
    // (muted).
    Canvas c(18, 36);
    const Colour wave = BUTTON_GREEN_DARK, cross = rgb(214, 36, 44);
    for (int f = 0; f < 2; f++) {
        const float cx = 9, cy = 9 + 18.0f * f;
        fill(c, circle(cx, cy, 8.6f), OUTLINE);
        fill(c, circle(cx, cy, 7.5f), shade(GOLD_HUE, cy - 7.5f, cy + 7.5f, 0.5f));
        fill(c, ellipse(cx - 2.6f, cy - 3.9f, 3.0f, 1.5f), WHITE, 0.55f, 1.2f);
        // The box and the cone, a little left of the centre.
        fill(c, polygon({{cx - 5.6f, cy - 1.9f}, {cx - 3.4f, cy - 1.9f}, {cx - 0.4f, cy - 4.8f}, {cx - 0.4f, cy + 4.8f},
                         {cx - 3.4f, cy + 1.9f}, {cx - 5.6f, cy + 1.9f}}),
             OUTLINE);
        if (f == 0) {
            fill(c, stroke(arc(cx - 0.4f, cy, 2.6f, 2.6f, -55, 55, 8), 0.6f), wave);
            fill(c, stroke(arc(cx - 0.4f, cy, 5.0f, 5.0f, -50, 50, 10), 0.6f), wave);
        } else {
            fill(c, stroke({{cx + 1.4f, cy - 2.8f}, {cx + 6.0f, cy + 2.8f}}, 0.85f), cross);
            fill(c, stroke({{cx + 1.4f, cy + 2.8f}, {cx + 6.0f, cy - 2.8f}}, 0.85f), cross);
        }
    }
    return c;
}

namespace {
LetterStyle title_style(float unit, float weight) {
    LetterStyle s;
    s.unit = unit;
    s.weight = weight;
    s.spacing = weight * 0.9f;
    s.outline = std::max(1.5f, weight * 0.75f);
    s.shadow = weight * 0.9f;
    s.shadow_colour = rgb(8, 36, 20);
    return s;
}
}  // namespace

namespace {
// A four-pointed twinkle with a soft glow.
void draw_sparkle(Canvas& c, float x, float y, float size) {
    fill(c, circle(x, y, size * 0.5f), rgb(255, 250, 200), 0.35f, size * 0.8f);
    Sdf star = unite(polygon({{x - size, y}, {x, y - size * 0.22f}, {x + size, y}, {x, y + size * 0.22f}}),
                     polygon({{x, y - size}, {x + size * 0.22f, y}, {x, y + size}, {x - size * 0.22f, y}}));
    fill(c, star, rgb(255, 252, 220));
}
}  // namespace

Canvas draw_won() {
    Canvas c(240, 160);
    draw_result_backdrop(c);
    const float sparkles[][3] = {{22, 30, 6}, {212, 24, 7}, {34, 84, 4}, {204, 80, 5}, {120, 16, 4.5f},
                                 {70, 122, 4}, {176, 124, 5}, {12, 132, 3.5f}, {228, 140, 3.5f}};
    for (const auto& s : sparkles) draw_sparkle(c, s[0], s[1], s[2]);
    LetterStyle big = title_style(4.2f, 3.2f);
    draw_text(c, "YOU WON!", big, 120, 58, [](float, float y) {
        return mix(rgb(255, 248, 150), rgb(255, 150, 30), clamp01((y - 38) / 36.0f));
    });
    LetterStyle small = label_style(1.25f);
    small.spacing = 1.15f;
    small.weight = 0.95f;
    small.shadow = 1.2f;
    draw_text(c, "PLAY ON WITH EVEN LESS MOVES", small, 120, 96, flat(WHITE));
    return c;
}

Canvas draw_game_over() {
    Canvas c(240, 160);
    draw_result_backdrop(c);
    LetterStyle big = title_style(4.2f, 3.2f);
    auto red_from = [](float top) {
        return [top](float, float y) { return mix(rgb(255, 176, 168), rgb(214, 26, 48), clamp01((y - top) / 30.0f)); };
    };
    float h = 6 * big.unit + 2 * big.weight;
    draw_text(c, "GAME", big, 120, 50, red_from(50 - h / 2));
    draw_text(c, "OVER", big, 120, 92, red_from(92 - h / 2));
    return c;
}

Canvas draw_top_background() {
    Canvas c(240, 160);
    draw_streaks(c, 0);
    draw_panel(c, 0);
    return c;
}

Canvas draw_bottom_background() {
    Canvas c(240, 160);
    fill(c, [](float, float) { return -1.0f; }, [](float, float y) {
        return mix(rgb(26, 92, 48), rgb(10, 48, 28), clamp01(y / 160.0f));
    });
    // The top rows continue the dark streaks around the board above.
    Canvas streaks(240, 160);
    draw_streaks(streaks, 160);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 240; x++) c.over(x, y, streaks.get(x, y), 1 - smoothstep(4, 24, y + 0.5f));
    draw_bubbles(c, 5, 22, 10, 170, 0.22f);
    LetterStyle s = title_style(3.4f, 2.6f);
    const std::string title = "VIRUS FLOOD";
    std::vector<float> xs = letter_positions(title, s, 120);
    Sdf letters = text_shape(title, s, xs[0], 34 - (6 * s.unit + 2 * s.weight) / 2);
    draw_text(c, title, s, 120, 34, [xs](float x, float) {
        int k = 0;
        for (size_t i = 0; i < xs.size(); i++)
            if (x >= xs[i] - 1) k = static_cast<int>(i);
        static const int colour_of_letter[] = {0, 1, 2, 3, 4, 0, 5, 6, 0, 1, 2};
        return hue(colour_of_letter[k]).base;
    });
    // A band of light across the top of every letter.
    paint(c, intersect(letters, [](float, float y) { return y - 28.0f; }), WHITE, 0.35f, 2);
    // The two O's of FLOOD peek out of the title.
    for (int i : {8, 9}) {
        float ox = xs[i] + s.weight + 2.2f * s.unit, oy = 34;
        for (int side = -1; side <= 1; side += 2) {
            float ex = ox + side * 2.5f;
            fill(c, ellipse(ex, oy - 0.5f, 2.1f, 3.0f), WHITE);
            fill(c, ellipse(ex - side * 0.3f, oy + 0.4f, 1.25f, 1.7f), PUPIL);
        }
    }
    return c;
}

}  // namespace art
