// breakout.cpp: a tiny complete game, Breakout: a paddle steered by the stylus or the arrow keys,
// a ball, forty bricks and three lives.
//
// The whole game is one vector layer: the bricks are nodes added once and
// removed when hit, the paddle and the ball are removed and added again each
// frame where they now are. The ball moves in sixteenths of a pixel, so it
// can take any slope; where it meets the paddle sets the angle it leaves at.
// A tap or Return serves the ball; the console shows the score and lives.
#include <cstdint>
#include <cstdlib>
#include <handheld/handheld.h>

namespace breakout {
using namespace handheld;

constexpr uint8_t LAYER_FIELD = 0, LAYER_CONSOLE = 1;
constexpr int COLUMNS = 8, ROWS = 5, BRICK_WIDTH = 30, BRICK_HEIGHT = 12, BRICKS_TOP = 40;
constexpr int PADDLE_Y = 296, PADDLE_HALF = 20, BALL = 3, ONE = 16;  // ONE: a pixel in ball units
constexpr uint16_t ROW_COLOURS[ROWS] = {rgb565(230, 60, 60), rgb565(240, 150, 40), rgb565(230, 220, 60),
                                        rgb565(70, 200, 90), rgb565(70, 140, 230)};

struct Game {
    VectorNode* bricks[ROWS * COLUMNS];
    int bricks_left, score, lives;
    int32_t x, y, dx, dy;  // the ball, in ball units
    int32_t paddle;        // the paddle's centre
    bool served;
    VectorNode *paddle_node, *ball_node;
};

void start(Game& g) {
    vector_layer_clear(LAYER_FIELD);
    for (int i = 0; i < ROWS * COLUMNS; ++i) {
        const int x = i % COLUMNS * BRICK_WIDTH, y = BRICKS_TOP + i / COLUMNS * BRICK_HEIGHT;
        g.bricks[i] = vector_add_rect(LAYER_FIELD, x, y, x + BRICK_WIDTH - 2, y + BRICK_HEIGHT - 2, 1, rgb565(255, 255, 255),
                                      ROW_COLOURS[i / COLUMNS], 32);
    }
    g.bricks_left = ROWS * COLUMNS;
    g.score = 0;
    g.lives = 3;
    g.paddle = SCREEN_WIDTH / 2;
    g.served = false;
    g.paddle_node = g.ball_node = nullptr;
}

// The brick under (x, y) in pixels, or -1.
int brick_at(const Game& g, int32_t x, int32_t y) {
    if (x < 0 || x >= COLUMNS * BRICK_WIDTH || y < BRICKS_TOP || y >= BRICKS_TOP + ROWS * BRICK_HEIGHT) return -1;
    const int i = (y - BRICKS_TOP) / BRICK_HEIGHT * COLUMNS + x / BRICK_WIDTH;
    return g.bricks[i] ? i : -1;
}

void move_ball(Game& g) {
    g.x += g.dx;
    g.y += g.dy;
    const int32_t px = g.x / ONE, py = g.y / ONE;
    if (px < BALL || px >= SCREEN_WIDTH - BALL) g.dx = -g.dx;
    if (py < BALL) g.dy = std::abs(g.dy);
    const int hit = brick_at(g, px, py + (g.dy > 0 ? BALL : -BALL));
    if (hit >= 0) {
        vector_node_remove(g.bricks[hit]);
        g.bricks[hit] = nullptr;
        --g.bricks_left;
        g.score += 10 * (ROWS - hit / COLUMNS);
        g.dy = -g.dy;
    }
    if (g.dy > 0 && py + BALL >= PADDLE_Y && py < PADDLE_Y + 4 && std::abs(px - g.paddle) <= PADDLE_HALF + BALL) {
        g.dx = (px - g.paddle) * ONE / 6;  // the paddle's edges send the ball out steeply
        g.dy = -3 * ONE;
    }
    if (py > static_cast<int32_t>(screen_height)) {  // missed
        --g.lives;
        g.served = false;
    }
}

int run() {
    engine_start();
    window_set_caption("Breakout");
    background_colour = rgb565(15, 15, 30);
    vector_layer_create(LAYER_FIELD);
    console_init(LAYER_CONSOLE);
    show_fps = 0;
    Game g{};
    start(g);
    for (;;) {
        frame_sync();
        const bool over = g.lives == 0 || g.bricks_left == 0;
        if (over && (input.stylus_pressed || input.key_pressed[BUTTON_RETURN])) start(g);
        if (input.stylus_down) g.paddle = input.stylus_x;
        g.paddle += 4 * (input.key_down[BUTTON_RIGHT] - input.key_down[BUTTON_LEFT]);
        if (g.paddle < PADDLE_HALF) g.paddle = PADDLE_HALF;
        if (g.paddle > SCREEN_WIDTH - PADDLE_HALF) g.paddle = SCREEN_WIDTH - PADDLE_HALF;
        if (!over && !g.served && (input.stylus_pressed || input.key_pressed[BUTTON_RETURN])) {
            g.served = true;
            g.dx = 2 * ONE;
            g.dy = -3 * ONE;
        }
        if (!g.served) {  // the ball waits on the paddle
            g.x = g.paddle * ONE;
            g.y = (PADDLE_Y - BALL - 1) * ONE;
        } else if (!over) {
            move_ball(g);
        }
        vector_node_remove(g.paddle_node);
        vector_node_remove(g.ball_node);
        g.paddle_node = vector_add_rect(LAYER_FIELD, g.paddle - PADDLE_HALF, PADDLE_Y, g.paddle + PADDLE_HALF, PADDLE_Y + 5,
                                        0, 0, rgb565(220, 220, 240), 32);
        g.ball_node = over ? nullptr : vector_add_circle(LAYER_FIELD, g.x / ONE, g.y / ONE, BALL, rgb565(255, 255, 255),
                                                         rgb565(255, 255, 255), 32);
        console_print(1, 1, "%c7SCORE %c6%04d   %c7LIVES %c6%d   ", g.score, g.lives);
        console_print(6, 30, over ? (g.lives ? "%c3YOU WIN! TAP TO PLAY AGAIN" : "%c1GAME OVER. TAP TO PLAY AGAIN")
                                  : g.served ? "                            " : "%c7 TAP OR RETURN TO SERVE    ");
    }
}

}  // namespace breakout

int main() { return breakout::run(); }
