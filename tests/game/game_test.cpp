// game_test.cpp: whole series played through the real game_main by a scripted player.
//
// The player (game_player.h) looks at the game between frames and taps real
// screen positions, so the event pump, the input state and the hit tests are
// all in the loop. Time is virtual: a series of several games runs in well
// under a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game/solver.h"
#include "game/sound.h"
#include "support/game_player.h"
#include "support/engine_reset.h"
#include <handheld/render/sine.h>

using namespace handheld;

namespace {

Phase phase() { return game_phase(); }

int digits_shown() { return sprites[SPR_TENS]->frame * 10 + sprites[SPR_UNITS]->frame; }

// Make every unactivated cell colour c, so that the next move on c fills the board.
void paint_rest(int c) {
    for (uint8_t& v : board.cell_colour)
        if (!(v & ACTIVATED)) v = static_cast<uint8_t>(c);
}

// The texts a text layer shows, each as its glyph codes without spaces and
// line breaks (the layout places those as gaps, not always as glyphs).
std::vector<std::string> texts_shown(uint8_t layer) {
    std::vector<std::string> out;
    if (!layers[layer].active || layers[layer].kind != LAYER_TEXT || !text_items[layer]) return out;
    for (int k = 0; k < TEXT_ITEMS_PER_LAYER; ++k) {
        const TextItem& item = text_items[layer][k];
        if (item.glyph_count <= 0 || item.alpha == 0 || !item.placed) continue;
        std::string text;
        for (int g = 0; g < item.glyph_count; ++g)
            if (item.placed[g].code != ' ' && item.placed[g].code != '\n') text += static_cast<char>(item.placed[g].code);
        out.push_back(text);
    }
    return out;
}

std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// Whether the rules layer shows this text (spaces and line breaks aside), fully lit.
bool shows_text(const std::string& text) {
    const std::vector<std::string> shown = texts_shown(LAYER_RULES);
    return std::find(shown.begin(), shown.end(), squeezed(text)) != shown.end();
}

// Every text the rules layer shows, for a failure message.
std::string all_shown() {
    std::string out;
    for (const std::string& t : texts_shown(LAYER_RULES)) out += "[" + t + "] ";
    return out;
}

// Whether any text layer shows the digit b + 1 inside colour button b's box.
bool button_shows_digit(int b) {
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!layers[layer].active || layers[layer].kind != LAYER_TEXT || !text_items[layer]) continue;
        for (int k = 0; k < TEXT_ITEMS_PER_LAYER; ++k) {
            const TextItem& item = text_items[layer][k];
            if (item.glyph_count <= 0 || item.alpha == 0 || !item.placed) continue;
            for (int g = 0; g < item.glyph_count; ++g) {
                const PlacedGlyph& glyph = item.placed[g];
                if (glyph.code == '1' + b && GamePlayer::in_button_box(b, glyph.x, glyph.y)) return true;
            }
        }
    }
    return false;
}

// The screen's pixels over the colour buttons at rest, clear of the text above and CONTINUE below.
std::vector<uint16_t> rest_buttons_pixels() {
    std::vector<uint16_t> out;
    for (int y = 226; y < 282; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) out.push_back(ScreenBuffer[y * SCREEN_WIDTH + x]);
    return out;
}

// A seed whose first two boards the look-ahead player wins within 30 and 29 moves.
constexpr unsigned SERIES_SEED = 5;

// A reset engine around every game: the game leaves its cue sounds loaded and its voices playing.
class GameTest : public test_support::EngineTest {
protected:
    GamePlayer player;
    std::vector<Phase> phases;  // the phase seen at every frame
    int rules_taps = 0;

    // Leave the rules screen: one tap shows the whole text, the next one leaves.
    // Returns true while the rules screen is being handled.
    bool pass_rules(GamePlayer& p, unsigned seed = SERIES_SEED) {
        if (phase() != Phase::Rules) {
            rules_taps = 0;
            return false;
        }
        if (p.frame % 4 == 0 && rules_taps < 2) {
            ++rules_taps;
            if (rules_taps == 2) std::srand(seed);  // the deal that follows is reproducible
            p.tap(120, 200);
        }
        return true;
    }

    void record() { phases.push_back(phase()); }
};

