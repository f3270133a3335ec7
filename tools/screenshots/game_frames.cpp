// game_frames: chosen frames of a scripted series, rendered headless.
//
//   game_frames tour-shots <dir>       tour_tiles.png ... tour_pictures.png, a frame of
//                                      every page of the engine tour
//   game_frames shots <dir>            screen_rules.png, screen_play.png, screen_wave.png,
//                                      screen_won.png, screen_game_over.png and screen_marks.png
//                                      (the play screen with the colours' marks shown)
//   game_frames check-rules <window>   grab the real game window (X window id) and compare it
//                                      with the rules screen rendered headless; 0 when they match
//   game_frames check-rules-file <ppm>
//                                      the same for a screenshot saved as a binary PPM
//   game_frames grab <window> <file>   save the window as a binary PPM (a PNG when the name ends in .png)
//   game_frames counter <ppm>          print the moves left that a PPM grab of the play screen shows
//                                      (each digit matched against the ten rendered headless); 1 when
//                                      a digit matches none
//   game_frames same-board <a> <b>    0 when two PPM grabs of the play screen show the same board:
//                                      every pixel of the board's area within 8 in each channel,
//                                      but where the pupils look around; prints how many differ
//   game_frames differ <a> <b> x0 y0 x1 y1
//                                      0 when the two PPM grabs differ inside the rectangle
//   game_frames scaled <window> <full> x0 y0 x1 y1
//                                      0 when the PPM grab <full> shows the screen at the
//                                      largest whole scale that fits, centred, black around
//                                      it, and equal to the grab <window> inside the rectangle
//   game_frames unscale <full> <file>  save the screen a PPM grab <full> shows at the largest whole
//                                      scale that fits, centred, as a 240 x 320 PPM (one pixel
//                                      of each block), for the checks above
//
// The series is played by the scripted player of the tests, so the frames
// are exactly the ones the program composes; the virtual clock makes a whole
// series take a fraction of a second.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "tools/common/png_out.h"
#include "tour_shots.h"

using namespace handheld;

namespace {

constexpr int W = SCREEN_WIDTH, H = 320;
using Frame = std::vector<uint16_t>;

using Rgb = RgbPicture;

Rgb frame_rgb(const Frame& f) { return rgb_from_565(f.data(), W, H); }

bool write_png(const std::string& path, const Rgb& img) { return png_write_rgb(path.c_str(), img); }

Frame screen() { return Frame(ScreenBuffer, ScreenBuffer + W * H); }

// ---------------------------------------------------------------------------
// The scripted series
// ---------------------------------------------------------------------------

struct Shots {
    Frame rules, play, wave, won, game_over, marked;
};

// Plays: the rules (typed out whole), a first game won by the look-ahead
// player, a second game lost on purpose, the rules again; grabs a frame of
// each screen.
Shots play_series(bool rules_only) {
    static Shots shots;
    static bool only;
    shots = Shots{};
    only = rules_only;
    static int moves, wave_frames, circling, game, rules_taps;
    static Phase prev;
    moves = wave_frames = circling = game = rules_taps = 0;
    prev = Phase::Other;
    GamePlayer player;
    player.on_frame = [](GamePlayer& p) {
        const Phase now = game_phase();
        if (now == Phase::Rules) {
            // Grab once the text is out and CONTINUE is fully lit: the first rules screen for the
            // window check, the one after the lost game (with the series' figures) for the pictures.
            const bool shown =
                rules_glyphs() == static_cast<int>(std::strlen(RULES_TEXT)) && sprites[SPR_CONTINUE]->alpha == 32;
            if (shown && shots.rules.empty() && (only || game == 2)) shots.rules = screen();
            if (shown && only) {
                p.press_key(KEY_RSHIFT);
            } else if (shown && rules_taps == 0) {
                rules_taps = 1;
                std::srand(5);
                p.tap(120, 200);
            }
        } else if (only) {
            p.press_key(KEY_RSHIFT);
        }
        if (now == Phase::DealFade && prev != Phase::DealFade) ++game, moves = 0, circling = 0;
        if (now == Phase::Play) {
            if (game == 1 && moves == 9 && shots.play.empty()) shots.play = screen();
            // The marks shown for two moves (C), then hidden again.
            if (game == 1 && moves == 9) p.press_key(KEY_C);
            if (game == 1 && moves == 11 && shots.marked.empty()) {
                shots.marked = screen();
                p.press_key(KEY_C);
            }
            p.tap_button(game == 1 ? solver_choice() : worst_choice());
            ++moves;
            wave_frames = 0;
        }
        if (now == Phase::Wave && game == 1 && moves == 12 && ++wave_frames == 5) shots.wave = screen();
        if (now == Phase::Circling) {
            ++circling;
            if (circling == 90) {
                if (game == 1) shots.won = screen();
                else shots.game_over = screen();
                p.tap(120, 200);
            }
        }
        if (game == 2 && now == Phase::Rules && !shots.rules.empty()) p.press_key(KEY_RSHIFT);
        if (game >= 3) p.press_key(KEY_RSHIFT);
        prev = now;
    };
    player.run(game_main);
    return shots;
}

// ---------------------------------------------------------------------------
// The real window
// ---------------------------------------------------------------------------

bool grab_window(unsigned long window, Rgb& out) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, window, &attrs)) {
        XCloseDisplay(d);
        return false;
    }
    XImage* img = XGetImage(d, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!img) {
        XCloseDisplay(d);
        return false;
    }
    auto channel = [](unsigned long p, unsigned long mask) {
        if (!mask) return uint8_t{0};
        int shift = 0;
        while (!(mask & 1)) mask >>= 1, ++shift;
        return static_cast<uint8_t>(((p >> shift) & mask) * 255 / mask);
    };
    out = Rgb{attrs.width, attrs.height, std::vector<uint8_t>(attrs.width * attrs.height * 3)};
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            uint8_t* o = &out.rgb[(y * attrs.width + x) * 3];
            o[0] = channel(p, img->red_mask);
            o[1] = channel(p, img->green_mask);
            o[2] = channel(p, img->blue_mask);
        }
    XDestroyImage(img);
    XCloseDisplay(d);
    return true;
}

