// cursor_test.cpp: the game played without a stylus, through the selection
// cursor: a pad alone (its d-pad and a button) wins a board, and the cursor
// shows, moves and hides as a player sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include "game/cursor.h"
#include "support/engine_reset.h"
#include "support/game_player.h"

using namespace handheld;

namespace {

Event pad_event(uint8_t kind, uint8_t control = 0, int16_t value = 0) {
    Event e{};
    e.kind = kind;
    e.pad = 0;
    e.button = control;
    e.value = value;
    return e;
}

// A pad plugged in before the game starts: its presses go down in one frame
// and come up in the next, as a thumb does.
class PadThumb {
public:
    // Queue this frame's events: the releases held back from the last frame first.
    void begin_frame(GamePlayer& p) {
        if (!added) {
            p.queue(pad_event(EVENT_PAD_ADDED));
            added = true;
        }
        for (const Event& e : releases) p.queue(e);
        releases.clear();
    }
    void hat(GamePlayer& p, uint8_t bits) {
        p.queue(pad_event(EVENT_PAD_HAT, 0, bits));
        releases.push_back(pad_event(EVENT_PAD_HAT, 0, 0));
    }
    void button(GamePlayer& p, uint8_t b) {
        p.queue(pad_event(EVENT_PAD_BUTTON_DOWN, b));
        releases.push_back(pad_event(EVENT_PAD_BUTTON_UP, b));
    }

private:
    bool added = false;
    std::deque<Event> releases;
};

class CursorTest : public test_support::EngineTest {
protected:
    GamePlayer player;
    PadThumb thumb;
};

bool cursor_visible() { return sprites[SPR_CURSOR] && sprites[SPR_CURSOR]->active; }

// The pad alone: its button leaves the rules, the d-pad walks the cursor to
// the colour the look-ahead player picks, the button plays it, until the
// board is won; the button then leaves the won screen and the next board is
// dealt with one move fewer. No stylus, no number key; right Shift only ends
// the program once that board is in play.
TEST_F(CursorTest, APadAloneWinsABoard) {
    int moves_made = 0, wait_until = 0, first_allowance = -1, won_in = -1;
    bool won = false, next_board = false;
    player.on_frame = [&](GamePlayer& p) {
        thumb.begin_frame(p);
        if (p.frame < wait_until) return;
        wait_until = p.frame + 2;  // each press comes up before the next goes down
        const Phase now = game_phase();
        if (now == Phase::Rules) {
            if (p.frame > 1) thumb.button(p, 0);
            std::srand(5);  // the deal that follows is reproducible
            return;
        }
        if (now == Phase::Circling) {
            if (!won) won_in = board_allowance - moves_left;
            won = board_full();
            thumb.button(p, 1);  // on, as any key moves the won screen on
            wait_until = p.frame + 20;
            return;
        }
        if (now != Phase::Play || board_full()) return;
        if (first_allowance < 0) first_allowance = board_allowance;
        if (won && board_allowance == first_allowance - 1) {
            next_board = true;
            p.tap_key(KEY_RSHIFT);
            return;
        }
        if (!cursor.shown) {
            thumb.hat(p, PAD_HAT_RIGHT);
            return;
        }
        const int target = solver_choice();
        if (cursor.button == target) {
            ++moves_made;
            thumb.button(p, static_cast<uint8_t>(moves_made % 4));  // any button is Return
            wait_until = p.frame + 20;
            return;
        }
        // The shorter way round the row of seven.
        const int ahead = (target - cursor.button + COLOUR_COUNT) % COLOUR_COUNT;
        thumb.hat(p, ahead <= COLOUR_COUNT / 2 ? PAD_HAT_RIGHT : PAD_HAT_LEFT);
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_TRUE(won);
    EXPECT_TRUE(next_board) << "the pad's button did not leave the won screen";
    EXPECT_GT(moves_made, 0);
    EXPECT_EQ(won_in, moves_made) << "every press of the button on the cursor was one move";
    EXPECT_EQ(number_keys_used, 0);
}

// In play: hidden at first; the first direction press shows it where it is,
// the next ones move it round the row; a stylus tap on the board hides it;
// Return then plays nothing and leaves it hidden, a direction shows it again;
// held, a direction repeats.
TEST_F(CursorTest, TheFirstDirectionShowsItATapHidesItAndHeldItRepeats) {
    struct Step {
        const char* what;
        uint16_t key;  // tapped, or 0 for a stylus tap on the board
        bool visible;
        int button;
    };
    const Step steps[] = {
        {"right, the first direction", KEY_RIGHT, true, 0}, {"right", KEY_RIGHT, true, 1},
        {"left", KEY_LEFT, true, 0},                         {"left, round to the end", KEY_LEFT, true, 6},
        {"a tap on the board", 0, false, 6},                 {"Return while hidden", KEY_RETURN, false, 6},
        {"right, shown again", KEY_RIGHT, true, 6},
    };
    size_t step = 0;
    int wait_until = 0, held_from = -1, moves_at_start = -1;
    bool was_visible_before = true, repeated = false;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = game_phase();
        if (now == Phase::Rules) {
            if (p.frame % 4 == 0) p.tap(120, 200);
            return;
        }
        if (now != Phase::Play || p.frame < wait_until) return;
        if (moves_at_start < 0) {
            moves_at_start = moves_left;
            was_visible_before = cursor_visible();
            return;
        }
        if (step > 0 && step <= std::size(steps)) {
            const Step& s = steps[step - 1];
            EXPECT_EQ(cursor_visible(), s.visible) << s.what;
            EXPECT_EQ(cursor.button, s.button) << s.what;
        }
        if (step < std::size(steps)) {
            const Step& s = steps[step++];
            if (s.key) p.tap_key(s.key);
            else p.tap(120, 80);
            wait_until = p.frame + 3;
            return;
        }
        if (held_from < 0) {  // hold right: one step at once, then repeats
            Event e{};
            e.kind = EVENT_KEY_DOWN;
            e.key = KEY_RIGHT;
            p.queue(e);
            held_from = p.frame;
            ++step;
            return;
        }
        if (p.frame == held_from + 1 + CURSOR_REPEAT_DELAY + 2 * CURSOR_REPEAT_FRAMES) {
            repeated = cursor.button == (6 + 1 + 3) % COLOUR_COUNT;
            EXPECT_TRUE(repeated) << "button " << int{cursor.button};
            p.tap_key(KEY_RSHIFT);
        }
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_FALSE(was_visible_before);
    EXPECT_EQ(step, std::size(steps) + 1);
    EXPECT_TRUE(repeated);
    EXPECT_EQ(moves_left, moves_at_start) << "no key of these played a move";
}

// A stylus game never shows the cursor.
TEST_F(CursorTest, AStylusGameNeverShowsIt) {
    int shown_frames = 0, moves = 0, wait_until = 0;
    player.on_frame = [&](GamePlayer& p) {
        shown_frames += cursor_visible();
        const Phase now = game_phase();
        if (now == Phase::Rules) {
            if (p.frame % 4 == 0) p.tap(120, 200);
            return;
        }
        if (now != Phase::Play || p.frame < wait_until) return;
        if (moves == 3) {
            p.tap_close();
            return;
        }
        p.tap_button(colour_not_filling());
        ++moves;
        wait_until = p.frame + 30;
    };
    EXPECT_EQ(player.run(game_main), 0);
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(shown_frames, 0);
}

}  // namespace