// Every sprite and layer where the screen's layout puts it, as the first
// frame of the rules screen shows it and then in play.
TEST_F(GameTest, TheScreenIsLaidOutAsDesigned) {
    struct Place {
        int sprite;
        int16_t x, y, width, height, depth, alpha;
    };
    const Place places[] = {
        {SPR_CLOSE, 232, 8, 16, 16, 0, 32},         {SPR_TENS, 210, 241, 10, 16, 0, 0},
        {SPR_UNITS, 221, 241, 10, 16, 0, 0},        {SPR_DROP, 256, 0, 24, 24, 0, 32},
        {SPR_CONTINUE, 123, 299, 112, 27, 2, 1},    {SPR_MOVES_PANEL, 173, 240, 118, 32, 10, 0},
        {SPR_PLAY_AGAIN, 122, 247, 116, 27, 2, 0},  {SPR_SPEAKER, 230, 310, 18, 18, 0, 32},
        {0, 21, 246, 50, 50, 1, 32},
        {1, 54, 266, 50, 50, 1, 32},                {2, 87, 246, 50, 50, 1, 32},
        {3, 120, 266, 50, 50, 1, 32},               {4, 153, 246, 50, 50, 1, 32},
        {5, 186, 266, 50, 50, 1, 32},               {6, 219, 246, 50, 50, 1, 32},
    };
    bool first = true, in_play = false;
    player.on_frame = [&](GamePlayer& p) {
        if (first) {
            first = false;
            for (const Place& e : places) {
                SCOPED_TRACE(e.sprite);
                ASSERT_NE(sprites[e.sprite], nullptr);
                const Sprite& s = *sprites[e.sprite];
                EXPECT_EQ(s.x, e.x);
                EXPECT_EQ(s.y, e.y);
                EXPECT_EQ(s.width, e.width);
                EXPECT_EQ(s.height, e.height);
                EXPECT_EQ(s.depth, e.depth);
                EXPECT_EQ(s.alpha, e.alpha);
                EXPECT_EQ(s.active, 1);
            }
            EXPECT_EQ(show_fps, 0);
            struct LayerPlace {
                int layer;
                uint8_t kind;
                int32_t x, y;
                uint16_t depth;
            };
            const LayerPlace layer_places[] = {{LAYER_RULES, LAYER_TEXT, 0, 0, 1},
                                               {LAYER_TOP_BACKGROUND, LAYER_OWNED_BITMAP, 0, 0, 3},
                                               {LAYER_BOTTOM_BACKGROUND, LAYER_OWNED_BITMAP, 0, 160, 10}};
            for (const LayerPlace& e : layer_places) {
                SCOPED_TRACE(e.layer);
                const Layer& l = layers[e.layer];
                EXPECT_EQ(l.active, 1);
                EXPECT_EQ(l.kind, e.kind);
                EXPECT_EQ(l.x, e.x);
                EXPECT_EQ(l.y, e.y);
                EXPECT_EQ(l.depth, e.depth);
                EXPECT_EQ(l.alpha, 32);
                if (e.kind != LAYER_TEXT) {
                    EXPECT_EQ(l.width, 240);
                    EXPECT_EQ(l.height, 160);
                }
            }
            const TextItem& rules = text_items[LAYER_RULES][0];
            EXPECT_EQ(rules.box_x0, 24);
            EXPECT_EQ(rules.box_y0, 10);
            EXPECT_EQ(rules.box_x1, 216);
            EXPECT_EQ(rules.box_y1, 160);
            EXPECT_EQ(rules.colour, 0xC800);
            EXPECT_EQ(rules.font, 2);
            EXPECT_EQ(rules.align, ALIGN_CENTRE);
        }
        if (pass_rules(p)) return;
        if (phase() == Phase::Play && !in_play) {
            in_play = true;
            for (int b = 0; b < COLOUR_COUNT; ++b) {
                EXPECT_EQ(sprites[b]->y, button_play_y(b)) << b;
                EXPECT_EQ(sprites[b]->depth, 2) << b;
            }
            EXPECT_EQ(sprites[SPR_MOVES_PANEL]->alpha, 32);
            EXPECT_EQ(sprites[SPR_CONTINUE]->alpha, 0);
            EXPECT_EQ(sprites[SPR_CELL_BASE]->depth, 3);
            p.press_key(KEY_RSHIFT);
        }
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_TRUE(in_play);
}

TEST_F(GameTest, RulesTypeTwoGlyphsAFrameATapShowsAllAndASecondTapLeaves) {
    std::vector<int> typed;
    int full = -1, tap_frame = 12, second_tap = -1, left_at = -1;
    int continue_min = 99, continue_max = -1;
    player.on_frame = [&](GamePlayer& p) {
        const int shown = rules_glyphs();
        if (p.frame < tap_frame) typed.push_back(shown);
        if (p.frame == tap_frame) p.tap(100, 100);
        if (p.frame == tap_frame + 1) full = shown;
        if (p.frame > tap_frame + 1 && second_tap < 0) {
            const int a = sprites[SPR_CONTINUE]->alpha;
            continue_max = std::max(continue_max, a);
            if (continue_max == 32) continue_min = std::min(continue_min, a);
            EXPECT_EQ(shown, full) << "frame " << p.frame;
            if (p.frame == tap_frame + 120) {
                second_tap = p.frame;
                p.tap(100, 100);
            }
        }
        if (second_tap > 0 && left_at < 0 && shown == 0) left_at = p.frame;
        if (left_at > 0) p.press_key(KEY_RSHIFT);
    };
    EXPECT_EQ(player.run(game_main), 0);
    ASSERT_EQ(typed.size(), static_cast<size_t>(tap_frame - 1));
    for (size_t k = 0; k < typed.size(); ++k) EXPECT_EQ(typed[k], static_cast<int>(2 * k)) << "frame " << k + 1;
    EXPECT_EQ(std::strlen(RULES_TEXT), 311u);
    EXPECT_EQ(full, static_cast<int>(std::strlen(RULES_TEXT)));
    EXPECT_EQ(continue_min, 7);   // CONTINUE breathes between 7 and 32
    EXPECT_EQ(continue_max, 32);
    EXPECT_EQ(left_at, second_tap + 1);
}

TEST_F(GameTest, TheWholeTextTypesOutWithoutATap) {
    std::vector<int> shown_per_frame;
    player.on_frame = [&](GamePlayer& p) {
        const int shown = rules_glyphs();
        if (p.frame <= 400) shown_per_frame.push_back(shown);
        if (p.frame == 400) p.press_key(KEY_RETURN);  // a key leaves the rules screen
        if (p.frame > 400 && shown == 0) p.press_key(KEY_RSHIFT);
    };
    EXPECT_EQ(player.run(game_main), 0);
    const int total = static_cast<int>(std::strlen(RULES_TEXT));
    // 0, 2, 4, ... while typing, then the whole text and no change after it.
    size_t k = 0;
    while (k < shown_per_frame.size() && shown_per_frame[k] == static_cast<int>(2 * k)) ++k;
    EXPECT_EQ(k, static_cast<size_t>(total / 2 + 1));
    for (; k < shown_per_frame.size(); ++k) EXPECT_EQ(shown_per_frame[k], total) << "frame " << k + 1;
}

// A series: the first game is won by the look-ahead player, the second is lost
// on purpose, the rules screen returns and the next game has 30 moves again.
TEST_F(GameTest, AWinStartsTheNextGameAtOnceAndALossReturnsToTheRules) {
    int game = 0;                    // games dealt so far
    std::vector<int> first_counter;  // the digits at the first play frame of each game
    std::vector<int> moves_per_game;
    std::vector<Phase> log;          // the phases in order, repeats dropped
    int moves = 0;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        const Phase prev = log.empty() ? Phase::Other : log.back();
        if (log.empty() || now != prev) log.push_back(now);
        if (pass_rules(p)) return;
        if (now == Phase::DealFade && prev != Phase::DealFade) {
            ++game;
            moves = 0;
        }
        if (now == Phase::Flight && prev != Phase::Flight) ++moves;
        if (now == Phase::EndFade && prev != Phase::EndFade) moves_per_game.push_back(moves);
        if (now == Phase::Play) {
            if (static_cast<int>(first_counter.size()) < game) first_counter.push_back(digits_shown());
            // The counter shows tens and units: 9 moves left shows 0 and 9.
            EXPECT_EQ(sprites[SPR_TENS]->frame, moves_left / 10) << "game " << game;
            EXPECT_EQ(sprites[SPR_UNITS]->frame, moves_left % 10) << "game " << game;
            if (game == 1) p.tap_button(solver_choice());
            else if (game == 2) p.tap_button(worst_choice());
            else p.press_key(KEY_RSHIFT);
        }
        if (now == Phase::Circling && p.frame % 50 == 0) p.tap(120, 200);
    };
    EXPECT_EQ(player.run(game_main), 0);
    ASSERT_EQ(game, 3);
    EXPECT_EQ(first_counter, (std::vector<int>{30, 29, 30}));
    ASSERT_EQ(moves_per_game.size(), 2u);
    EXPECT_LE(moves_per_game[0], 30);
    EXPECT_EQ(moves_per_game[1], 29);  // the lost game used every move
    // What lies between the end of each game and the next deal.
    std::vector<std::vector<Phase>> between;
    for (size_t k = 0; k < log.size(); ++k) {
        if (log[k] != Phase::EndFade) continue;
        between.emplace_back();
        for (size_t j = k + 1; j < log.size() && log[j] != Phase::DealFade; ++j) between.back().push_back(log[j]);
    }
    auto saw = [](const std::vector<Phase>& v, Phase p) { return std::find(v.begin(), v.end(), p) != v.end(); };
    ASSERT_EQ(between.size(), 2u);
    EXPECT_TRUE(saw(between[0], Phase::Circling));
    EXPECT_FALSE(saw(between[0], Phase::Rules)) << "a win goes straight to the next board";
    EXPECT_TRUE(saw(between[1], Phase::Rules)) << "a loss returns to the rules screen";
}