bool write_ppm(const std::string& path, const Rgb& img) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    std::fwrite(img.rgb.data(), 1, img.rgb.size(), f);
    std::fclose(f);
    return true;
}

bool read_ppm(const std::string& path, Rgb& img) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int maxval = 0;
    const bool ok = std::fscanf(f, "P6 %d %d %d", &img.width, &img.height, &maxval) == 3 && maxval == 255 && img.width > 0 &&
                    img.height > 0 && img.width <= 4096 && img.height <= 4096 && std::fgetc(f) != EOF;
    if (ok) {
        img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
        if (std::fread(img.rgb.data(), 1, img.rgb.size(), f) != img.rgb.size()) img.rgb.clear();
    }
    std::fclose(f);
    return ok && !img.rgb.empty();
}

// The pixel of a grab at ScreenBuffer position (x, y), whatever the window size.
const uint8_t* at(const Rgb& g, int x, int y) {
    const int scale = g.width >= 2 * W ? 2 : 1;
    return &g.rgb[((y * scale) * g.width + x * scale) * 3];
}

// The moves counter showing d d, for d = 0..9, rendered headless in play.
std::vector<Frame> counter_frames() {
    static std::vector<Frame> frames;
    static int held, rules_taps;
    frames.clear();
    held = rules_taps = 0;
    GamePlayer player;
    player.on_frame = [](GamePlayer& p) {
        const Phase now = game_phase();
        if (now == Phase::Rules) {
            if (p.frame % 4 == 0 && rules_taps < 2) ++rules_taps, p.tap(120, 200);
            return;
        }
        if (now != Phase::Play) return;
        // Each pair of digits is held two frames, so the grab is of a frame composed with it.
        if (held++ == 2) {
            held = 0;
            frames.push_back(screen());
        }
        const int d = static_cast<int>(frames.size());
        if (d == 10) {
            p.press_key(KEY_RSHIFT);
            return;
        }
        sprites[SPR_TENS]->frame = static_cast<int16_t>(d);
        sprites[SPR_UNITS]->frame = static_cast<int16_t>(d);
    };
    player.run(game_main);
    return frames;
}

// The digit a grab shows in the 10 x 16 cell at (x0, y0): the one of the ten
// references with no pixel off by more than 8 in a channel; -1 when none.
int digit_read(const Rgb& grab, const std::vector<Rgb>& refs, int x0, int y0) {
    for (int d = 0; d < static_cast<int>(refs.size()); ++d) {
        bool same = true;
        for (int y = y0; y < y0 + 16 && same; ++y)
            for (int x = x0; x < x0 + 10 && same; ++x) {
                const uint8_t* a = at(grab, x, y);
                const uint8_t* b = &refs[d].rgb[(y * W + x) * 3];
                for (int c = 0; c < 3; ++c) same = same && std::abs(a[c] - b[c]) <= 8;
            }
        if (same) return d;
    }
    return -1;
}

