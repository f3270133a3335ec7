// artgen: draws every picture the game shows and writes them as the files
// committed under assets/, plus a contact sheet under docs/, and, given a
// third folder, the engine tour's pictures (committed under tour/assets/).
//
//   artgen <assets dir> <contact sheet path> [<tour pictures dir>]
//
// The output depends only on this source and assets/close_button.txt: no
// clock, no outside random seed, so two runs give identical bytes.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "canvas.h"
#include "encode.h"
#include "pictures.h"
#include "tour_pictures.h"

using namespace art;

namespace {

// What the game will show: every colour truncated to the 5-6-5 screen.
Picture as_shown(Picture p) {
    for (size_t i = 0; i < p.rgb.size(); i++) {
        int k = i % 3;
        int bits = k == 1 ? 6 : 5;
        int v = p.rgb[i] >> (8 - bits);
        p.rgb[i] = static_cast<uint8_t>(v << (8 - bits) | v >> (2 * bits - 8));
    }
    return p;
}

struct Sheet {
    Picture pic;
    Sheet(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        pic.width = w;
        pic.height = h;
        pic.rgb.resize(w * h * 3);
        pic.visible.assign(w * h, 1);
        for (int i = 0; i < w * h; i++) pic.rgb[i * 3] = r, pic.rgb[i * 3 + 1] = g, pic.rgb[i * 3 + 2] = b;
    }
    // Draw the visible pixels of a picture region scaled by k.
    void put(const Picture& p, int x, int y, int k, int sx = 0, int sy = 0, int sw = -1, int sh = -1) {
        if (sw < 0) sw = p.width;
        if (sh < 0) sh = p.height;
        for (int j = 0; j < sh * k; j++)
            for (int i = 0; i < sw * k; i++) {
                int px = sx + i / k, py = sy + j / k;
                if (!p.visible[py * p.width + px]) continue;
                int X = x + i, Y = y + j;
                if (X < 0 || Y < 0 || X >= pic.width || Y >= pic.height) continue;
                for (int c = 0; c < 3; c++) pic.rgb[(Y * pic.width + X) * 3 + c] = p.rgb[(py * p.width + px) * 3 + c];
            }
    }
    void rect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) {
                if (i < 0 || j < 0 || i >= pic.width || j >= pic.height) continue;
                uint8_t* d = &pic.rgb[(j * pic.width + i) * 3];
                d[0] = r, d[1] = g, d[2] = b;
            }
    }
};

// The close button's text art: 'colour C R G B' lines, then 64 rows of 16 characters.
bool read_close_button(const std::string& path, Picture& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::map<char, std::array<int, 3>> legend;
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("colour ", 0) == 0) {
            std::istringstream ls(line.substr(7));
            char ch;
            int r, g, b;
            ls >> ch >> r >> g >> b;
            legend[ch] = {r, g, b};
            continue;
        }
        rows.push_back(line);
    }
    if (rows.size() != 64) return false;
    out.width = 16;
    out.height = 64;
    out.keyed = true;
    out.rgb.assign(16 * 64 * 3, 0);
    out.visible.assign(16 * 64, 0);
    for (int y = 0; y < 64; y++) {
        if (rows[y].size() != 16) return false;
        for (int x = 0; x < 16; x++) {
            char ch = rows[y][x];
            if (ch == '.') continue;
            auto it = legend.find(ch);
            if (it == legend.end()) return false;
            int i = y * 16 + x;
            out.visible[i] = 1;
            for (int c = 0; c < 3; c++) out.rgb[i * 3 + c] = static_cast<uint8_t>(it->second[c]);
        }
    }
    return true;
}

// A small deterministic generator for the mock board.
struct Lcg {
    uint32_t s;
    int next(int n) {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 16) % n);
    }
};

// The tour's pictures into dir: keyed GIFs, the JPEG behind the glow and
// the two soft-alpha PNGs (the glow and the font sheet).
// An icon drawn at each size a Windows icon resource carries: 256 (large
// icons, stored as PNG), 64, 48, 32, 24 and 16, largest first.
std::vector<Canvas> icon_sizes(Canvas (*draw)(int size)) {
    std::vector<Canvas> sizes;
    for (int size : {256, 64, 48, 32, 24, 16}) sizes.push_back(draw(size));
    return sizes;
}

