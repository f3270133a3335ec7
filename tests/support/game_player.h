// game_player.h: a scripted player for the whole game.
//
// The player runs the real game_main with the frame loop's seams replaced: the
// virtual clock of virtual_clock.h (a frame takes no real time) and an event
// source that, at the start of every frame's pump, lets a script look at the
// game and queue mouse and key events at real screen positions. The event
// pump, the input state and the hit tests therefore all run as in the
// program. A frame budget ends a game that never finishes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <stdexcept>

#include <handheld/platform/event.h>

#include "virtual_clock.h"
#include "game/board.h"
#include "game/game.h"
#include "game/keep.h"
#include "game/marks.h"
#include "game/sound.h"
#include "game/tunes.h"
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/text/text.h>

using namespace handheld;
using namespace virusflood;

// What the game is showing, read from its state between frames.
enum class Phase { Rules, DealFade, Play, Flight, Wave, EndFade, Circling, Glide, Other };

inline const char* phase_name(Phase p) {
    switch (p) {
        case Phase::Rules: return "rules";
        case Phase::DealFade: return "deal fade-in";
        case Phase::Play: return "play loop";
        case Phase::Flight: return "move flight";
        case Phase::Wave: return "wave";
        case Phase::EndFade: return "end fade";
        case Phase::Circling: return "circling";
        case Phase::Glide: return "glide back";
        default: return "other";
    }
}

class GamePlayer {
public:
    std::function<void(GamePlayer&)> on_frame;  // called at the start of every frame's pump
    int frame = 0;                              // frames pumped so far
    int frame_budget = 60000;
    bool keeps = false;                         // the game reads and writes its save (game/keep.h)

    // Run game_main to its end; returns its result, or the status given to the process exit.
    int run(int (*entry)()) {
        // Headless, as virtual_clock::start_engine is, whoever runs the tests.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The game opens the sound device: a test is never heard, whatever the caller's environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        current() = this;
        frame = 0;
        pumping = false;
        queue_now.clear();
        queue_next.clear();
        frame_state_reset();
        input_clear();  // nor keys held or pressed, which engine_start leaves as they were
        layer_free_all();  // a fresh process has no layers; engine_start does not clear them
        // Nor cue sounds: the numbers an earlier run kept may name another test's sounds by now, and
        // the game's start frees what they name.
        for (int& sound : cue_sounds) sound = -1;
        marks_shown = 0;  // hidden, as in a fresh process
        keep_enabled = keeps ? 1 : 0;  // a scripted run leaves the user's save alone unless asked
        tunes_set_on(true);  // the music on at its first volume, as in a fresh process
        tunes_set_volume(TUNES_VOLUME_START);
        virtual_clock::install();
        frame_seams.poll_event = [](Event* e) { return current()->poll(e); };
        int result;
        try {
            result = entry();
        } catch (const ProcessExit& exit) {
            result = 1000 + exit.status;
        }
        frame_seams_reset();
        current() = nullptr;
        return result;
    }

    // A tap (press and release) at a screen position, in this frame's pump.
    void tap(int x, int y) {
        Event e{};
        e.kind = EVENT_MOUSE_MOTION;
        e.x = x;
        e.y = y;
        queue_now.push_back(e);
        e.kind = EVENT_MOUSE_BUTTON_DOWN;
        e.button = MOUSE_BUTTON_LEFT;  // button events carry the pointer's position
        queue_now.push_back(e);
        e.kind = EVENT_MOUSE_BUTTON_UP;
        queue_now.push_back(e);
    }

    // A key (KEY_) pressed in this frame and released in the next.
    void press_key(uint16_t key) { key_events(key, queue_next); }

    // A key pressed and released in this frame's one pump, as fast as a script can.
    void tap_key(uint16_t key) { key_events(key, queue_now); }

    // The key's press in this frame, its release in `release_queue`.
    void key_events(uint16_t key, std::deque<Event>& release_queue) {
        Event e{};
        e.kind = EVENT_KEY_DOWN;
        e.key = key;
        queue_now.push_back(e);
        e.kind = EVENT_KEY_UP;
        release_queue.push_back(e);
    }

    void tap_close() { tap(232, 8); }

    // Any event, in this frame's pump (pointer motion, a button alone, a key).
    void queue(const Event& e) { queue_now.push_back(e); }

    // A screen position on a visible pixel of colour button b and of no other button.
    bool button_point(int b, int& out_x, int& out_y) const {
        const Sprite& s = *sprites[SPR_BUTTON_BASE + b];
        for (int r = 0; r < 25; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (dx != -r && dx != r && dy != -r && dy != r) continue;
                    const int x = s.x + dx, y = s.y + dy;
                    if (only_button_at(b, x, y)) {
                        out_x = x;
                        out_y = y;
                        return true;
                    }
                }
        return false;
    }

    // Tap colour button b on one of its own visible pixels.
    void tap_button(int b) {
        int x = 0, y = 0;
        if (button_point(b, x, y)) tap(x, y);
    }

    // Which buttons have a visible pixel at (x, y): bit b for button b.
    static unsigned buttons_at(int x, int y) {
        const int16_t keep_x = input.stylus_x, keep_y = input.stylus_y;
        input.stylus_x = static_cast<int16_t>(x);
        input.stylus_y = static_cast<int16_t>(y);
        unsigned mask = 0;
        for (int b = 0; b < COLOUR_COUNT; ++b)
            if (sprites[SPR_BUTTON_BASE + b] && sprite_hit_pixel(static_cast<uint16_t>(SPR_BUTTON_BASE + b)))
                mask |= 1u << b;
        input.stylus_x = keep_x;
        input.stylus_y = keep_y;
        return mask;
    }