// The pixels of the board's area (the rows down to the bottom cells' lowest)
// where two grabs differ by more than 8 in a channel, leaving out every
// cell's pupils box: the pupils look around on their own.
int board_differences(const Rgb& a, const Rgb& b) {
    constexpr int BOARD_BOTTOM = 168;
    std::vector<uint8_t> pupils(static_cast<size_t>(W) * BOARD_BOTTOM);
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) {
            const int x0 = cell_centre_x(c) - 1 - PUPILS_FRAME_WIDTH / 2;
            const int y0 = cell_centre_y(c, r) + 1 - PUPILS_FRAME_HEIGHT / 2;
            for (int y = y0; y < y0 + PUPILS_FRAME_HEIGHT; ++y)
                for (int x = x0; x < x0 + PUPILS_FRAME_WIDTH; ++x)
                    if (x >= 0 && x < W && y >= 0 && y < BOARD_BOTTOM) pupils[y * W + x] = 1;
        }
    int differing = 0;
    for (int y = 0; y < BOARD_BOTTOM; ++y)
        for (int x = 0; x < W; ++x) {
            if (pupils[y * W + x]) continue;
            const uint8_t *p = at(a, x, y), *q = at(b, x, y);
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - q[k]) > 8) {
                    ++differing;
                    break;
                }
        }
    return differing;
}

// Compare a grab (1:1 or doubled) with the rules screen rendered headless:
// every channel within 8 of the reference outside the breathing CONTINUE;
// prints how many pixels differ and the largest channel difference seen.
int rules_check(const Rgb& grab) {
    const Rgb ref = frame_rgb(play_series(true).rules);
    // CONTINUE breathes on this screen, so its rectangle is left out.
    const Sprite& cont = *sprites[SPR_CONTINUE];
    const int cx0 = cont.x - cont.width / 2, cx1 = cx0 + cont.width, cy0 = cont.y - cont.height / 2,
              cy1 = cy0 + cont.height;
    int differing = 0, largest = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (x >= cx0 && x < cx1 && y >= cy0 && y < cy1) continue;
            const uint8_t* a = at(grab, x, y);
            const uint8_t* b = &ref.rgb[(y * W + x) * 3];
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
            largest = std::max(largest, most);
            if (most > 8) ++differing;
        }
    std::printf("%d pixels differ, largest channel difference %d\n", differing, largest);
    return differing == 0 ? 0 : 1;
}

// A fullscreen grab against a window's grab: the picture at the largest whole
// scale that fits, centred, black outside it, the rectangle's pixels (screen
// positions, inclusive) each shown as a scale x scale block of the window's.
int scaled_check(const Rgb& window, const Rgb& full, int x0, int y0, int x1, int y1) {
    const int s = std::min(full.width / W, full.height / H);
    if (s < 1) return std::printf("a %dx%d grab holds no whole scale\n", full.width, full.height), 1;
    const int left = (full.width - W * s) / 2, top = (full.height - H * s) / 2;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const bool inside = x >= left && x < left + W * s && y >= top && y < top + H * s;
            const uint8_t* p = &full.rgb[(static_cast<size_t>(y) * full.width + x) * 3];
            if (!inside && (p[0] | p[1] | p[2]) != 0)
                return std::printf("not black at (%d, %d), outside the picture at scale %d\n", x, y, s), 1;
        }
    for (int y = y0; y <= y1 && y < H; ++y)
        for (int x = x0; x <= x1 && x < W; ++x)
            for (int k = 0; k < s * s; ++k) {
                const int fx = left + x * s + k % s, fy = top + y * s + k / s;
                if (std::memcmp(&full.rgb[(static_cast<size_t>(fy) * full.width + fx) * 3], at(window, x, y), 3) != 0)
                    return std::printf("screen pixel (%d, %d) is not shown at scale %d from (%d, %d)\n", x, y, s, left,
                                       top),
                           1;
            }
    std::printf("scale %d at (%d, %d)\n", s, left, top);
    return 0;
}