bool write_tour_pictures(const std::string& dir) {
    bool ok = true;
    auto gif = [&](const std::string& name, const Canvas& c) {
        ok = write_file(dir + "/" + name, encode_gif(finish(c, true))) && ok;
    };
    gif("arrows.gif", draw_tour_arrows());
    gif("tiles.gif", draw_tour_tiles());
    gif("rocket.gif", draw_tour_rocket());
    gif("donut.gif", draw_tour_donut());
    gif("spinner.gif", draw_tour_spinner());
    ok = write_file(dir + "/landscape.jpg", encode_jpeg(finish(draw_tour_landscape(), false, true), 92)) && ok;
    ok = write_file(dir + "/glow.png", encode_png_rgba(draw_tour_glow())) && ok;
    ok = write_file(dir + "/font.png", encode_png_rgba(draw_tour_font())) && ok;
    // The tour's icon for desktop menus, at the sizes of the game's, and as its Windows icon resource.
    for (int size : {32, 48, 64, 128, 256})
        ok = write_file(dir + "/icon_" + std::to_string(size) + ".png", encode_png_rgba(draw_tour_icon(size))) && ok;
    ok = write_file(dir + "/icon.ico", encode_ico(icon_sizes(draw_tour_icon))) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: artgen <assets dir> <contact sheet png> [<tour pictures dir>]\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    std::map<std::string, Picture> shown;

    auto gif = [&](const std::string& name, const Canvas& c, bool keyed, bool dither = false) {
        Picture p = finish(c, keyed, dither);
        Picture s;
        std::vector<uint8_t> bytes = encode_gif(p, &s);
        ok = write_file(dir + "/" + name, bytes) && ok;
        shown[name] = as_shown(s);
    };
    auto jpeg = [&](const std::string& name, const Canvas& c) {
        Picture p = finish(c, false);
        std::vector<uint8_t> bytes = encode_jpeg(p, 92);
        ok = write_file(dir + "/" + name, bytes) && ok;
        shown[name] = as_shown(decode_jpeg(bytes));
    };

    for (int b = 0; b < COLOURS; b++) gif("button_" + std::to_string(b) + ".gif", draw_button(b), true);
    gif("cells.gif", draw_cells(), true);
    for (int b = 0; b < COLOURS; b++) gif("button_marked_" + std::to_string(b) + ".gif", draw_button_marked(b), true);
    gif("cells_marked.gif", draw_cells_marked(), true);
    gif("marks_switch.gif", draw_marks_switch(), true);
    gif("cursor.gif", draw_cursor(), true);
    gif("pupils.gif", draw_pupils(), true);
    gif("creatures.gif", draw_creatures(), true);
    gif("digits.gif", draw_digits(), true);
    gif("moves_left.gif", draw_moves_left(), true);
    gif("play_again.gif", draw_play_again(), true);
    gif("continue.gif", draw_continue(), true);
    gif("speaker.gif", draw_speaker(), true);
    gif("music_switch.gif", draw_music_switch(), true);
    gif("won.gif", draw_won(), false, true);
    gif("game_over.gif", draw_game_over(), false, true);
    jpeg("top_background.jpg", draw_top_background());
    jpeg("bottom_background.jpg", draw_bottom_background());
    Picture close;
    if (!read_close_button(dir + "/close_button.txt", close)) {
        std::fprintf(stderr, "artgen: cannot read %s/close_button.txt\n", dir.c_str());
        return 1;
    }
    shown["close"] = as_shown(close);

    // The game's icon for desktop menus at the usual theme sizes and the
    // browser page's home-screen sizes (192, 512), each drawn at its own size.
    for (int size : {32, 48, 64, 128, 192, 256, 512})
        ok = write_file(dir + "/icon_" + std::to_string(size) + ".png", encode_png_rgba(draw_icon(size))) && ok;
    // The same icon as the game's Windows icon resource, drawn at each size the shell asks for.
    ok = write_file(dir + "/icon.ico", encode_ico(icon_sizes(draw_icon))) && ok;

    // Contact sheet at 2x on grey: four mock screens across the top (play,
    // rules, won, lost), then every picture and frame.
    const int K = 2, GAP = 16;
    Sheet sheet(4 * 240 * K + 5 * GAP, 320 * K + 168 * K + 32 * K + 160 * K + 5 * GAP, 128, 128, 132);
    auto sprite_on = [&](Sheet& screen, const std::string& name, int cx, int cy, int w, int h, int frame) {
        screen.put(shown[name], cx - (w >> 1), cy - (h >> 1), 1, 0, frame * h, w, h);
    };
    auto button = [](int b) { return "button_" + std::to_string(b) + ".gif"; };
    {
        // Play: depth order bottom background and panel, top background and cells,
        // buttons, the flying creature, then pupils, digits and the close button.
        Sheet screen(240, 320, 0, 0, 0);
        screen.put(shown["bottom_background.jpg"], 0, 160, 1);
        sprite_on(screen, "moves_left.gif", 173, 240, 118, 32, 0);
        screen.put(shown["top_background.jpg"], 0, 0, 1);
        Lcg rng{12345};
        int colour[352];
        bool awake[352];
        for (int i = 0; i < 352; i++) colour[i] = rng.next(7);
        for (int i = 0; i < 352; i++) {
            int c = i / 16, r = i % 16;
            // A blue region grown from the bottom-left corner is awake.
            awake[i] = c + (15 - r) < 9 && (c * 7 + r * 3) % 5 != 0;
            if (awake[i]) colour[i] = 0;
            sprite_on(screen, "cells.gif", 15 + 10 * c, 7 + 10 * r + 5 * (c & 1), 16, 11,
                      awake[i] ? 8 + colour[i] : 1 + colour[i]);
        }
        for (int b = 0; b < COLOURS; b++) sprite_on(screen, button(b), 21 + 33 * b, b & 1 ? 296 : 276, 50, 50, b == 3 ? 2 : 0);
        sprite_on(screen, "creatures.gif", 70, 205, 24, 24, 3);
        for (int i = 0; i < 352; i++) {
            int c = i / 16, r = i % 16;
            if (awake[i]) sprite_on(screen, "pupils.gif", 14 + 10 * c, 8 + 10 * r + 5 * (c & 1), 9, 4, (c + 2 * r) % 9);
        }
        sprite_on(screen, "digits.gif", 210, 241, 10, 16, 2);
        sprite_on(screen, "digits.gif", 221, 241, 10, 16, 7);
        sprite_on(screen, "close", 232, 8, 16, 16, 0);
        sprite_on(screen, "speaker.gif", 230, 310, 18, 18, 0);
        sheet.put(screen.pic, GAP, GAP, K);
    }
    {
        // Rules: buttons at rest, CONTINUE, no board (the rules text goes on the panel).
        Sheet screen(240, 320, 0, 0, 0);
        screen.put(shown["bottom_background.jpg"], 0, 160, 1);
        screen.put(shown["top_background.jpg"], 0, 0, 1);
        for (int b = 0; b < COLOURS; b++) sprite_on(screen, button(b), 21 + 33 * b, b & 1 ? 266 : 246, 50, 50, 0);
        sprite_on(screen, "continue.gif", 123, 299, 112, 27, 0);
        sprite_on(screen, "close", 232, 8, 16, 16, 0);
        sheet.put(screen.pic, 2 * GAP + 240 * K, GAP, K);
    }
    // A result screen in column `column`: its picture over the top half, the
    // buttons on their ellipse from `phase` with button `chosen` closing its
    // eyes, and the screen's one pill button.
    auto result_screen = [&](const char* picture, int phase, int chosen, const char* pill, int px, int py, int pw,
                             int column) {
        Sheet screen(240, 320, 0, 0, 0);
        screen.put(shown["bottom_background.jpg"], 0, 160, 1);
        screen.put(shown[picture], 0, 0, 1);
        for (int b = 0; b < COLOURS; b++) {
            double k = (phase + b * 512 / 7) % 512 * 2 * 3.14159265358979 / 512;
            sprite_on(screen, button(b), static_cast<int>(std::cos(k) * 102.4 + 120), static_cast<int>(std::sin(k) * 64 + 74),
                      50, 50, b == chosen ? 2 : 0);
        }
        sprite_on(screen, pill, px, py, pw, 27, 0);
        sprite_on(screen, "close", 232, 8, 16, 16, 0);
        sheet.put(screen.pic, (column + 1) * GAP + column * 240 * K, GAP, K);
    };
    // Won: CONTINUE under the buttons. Lost: the buttons circling, PLAY AGAIN pulsing.
    result_screen("won.gif", 40, 2, "continue.gif", 123, 299, 112, 2);
    result_screen("game_over.gif", 200, 5, "play_again.gif", 122, 247, 116, 3);
    int x = GAP, y = 2 * GAP + 320 * K;
    for (int b = 0; b < COLOURS; b++, x += 50 * K + 8) sheet.put(shown[button(b)], x, y, K);
    x += 8;
    for (const char* name : {"creatures.gif", "cells.gif", "pupils.gif", "digits.gif", "close", "speaker.gif",
                             "cells_marked.gif", "marks_switch.gif"}) {
        sheet.put(shown[name], x, y, K);
        x += shown[name].width * K + GAP;
    }
    // The buttons with their colours' marks.
    for (int b = 0; b < COLOURS; b++, x += 50 * K + 8) sheet.put(shown["button_marked_" + std::to_string(b) + ".gif"], x, y, K);
    y += 168 * K + GAP;
    x = GAP;
    for (const char* name : {"moves_left.gif", "play_again.gif", "continue.gif"}) {
        sheet.put(shown[name], x, y, K);
        x += shown[name].width * K + GAP;
    }
    // The digits inside the window, as the game places them: panel centred at
    // (173, 240), digits at (210, 241) and (221, 241).
    sheet.put(shown["moves_left.gif"], x, y, K);
    sheet.put(shown["digits.gif"], x + (205 - 114) * K, y + (233 - 224) * K, K, 0, 16 * 2, 10, 16);
    sheet.put(shown["digits.gif"], x + (216 - 114) * K, y + (233 - 224) * K, K, 0, 16 * 9, 10, 16);
    y += 32 * K + GAP;
    sheet.put(shown["won.gif"], GAP, y, K);
    sheet.put(shown["game_over.gif"], 2 * GAP + 240 * K, y, K);
    sheet.put(shown["top_background.jpg"], 3 * GAP + 2 * 240 * K, y, K);
    sheet.put(shown["bottom_background.jpg"], 4 * GAP + 3 * 240 * K, y, K);
    ok = write_file(argv[2], encode_png(sheet.pic)) && ok;
    if (argc == 4) ok = write_tour_pictures(argv[3]) && ok;
    if (!ok) {
        std::fprintf(stderr, "artgen: could not write every file\n");
        return 1;
    }
    return 0;
}