TEST_F(GameTest, TheLastMoveThatFillsTheBoardWinsEvenWithNoMoveLeft) {
    int next_game_moves = -1, deals = 0;
    bool finishing = false, saw_win_picture = false;
    player.on_frame = [&](GamePlayer& p) {
        if (pass_rules(p)) return;
        const Phase now = phase();
        if (now == Phase::DealFade && cells_alpha() == 2) ++deals;
        if (now == Phase::Play && deals == 1 && !finishing) {
            paint_rest((board.current_colour + 1) % COLOUR_COUNT);
            moves_left = 1;  // the filling move is the last one
            finishing = true;
            p.tap_button((board.current_colour + 1) % COLOUR_COUNT);
        }
        if (now == Phase::Circling) {
            saw_win_picture = sprites[SPR_PLAY_AGAIN]->alpha == 0 && sprites[SPR_CONTINUE]->alpha > 0;
            EXPECT_EQ(moves_left, 0);
            EXPECT_EQ(out_of_moves, 0);
            if (p.frame % 30 == 0) p.tap(120, 200);
        }
        if (now == Phase::Play && deals == 2) {
            next_game_moves = moves_left;
            p.press_key(KEY_RSHIFT);
        }
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_TRUE(saw_win_picture);
    EXPECT_EQ(next_game_moves, 29);
}

TEST_F(GameTest, TappingTheCurrentColourOrATransparentPixelDoesNothing) {
    int step = 0, wait_until = 0, flights = 0;
    uint8_t moves_before = 0;
    player.on_frame = [&](GamePlayer& p) {
        if (pass_rules(p)) return;
        const Phase now = phase();
        if (now == Phase::Flight) ++flights;
        if (p.frame < wait_until) return;
        if (now != Phase::Play && step < 4) return;
        switch (step) {
            case 0:  // the current colour's button
                moves_before = moves_left;
                p.tap_button(board.current_colour);
                break;
            case 1: {  // a transparent pixel inside a button's rectangle, on no button
                EXPECT_EQ(flights, 0);
                EXPECT_EQ(moves_left, moves_before);
                int found_x = -1, found_y = -1;
                for (int y = 252; y < 320 && found_x < 0; ++y)
                    for (int x = 0; x < 240 && found_x < 0; ++x)
                        if (GamePlayer::buttons_at(x, y) == 0 && GamePlayer::in_button_box(2, x, y))
                            found_x = x, found_y = y;
                ASSERT_GE(found_x, 0);
                p.tap(found_x, found_y);
                break;
            }
            case 2: {  // a real move proves the taps reach the game
                EXPECT_EQ(flights, 0);
                EXPECT_EQ(moves_left, moves_before);
                p.tap_button(colour_not_filling());
                break;
            }
            case 3:
                EXPECT_GT(flights, 0);
                EXPECT_EQ(moves_left, moves_before - 1);
                p.press_key(KEY_RSHIFT);
                break;
            default:
                break;
        }
        ++step;
        wait_until = p.frame + 30;
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(step, 4);
}

// Played without the pointer, with keys tapped as fast as a script can (down
// and up in one pump): Return shows the rules and leaves them, the number
// keys of the main row and the keypad make moves, right Shift ends the game.
TEST_F(GameTest, TheKeyboardAloneCanPlay) {
    int returns = 0, moves_made = 0, wait_until = 0, chosen = -1;
    uint8_t moves_before = 0;
    bool keypad = false;
    player.on_frame = [&](GamePlayer& p) {
        if (p.frame < wait_until) return;
        wait_until = p.frame + 30;
        if (phase() == Phase::Rules) {
            ++returns;
            p.tap_key(KEY_RETURN);
            return;
        }
        if (phase() != Phase::Play) return;
        if (chosen >= 0) {
            EXPECT_EQ(moves_left, moves_before - 1) << "colour " << chosen << (keypad ? " on the keypad" : "");
            EXPECT_EQ(board.current_colour & ~ACTIVATED, chosen);
            ++moves_made;
            keypad = !keypad;
        }
        if (moves_made == 4) {
            p.tap_key(KEY_RSHIFT);
            return;
        }
        chosen = colour_not_filling();
        moves_before = moves_left;
        p.tap_key(static_cast<uint16_t>((keypad ? KEY_KP1 : KEY_1) + chosen));
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(moves_made, 4);
}

// With one move left, taps during the move (every other frame, both
// parities, so one lands on the wave's last frame) are not taken as moves.
TEST_F(GameTest, WithOneMoveLeftTapsDuringTheMoveAreNotMoves) {
    for (int parity : {0, 1}) {
        SCOPED_TRACE(parity);
        GamePlayer fresh;
        int flights = 0, chosen = -1, other = -1;
        bool lost = false, started = false;
        Phase prev = Phase::Other;
        rules_taps = 0;
        fresh.on_frame = [&](GamePlayer& p) {
            if (pass_rules(p)) return;
            const Phase now = phase();
            if (now == Phase::Flight && prev != Phase::Flight) ++flights;
            if (now == Phase::Play && !started) {
                started = true;
                moves_left = 1;
                chosen = colour_not_filling(6);
                other = chosen == 6 ? 5 : 6;
                p.tap_button(chosen);
            } else if (started && (now == Phase::Flight || now == Phase::Wave) && p.frame % 2 == parity) {
                p.tap_button(other);
            }
            if (now == Phase::EndFade) {
                lost = sprites[SPR_PLAY_AGAIN]->alpha > 0;
                p.press_key(KEY_RSHIFT);
            }
            prev = now;
        };
        EXPECT_EQ(fresh.run(game_main), 0);
        EXPECT_EQ(flights, 1);
        EXPECT_EQ(board.current_colour, chosen);
        EXPECT_EQ(moves_left, 0);
        EXPECT_TRUE(lost);
    }
}

// Colours chosen while a move's flight and wave run (frames of 25 ms, so
// 6 frames is 150 ms): the last one is played as soon as the move ends, and
// counted then; none when it is the colour the move just took.
struct QueuedCase {
    const char* name;
    bool taps;              // stylus taps on the buttons; otherwise the number keys
    std::vector<int> at;    // frames after the first choice of each later one; -1 = the wave's first frame
    std::vector<int> pick;  // the colours chosen after the first, as steps from it (0 = the colour taken)
    int moves;              // moves counted in the end
    int last;               // the colour the region ends on, as a step from the first choice
};

void PrintTo(const QueuedCase& c, std::ostream* os) { *os << c.name; }

class GameQueuedTest : public GameTest, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(GameQueuedTest, TheLastColourChosenDuringAMoveIsPlayedAfterIt) {
    const QueuedCase& c = GetParam();
    int first = -1, start = 0, next = 0, flights = 0, moves_at_start = 0;
    bool waved = false, done = false;
    Phase prev = Phase::Other;
    auto choose = [&](GamePlayer& p, int colour) {
        if (c.taps) {
            p.tap_button(colour);
        } else {
            p.press_key(static_cast<uint16_t>(KEY_1 + colour));
        }
    };
    player.on_frame = [&](GamePlayer& p) {
        if (pass_rules(p)) return;
        const Phase now = phase();
        if (now == Phase::Flight && prev != Phase::Flight) ++flights;
        const bool wave_starts = now == Phase::Wave && !waved;
        if (now == Phase::Wave) waved = true;
        prev = now;
        if (done) return;
        if (first < 0) {
            if (now != Phase::Play) return;
            first = colour_not_filling();
            moves_at_start = moves_left;
            start = p.frame;
            choose(p, first);
            return;
        }
        const int step = next < static_cast<int>(c.at.size()) ? c.at[next] : 0;
        if (next < static_cast<int>(c.at.size()) && (step < 0 ? wave_starts : p.frame == start + step)) {
            choose(p, (first + c.pick[next]) % COLOUR_COUNT);
            ++next;
        }
        if (now == Phase::Play && p.frame > start + 100) {
            done = true;
            EXPECT_EQ(moves_at_start - moves_left, c.moves);
            EXPECT_EQ(flights, c.moves);
            EXPECT_EQ(board.current_colour, (first + c.last) % COLOUR_COUNT);
            p.press_key(KEY_RSHIFT);
        }
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(next, static_cast<int>(c.at.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, GameQueuedTest,
    ::testing::Values(QueuedCase{"keys 150 ms apart", false, {6}, {1}, 2, 1},
                      QueuedCase{"keys 300 ms apart", false, {12}, {1}, 2, 1},
                      QueuedCase{"taps 150 ms apart", true, {6}, {1}, 2, 1},
                      QueuedCase{"taps 300 ms apart", true, {12}, {1}, 2, 1},
                      QueuedCase{"a key in the wave", false, {-1}, {1}, 2, 1},
                      QueuedCase{"three colours, the last plays", false, {3, 8, -1}, {1, 2, 3}, 2, 3},
                      QueuedCase{"three taps, the last plays", true, {3, 8, 12}, {1, 2, 3}, 2, 3},
                      QueuedCase{"the colour just taken", false, {6}, {0}, 1, 0},
                      QueuedCase{"another colour, then the one just taken", true, {4, 10}, {1, 0}, 1, 0}),
    [](const ::testing::TestParamInfo<QueuedCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(GameTest, AfterTheAllowanceIsUsedUpTheNextGameIsLostAtOnce) {
    int deals = 0, plays_after = 0, rules_after = 0, counter_of_empty_game = -1;
    bool won = false;
    Phase prev = Phase::Other;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        if (pass_rules(p)) {
            if (deals == 2) ++rules_after;
            if (deals == 2 && rules_after == 1) {
                EXPECT_EQ(move_allowance, 30);
            }
            prev = now;
            return;
        }
        if (now == Phase::DealFade && prev != Phase::DealFade) {
            ++deals;
            if (deals == 2) counter_of_empty_game = digits_shown();
        }
        if (now == Phase::Play && deals == 1 && !won) {
            move_allowance = 1;  // as after 29 wins in a row: this is the 30th game
            paint_rest((board.current_colour + 1) % COLOUR_COUNT);
            p.tap_button((board.current_colour + 1) % COLOUR_COUNT);
            won = true;
        }
        if (now == Phase::Play && deals == 2) ++plays_after;
        if (now == Phase::Circling && p.frame % 30 == 0) p.tap(120, 200);
        if (deals == 3 && now == Phase::Play) {
            EXPECT_EQ(moves_left, 30);
            p.press_key(KEY_RSHIFT);
        }
        prev = now;
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(deals, 3);
    EXPECT_EQ(counter_of_empty_game, 0);
    EXPECT_EQ(plays_after, 0) << "a game without moves is never played";
    EXPECT_GT(rules_after, 0) << "it counts as lost: back to the rules screen";
}

// The end screen: the buttons gather onto the ellipse around (120, 74) over
// 48 frames and then sit exactly on it, turning two units a frame; the result
// button breathes between 7 and 32; a tap glides them back, to rest after a
// loss (for the rules screen) and to their play places after a win.
TEST_F(GameTest, TheEndScreenCirclesTheButtonsAndGlidesThemBack) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "after a win" : "after a loss");
        GamePlayer fresh;
        int circling = 0, off_ellipse = 0, checked = 0, pulse_min = 99, pulse_max = -1;
        bool moved = false, landed = false;
        rules_taps = 0;
        fresh.on_frame = [&](GamePlayer& p) {
            const Phase now = phase();
            if (landed) {
                p.press_key(KEY_RSHIFT);
                return;
            }
            if (pass_rules(p)) {
                if (circling > 0) {
                    for (int b = 0; b < COLOUR_COUNT; ++b) {
                        EXPECT_EQ(sprites[b]->x, button_x(b)) << b;
                        EXPECT_EQ(sprites[b]->y, button_rest_y(b)) << b;
                        EXPECT_EQ(sprites[b]->animating, 0) << b;
                        EXPECT_EQ(sprites[b]->frame, 0) << b;
                    }
                    landed = true;
                }
                return;
            }
            if (now == Phase::Play && !moved) {
                moved = true;
                if (win) {
                    paint_rest((board.current_colour + 1) % COLOUR_COUNT);
                    p.tap_button((board.current_colour + 1) % COLOUR_COUNT);
                } else {
                    moves_left = 1;
                    p.tap_button(colour_not_filling());
                }
            }
            if (now == Phase::DealFade && circling > 0) {
                for (int b = 0; b < COLOUR_COUNT; ++b) {
                    EXPECT_EQ(sprites[b]->x, button_x(b)) << b;
                    EXPECT_EQ(sprites[b]->y, button_play_y(b)) << b;
                }
                landed = true;
            }
            if (now == Phase::Circling) {
                // Circling frame j shows the positions of turn j - 1 (the first frame only starts the blinking).
                const int turn = circling++ - 1;
                const int result = win ? SPR_CONTINUE : SPR_PLAY_AGAIN;
                if (turn >= 0) {
                    pulse_min = std::min<int>(pulse_min, sprites[result]->alpha);
                    pulse_max = std::max<int>(pulse_max, sprites[result]->alpha);
                }
                if (turn >= 48 && circling <= 300) {  // after the tap the turns stop
                    for (int b = 0; b < COLOUR_COUNT; ++b) {
                        const int k = (2 * turn + b * 512 / 7) % 512;
                        const int x = static_cast<int>(SINE_TABLE[(k + 128) % 512] / 2.5 + 120.0);
                        const int y = SINE_TABLE[k] / 4 + 74;
                        if (sprites[b]->x != x || sprites[b]->y != y) ++off_ellipse;
                        ++checked;
                    }
                }
                if (circling == 300) p.tap(120, 200);
            }
        };
        EXPECT_EQ(fresh.run(game_main), 0);
        EXPECT_TRUE(landed);
        EXPECT_GT(checked, 0);
        EXPECT_EQ(off_ellipse, 0);
        EXPECT_EQ(pulse_min, 7);
        EXPECT_EQ(pulse_max, 32);
    }
}

// A close request (the close button or right Shift) from each state ends
// game_main with 0 in that very state.
struct CloseCase {
    Phase target;
    bool after_win;   // reach the end screens by winning rather than losing
    bool by_key;      // right Shift instead of a tap on the close button
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << phase_name(c.target) << (c.after_win ? " after a win" : "") << (c.by_key ? " by right Shift" : " by a tap");
}

class GameCloseTest : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GameCloseTest, EndsTheProgramFromThatState) {
    const CloseCase c = GetParam();
    int closed_at = -1;
    bool moved = false;
    player.on_frame = [&](GamePlayer& p) {
        record();
        if (closed_at < 0 && pass_rules(p)) return;
        const Phase now = phase();
        if (closed_at < 0 && now == c.target && (now != Phase::Play || p.frame % 7 == 0)) {
            closed_at = p.frame;
            if (c.by_key) p.press_key(KEY_RSHIFT);
            else p.tap_close();
            return;
        }
        if (closed_at >= 0) return;
        if (now == Phase::Play && !moved) {
            moved = true;
            if (c.target == Phase::Wave) {
                p.tap_button(solver_choice());
            } else if (c.after_win) {
                paint_rest((board.current_colour + 1) % COLOUR_COUNT);
                p.tap_button((board.current_colour + 1) % COLOUR_COUNT);
            } else if (c.target != Phase::Play) {
                moves_left = 1;
                p.tap_button(colour_not_filling());
            }
        }
        if (now == Phase::Circling && c.target == Phase::Glide && p.frame % 20 == 0) p.tap(120, 200);
    };
    EXPECT_EQ(player.run(game_main), 0);
    ASSERT_GE(closed_at, 0) << "never reached " << phase_name(c.target);
    // The program ended in the state the request was made in, within two frames.
    EXPECT_LE(player.frame - closed_at, 2);
    EXPECT_EQ(phases.back(), c.target) << phase_name(phases.back());
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, GameCloseTest,
    ::testing::Values(CloseCase{Phase::DealFade, false, false}, CloseCase{Phase::DealFade, false, true},
                      CloseCase{Phase::Play, false, false}, CloseCase{Phase::Play, false, true},
                      CloseCase{Phase::Wave, false, false}, CloseCase{Phase::Wave, false, true},
                      CloseCase{Phase::EndFade, false, false}, CloseCase{Phase::EndFade, true, true},
                      CloseCase{Phase::Circling, false, false}, CloseCase{Phase::Circling, true, true},
                      CloseCase{Phase::Glide, false, true}, CloseCase{Phase::Glide, true, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) {
        std::string name = phase_name(info.param.target);
        for (char& ch : name)
            if (ch == ' ' || ch == '-') ch = '_';
        return name + (info.param.after_win ? "_AfterWin" : "") + (info.param.by_key ? "_ByKey" : "_ByTap");
    });

// Two boards won (the second in one move), a third lost, then a series lost
// at once: each end screen tells its figures and the board's par while the
// buttons circle, and the rules screen the last series and the best one of
// the run.
TEST_F(GameTest, TheEndScreensAndTheRulesTellTheMovesTheSeriesAndTheBest) {
    int game = 0, moves = 0, rules_seen = 0;
    std::vector<std::string> told;  // what each end screen and each later rules screen showed, in order
    std::vector<std::string> pars;  // each ended board's par, as the solver gives it
    Phase prev = Phase::Other;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        if (now == Phase::Rules && prev != Phase::Rules && ++rules_seen > 1) {
            const std::string line = "Last series: " + std::string(rules_seen == 2 ? "2" : "0") + "   Best: 2";
            told.push_back(shows_text(line) ? line : "rules: " + all_shown());
        }
        if (rules_seen == 3) {
            p.press_key(KEY_RSHIFT);  // leaves the rules, then ends the program in the deal
            prev = now;
            return;
        }
        if (pass_rules(p)) {
            prev = now;
            return;
        }
        if (now == Phase::DealFade && prev != Phase::DealFade) ++game, moves = 0;
        if (now == Phase::Flight && prev != Phase::Flight) ++moves;
        if (now == Phase::Play) {
            if (game == 1 && moves < 3) {
                p.tap_button(colour_not_filling());
            } else if (game <= 2) {
                paint_rest((board.current_colour + 1) % COLOUR_COUNT);
                p.tap_button((board.current_colour + 1) % COLOUR_COUNT);
            } else {
                moves_left = 1;  // the next move is the last one
                p.tap_button(colour_not_filling());
            }
        }
        if (now == Phase::Circling && prev != Phase::Circling) {
            const std::string par = std::to_string(solver_par());
            pars.push_back(par);
            const std::string figures[] = {
                "Moves used: " + std::to_string(moves) + " of 30\nThis board: par " + par +
                    "\nBoards won in this series: 1\nNext board: 29 moves",
                "Moves used: 1 of 29\nThis board: par " + par + "\nBoards won in this series: 2\nNext board: 28 moves",
                "This board: par " + par + "\nThis series: 2 boards won\nBest series: 2",
                "This board: par " + par + "\nThis series: 0 boards won\nBest series: 2",
            };
            const std::string& want = figures[std::min(game, 4) - 1];
            told.push_back(shows_text(want) ? want : "game " + std::to_string(game) + ": " + all_shown());
            p.tap(120, 200);
        }
        prev = now;
    };
    EXPECT_EQ(player.run(game_main), 0);
    ASSERT_EQ(pars.size(), 4u);
    const std::vector<std::string> want = {
        "Moves used: 4 of 30\nThis board: par " + pars[0] + "\nBoards won in this series: 1\nNext board: 29 moves",
        "Moves used: 1 of 29\nThis board: par " + pars[1] + "\nBoards won in this series: 2\nNext board: 28 moves",
        "This board: par " + pars[2] + "\nThis series: 2 boards won\nBest series: 2",
        "Last series: 2   Best: 2",
        "This board: par " + pars[3] + "\nThis series: 0 boards won\nBest series: 2",
        "Last series: 0   Best: 2",
    };
    EXPECT_EQ(told, want);
}

// A board dealt with fewer moves than the exact search proves it needs:
// game over says so, with the bound and the par; the series line follows.
TEST_F(GameTest, GameOverSaysWhenNoOneCouldHaveWonTheBoard) {
    std::string told;
    int16_t bound = 0, par = -1, claimed = 0;
    Phase prev = Phase::Other;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        if (pass_rules(p)) {
            prev = now;
            return;
        }
        if (now == Phase::DealFade && prev != Phase::DealFade) board_allowance = moves_left = 4;
        if (now == Phase::Play) p.tap_button(colour_not_filling());
        if (now == Phase::Circling && prev != Phase::Circling) {
            // The screen tells the bound proven when the board ended; the
            // search may have proven more since.
            bound = solver_lower_bound();
            par = solver_par();
            for (int16_t n = 5; n <= bound; ++n)
                if (shows_text("This board: par " + std::to_string(par) + "\nIt needs at least " + std::to_string(n) +
                               " moves\nThis series: 0 boards won\nBest series: 0"))
                    claimed = n;
            told = all_shown();
            p.press_key(KEY_RSHIFT);
        }
        prev = now;
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_GT(claimed, 4) << told;  // the seven colours alone need six moves
    EXPECT_LE(claimed, bound);
    EXPECT_LE(bound, par);
}

// After a loss the colour last played was dimmed; on the rules screen that
// follows every button is lit again, pixel for pixel as on the first one.
TEST_F(GameTest, AfterALossTheRulesShowEveryButtonAtFullBrightness) {
    int rules_seen = 0;
    std::vector<uint16_t> first, again;
    std::vector<int> alphas;
    Phase prev = Phase::Other;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        if (now == Phase::Rules && prev != Phase::Rules && ++rules_seen == 2) {
            again = rest_buttons_pixels();
            for (int b = 0; b < COLOUR_COUNT; ++b) alphas.push_back(sprites[SPR_BUTTON_BASE + b]->alpha);
        }
        if (now == Phase::Rules && first.empty()) first = rest_buttons_pixels();
        prev = now;
        if (rules_seen == 2) {
            p.press_key(KEY_RSHIFT);
            return;
        }
        if (pass_rules(p)) return;
        if (now == Phase::Play) {
            moves_left = 1;
            p.tap_button(colour_not_filling());
        }
        if (now == Phase::Circling && p.frame % 20 == 0) p.tap(120, 200);
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(alphas, std::vector<int>(COLOUR_COUNT, 32));
    ASSERT_EQ(again.size(), first.size());
    int differing = 0;
    for (size_t i = 0; i < first.size(); ++i) differing += first[i] != again[i];
    EXPECT_EQ(differing, 0) << "pixels over the buttons differ from the first rules screen";
}

// Tapping players see the buttons as they are; once a number key has chosen
// a colour, each button shows its digit, and keeps it on every screen after.
TEST_F(GameTest, ANumberKeyPutsTheDigitsOnTheButtons) {
    int moves = 0, checked_before = 0, checked_after = 0, rules_seen = 0;
    Phase prev = Phase::Other;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        if (now == Phase::Rules && prev != Phase::Rules) ++rules_seen;
        prev = now;
        if (rules_seen == 2) {
            for (int b = 0; b < COLOUR_COUNT; ++b) EXPECT_TRUE(button_shows_digit(b)) << "rules, button " << b;
            ++checked_after;
            p.press_key(KEY_RSHIFT);
            return;
        }
        if (pass_rules(p)) return;
        if (now != Phase::Play) {
            if (now == Phase::Circling && p.frame % 20 == 0) p.tap(120, 200);
            return;
        }
        if (moves == 0) {
            for (int b = 0; b < COLOUR_COUNT; ++b) EXPECT_FALSE(button_shows_digit(b)) << "button " << b;
            ++checked_before;
            p.tap_button(colour_not_filling());
        } else if (moves == 1) {
            for (int b = 0; b < COLOUR_COUNT; ++b) EXPECT_FALSE(button_shows_digit(b)) << "after a tap, button " << b;
            p.tap_key(static_cast<uint16_t>(KEY_1 + colour_not_filling()));
        } else {
            for (int b = 0; b < COLOUR_COUNT; ++b) EXPECT_TRUE(button_shows_digit(b)) << "button " << b;
            ++checked_after;
            moves_left = 1;
            p.tap_button(colour_not_filling());
        }
        ++moves;
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(checked_before, 1);
    EXPECT_GE(checked_after, 2);
}

// A tap on the close button leaves the rules screen like any tap; the stylus
// position stays on the button, so the deal that follows sees the request.
TEST_F(GameTest, ATapOnCloseDuringTheRulesEndsTheProgramInTheDeal) {
    int taps = 0;
    player.on_frame = [&](GamePlayer& p) {
        record();
        if (phase() == Phase::Rules && p.frame % 5 == 0 && taps < 2) {
            ++taps;
            p.tap_close();
        }
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(taps, 2);
    for (Phase ph : phases) EXPECT_NE(ph, Phase::Play);
    EXPECT_EQ(cells_alpha(), 0);  // the board never became visible
    EXPECT_TRUE(quit_requested);
}

}  // namespace

namespace {

// What the marks setting must show: every cell and button on its plain or
// marked picture, the switch's frame, and eyes only on awake cells without
// marks. Empty when the screen agrees with marks_shown.
std::string marks_fault() {
    if (sprites[SPR_MARKS_SWITCH]->frame != (marks_shown ? 1 : 0)) return "the switch shows the other setting";
    for (int b = 0; b < COLOUR_COUNT; ++b)
        if (sprites[SPR_BUTTON_BASE + b]->pixels != marks_button_picture(b)->pixels) return "button " + std::to_string(b);
    for (int i = 0; i < CELL_COUNT; ++i) {
        const Sprite* cell = sprites[SPR_CELL_BASE + i];
        if (!cell) continue;
        if (cell->pixels != marks_cell_picture()->pixels) return "cell " + std::to_string(i);
        if (cell->frame >= 8 && sprites[SPR_PUPILS_BASE + i]->active == marks_shown)
            return "the eyes of awake cell " + std::to_string(i);
    }
    return {};
}

// Whether (x, y) lies on a visible pixel of the marks switch.
bool on_switch(int x, int y) {
    const int16_t keep_x = input.stylus_x, keep_y = input.stylus_y;
    input.stylus_x = static_cast<int16_t>(x);
    input.stylus_y = static_cast<int16_t>(y);
    const bool on = sprite_hit_pixel(SPR_MARKS_SWITCH) != 0;
    input.stylus_x = keep_x;
    input.stylus_y = keep_y;
    return on;
}

}  // namespace

// C and a tap on the switch left of the speaker flip the marks on the rules
// screen, in play and during a wave: every cell and button changes picture
// at once and the screen goes on as it was (no move, the rules still typing,
// the wave still running). The switch stays clear of every button.
TEST_F(GameTest, CAndTheSwitchShowAndHideTheMarks) {
    struct Step {
        Phase screen;
        bool by_key;
    };
    const Step steps[] = {{Phase::Rules, true}, {Phase::Rules, false}, {Phase::Play, false},
                          {Phase::Play, true},  {Phase::Wave, true},   {Phase::Wave, false}};
    size_t step = 0;
    int acted_at = -1, glyphs_then = 0;
    uint8_t shown_before = 0, moves_then = 0;
    std::vector<std::string> faults;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = phase();
        if (p.frame == 2) {
            EXPECT_EQ(marks_shown, 0) << "the marks start hidden";
        }
        for (int y = MARKS_SWITCH_Y - MARKS_SWITCH_SIZE / 2; y < MARKS_SWITCH_Y + MARKS_SWITCH_SIZE / 2; ++y)
            for (int x = MARKS_SWITCH_X - MARKS_SWITCH_SIZE / 2; x < MARKS_SWITCH_X + MARKS_SWITCH_SIZE / 2; ++x)
                if (on_switch(x, y) && GamePlayer::buttons_at(x, y) != 0 && faults.size() < 5)
                    faults.push_back("frame " + std::to_string(p.frame) + ": button mask " +
                                     std::to_string(GamePlayer::buttons_at(x, y)) + " under the marks switch at " +
                                     std::to_string(x) + ", " + std::to_string(y) + " in " + phase_name(now));
        if (sprites[SPR_BUTTON_BASE]) {
            const std::string fault = marks_fault();
            if (!fault.empty() && faults.size() < 5) faults.push_back("frame " + std::to_string(p.frame) + ": " + fault);
        }
        if (acted_at >= 0 && p.frame == acted_at + 1) {
            const Step& s = steps[step];
            SCOPED_TRACE(testing::Message() << "step " << step << (s.by_key ? " (C)" : " (switch)"));
            EXPECT_NE(marks_shown, shown_before);
            // A wave may end in the frame of the flip: the move it ends is then counted, and no other.
            const bool wave_ended = s.screen == Phase::Wave && now == Phase::Play;
            if (!wave_ended) {
                EXPECT_EQ(now, s.screen) << phase_name(now);
            }
            if (s.screen == Phase::Rules) {
                EXPECT_EQ(rules_glyphs(), glyphs_then + 2) << "the rules go on typing";
            }
            EXPECT_EQ(moves_left, moves_then - (wave_ended ? 1 : 0)) << "no move made";
            acted_at = -1;
            ++step;
        }
        if (acted_at >= 0) return;
        if (step < std::size(steps) && now == steps[step].screen && (now == Phase::Wave || p.frame % 10 == 0)) {
            shown_before = marks_shown;
            glyphs_then = rules_glyphs();
            moves_then = moves_left;
            acted_at = p.frame;
            if (steps[step].by_key) p.press_key(KEY_C);
            else p.tap(MARKS_SWITCH_X, MARKS_SWITCH_Y);
            return;
        }
        if (now == Phase::Rules && step >= 2) pass_rules(p);
        if (now == Phase::Play && step >= 4 && step < std::size(steps)) p.tap_button(colour_not_filling());  // a wave
        if (step == std::size(steps) && now == Phase::Play) p.press_key(KEY_RSHIFT);
    };
    ASSERT_EQ(player.run(game_main), 0);
    EXPECT_EQ(step, std::size(steps));
    EXPECT_EQ(marks_shown, 0) << "six flips end where they started";
    EXPECT_TRUE(faults.empty()) << faults.front();
}