    // Whether (x, y) lies inside button b's rectangle.
    static bool in_button_box(int b, int x, int y) {
        const Sprite& s = *sprites[SPR_BUTTON_BASE + b];
        const int x0 = s.x - (s.width >> 1), y0 = s.y - (s.height >> 1);
        return x >= x0 && x < x0 + s.width && y >= y0 && y < y0 + s.height;
    }

    static GamePlayer*& current() {
        static GamePlayer* player = nullptr;
        return player;
    }

private:
    std::deque<Event> queue_now, queue_next;
    bool pumping = false;

    static bool only_button_at(int b, int x, int y) { return buttons_at(x, y) == (1u << b); }

    int poll(Event* e) {
        if (!pumping) {
            pumping = true;
            ++frame;
            for (const Event& later : queue_next) queue_now.push_back(later);
            queue_next.clear();
            if (frame > frame_budget) throw std::runtime_error("the game did not end within the frame budget");
            if (on_frame) on_frame(*this);
        }
        if (queue_now.empty()) {
            pumping = false;
            return 0;
        }
        *e = queue_now.front();
        queue_now.pop_front();
        return 1;
    }
};

// ---------------------------------------------------------------------------
// Reading the game
// ---------------------------------------------------------------------------

// Glyphs shown by the rules item (0 when the rules screen is not up).
inline int rules_glyphs() {
    if (!layers[LAYER_RULES].active || layers[LAYER_RULES].kind != LAYER_TEXT) return 0;
    return text_items[LAYER_RULES][0].glyph_count;
}

inline int cells_alpha() { return sprites[SPR_CELL_BASE] ? sprites[SPR_CELL_BASE]->alpha : 0; }

inline Phase game_phase() {
    if (!sprites[SPR_BUTTON_BASE]) return Phase::Other;
    const int a = cells_alpha();
    const int top = layers[LAYER_TOP_BACKGROUND].alpha;
    const int result = layers[LAYER_RESULT].active ? layers[LAYER_RESULT].alpha : 0;
    if (rules_glyphs() > 0) return Phase::Rules;
    if (top <= 0) return Phase::Circling;
    if (result > 0 && result < 32 && a > 0) return Phase::EndFade;
    if (a == 0 && sprites[SPR_BUTTON_BASE]->animating && sprites[SPR_BUTTON_BASE]->loops_left < 0) return Phase::Glide;
    if (a > 0 && a < 32 && result <= 0) return Phase::DealFade;
    if (a == 32 && (board.current_colour & ACTIVATED)) return Phase::Wave;
    if (a == 32 && sprites[SPR_DROP]->x != DROP_IDLE_X) return Phase::Flight;
    if (a == 32) {
        for (int b = 0; b < COLOUR_COUNT; ++b)
            if (sprites[SPR_BUTTON_BASE + b]->depth != 2) return Phase::Other;
        return Phase::Play;
    }
    return Phase::Other;
}

// The colour whose three-move look-ahead activates the most cells.
inline int solver_choice() {
    const Board start = board;
    auto count_after = [](uint8_t c) {
        board_recolour(c);
        return static_cast<int>(board.activated_count);
    };
    // 64-bit scores: long is only 32 bits on Windows.
    constexpr int64_t FULL_BOARD = int64_t{1} << 40;
    int best = -1;
    int64_t best_score = -1;
    for (uint8_t c1 = 0; c1 < COLOUR_COUNT && best_score < FULL_BOARD; ++c1) {
        if (c1 == start.current_colour) continue;
        board = start;
        const int n1 = count_after(c1);
        int64_t score;
        if (n1 == CELL_COUNT) {
            score = FULL_BOARD;
        } else {
            const Board after1 = board;
            int most = 0;
            for (uint8_t c2 = 0; c2 < COLOUR_COUNT; ++c2) {
                if (c2 == c1) continue;
                board = after1;
                const int n2 = count_after(c2);
                const Board after2 = board;
                int m = n2;
                for (uint8_t c3 = 0; c3 < COLOUR_COUNT && n2 < CELL_COUNT; ++c3) {
                    if (c3 == c2) continue;
                    board = after2;
                    const int n3 = count_after(c3);
                    if (n3 > m) m = n3;
                }
                if (m > most) most = m;
            }
            score = static_cast<int64_t>(most) * 1000 + n1;
        }
        if (score > best_score) best_score = score, best = c1;
    }
    board = start;
    return best;
}

// A colour other than the current one (and than avoid) whose move does not fill the board.
inline int colour_not_filling(int avoid = -1) {
    const Board start = board;
    for (int c = COLOUR_COUNT - 1; c >= 0; --c) {
        if (c == start.current_colour || c == avoid) continue;
        board = start;
        board_recolour(static_cast<uint8_t>(c));
        const bool fills = board_full();
        board = start;
        if (!fills) return c;
    }
    return -1;
}

// The colour that joins the fewest cells (for losing on purpose).
inline int worst_choice() {
    const Board start = board;
    int worst = -1, worst_count = CELL_COUNT + 1;
    for (uint8_t c = 0; c < COLOUR_COUNT; ++c) {
        if (c == start.current_colour) continue;
        board = start;
        board_recolour(c);
        if (board.activated_count < worst_count) worst_count = board.activated_count, worst = c;
    }
    board = start;
    return worst;
}