// The screen out of a grab that shows it at the largest whole scale, centred: the top-left pixel of each block.
bool unscale(const Rgb& full, Rgb& out) {
    const int s = std::min(full.width / W, full.height / H);
    if (s < 1) return false;
    const int left = (full.width - W * s) / 2, top = (full.height - H * s) / 2;
    out = Rgb{W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H * 3)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            std::memcpy(&out.rgb[(static_cast<size_t>(y) * W + x) * 3],
                        &full.rgb[(static_cast<size_t>(top + y * s) * full.width + left + x * s) * 3], 3);
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: game_frames shots <dir> | tour-shots <dir> | check-rules <window> | check-rules-file <ppm> | "
                 "grab <window> <file> | counter <ppm> | "
                 "same-board <a> <b> | differ <a> <b> x0 y0 x1 y1 | scaled <window> <full> x0 y0 x1 y1 | unscale <full> <file>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string cmd = argv[1];
    if (cmd == "shots" || cmd == "tour-shots" || cmd == "check-rules" || cmd == "check-rules-file" || cmd == "counter") {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // the headless game is never heard
    }

    if (cmd == "shots") {
        const Shots s = play_series(false);
        const std::string dir = argv[2];
        const std::pair<const char*, const Frame*> files[] = {
            {"screen_rules.png", &s.rules}, {"screen_play.png", &s.play},          {"screen_wave.png", &s.wave},
            {"screen_won.png", &s.won},     {"screen_game_over.png", &s.game_over}, {"screen_marks.png", &s.marked}};
        int status = 0;
        for (const auto& [name, frame] : files) {
            if (frame->empty() || !write_png(dir + "/" + name, frame_rgb(*frame))) {
                std::fprintf(stderr, "no %s\n", name);
                status = 1;
            }
        }
        return status;
    }

    if (cmd == "tour-shots") {
        int status = 0;
        for (const TourShot& shot : tour_shots())
            if (shot.frame.empty() || !write_png(std::string(argv[2]) + "/" + shot.name, frame_rgb(shot.frame))) {
                std::fprintf(stderr, "no %s\n", shot.name.c_str());
                status = 1;
            }
        return status;
    }

    if (cmd == "check-rules" || cmd == "check-rules-file") {
        Rgb grab;
        if (cmd == "check-rules" && !grab_window(std::strtoul(argv[2], nullptr, 0), grab))
            return std::fprintf(stderr, "no grab\n"), 2;
        if (cmd == "check-rules-file" && !read_ppm(argv[2], grab)) return std::fprintf(stderr, "no picture\n"), 2;
        if (grab.width < W || grab.height < H) return std::fprintf(stderr, "window %dx%d\n", grab.width, grab.height), 1;
        return rules_check(grab);
    }

    if (cmd == "grab" && argc == 4) {
        Rgb grab;
        if (!grab_window(std::strtoul(argv[2], nullptr, 0), grab)) return 2;
        const std::string out = argv[3];
        const bool png = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0;
        return (png ? write_png(out, grab) : write_ppm(out, grab)) ? 0 : 2;
    }

    if (cmd == "counter") {
        Rgb grab;
        if (!read_ppm(argv[2], grab) || grab.width < W || grab.height < H) return std::fprintf(stderr, "no picture\n"), 2;
        std::vector<Rgb> refs;
        for (const Frame& f : counter_frames()) refs.push_back(frame_rgb(f));
        if (refs.size() != 10) return std::fprintf(stderr, "no headless counter\n"), 2;
        // The two digits' cells: 10 x 16 around (210, 241) and (221, 241).
        const int t = digit_read(grab, refs, 205, 233);
        const int u = digit_read(grab, refs, 216, 233);
        if (t < 0 || u < 0) return std::printf("?\n"), 1;
        std::printf("%d\n", t * 10 + u);
        return 0;
    }
    if (cmd == "same-board" && argc == 4) {
        Rgb a, b;
        if (!read_ppm(argv[2], a) || !read_ppm(argv[3], b) || a.width != b.width || a.height != b.height) return 2;
        const int differing = board_differences(a, b);
        std::printf("%d pixels of the board differ\n", differing);
        return differing == 0 ? 0 : 1;
    }
    if (cmd == "differ" && argc == 8) {
        Rgb a, b;
        if (!read_ppm(argv[2], a) || !read_ppm(argv[3], b) || a.width != b.width || a.height != b.height) return 2;
        const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), x1 = std::atoi(argv[6]), y1 = std::atoi(argv[7]);
        for (int y = y0; y <= y1 && y < H; ++y)
            for (int x = x0; x <= x1 && x < W; ++x)
                if (std::memcmp(at(a, x, y), at(b, x, y), 3) != 0) return 0;
        return 1;
    }
    if (cmd == "scaled" && argc == 8) {
        Rgb window, full;
        if (!read_ppm(argv[2], window) || !read_ppm(argv[3], full)) return 2;
        return scaled_check(window, full, std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                            std::atoi(argv[7]));
    }
    if (cmd == "unscale" && argc == 4) {
        Rgb full, screen;
        if (!read_ppm(argv[2], full) || !unscale(full, screen)) return 2;
        return write_ppm(argv[3], screen) ? 0 : 2;
    }
    return usage();
}
