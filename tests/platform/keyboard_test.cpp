// keyboard_test.cpp: the whole keyboard and the typed text, fed as window
// events through frame_sync on the virtual clock, as a game sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <handheld/platform/event.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "support/started_engine.h"
#include "support/virtual_clock.h"

using namespace handheld;

namespace {

class KeyboardTest : public test_support::StartedEngineTest {
protected:
    // A key press typing `text` (a code point, 0 for none), as the window system reports it.
    static void press(uint16_t key, uint32_t text = 0) {
        Event event = virtual_clock::blank_event(EVENT_KEY_DOWN);
        event.key = key;
        event.text = text;
        virtual_clock::push(event);
    }
    static void release(uint16_t key) { virtual_clock::key_up(key); }
    // The three states of a key in this frame, as "dpr" with '-' for each that is off.
    static std::string states(uint16_t key) {
        std::string s = "---";
        if (keyboard_held(key)) s[0] = 'd';
        if (keyboard_pressed(key)) s[1] = 'p';
        if (keyboard_released(key)) s[2] = 'r';
        return s;
    }
};

// What the pump takes before each frame, and the key's states after it: held,
// tapped within one pump, tapped again, down-up-down, for keys without a slot
// and keys with one alike.
TEST_F(KeyboardTest, EveryKeyHasHeldPressedAndReleasedEdges) {
    enum Pump { NOTHING, DOWN, UP, TAP, DOWN_UP_DOWN };
    struct Step {
        Pump pump;
        const char* after;
    };
    const Step script[] = {
        {DOWN, "dp-"}, {NOTHING, "d--"}, {NOTHING, "d--"}, {UP, "--r"}, {NOTHING, "---"},
        {TAP, "dp-"},  {NOTHING, "--r"}, {NOTHING, "---"},
        {TAP, "dp-"},  {TAP, "d--"},     {NOTHING, "--r"},  // taps in frames in a row join, as a held slot's
        {DOWN_UP_DOWN, "dp-"}, {NOTHING, "d--"}, {UP, "--r"}, {NOTHING, "---"},
    };
    const uint16_t keys[] = {KEY_SPACE, KEY_A, KEY_Z, KEY_0, KEY_9, KEY_F1, KEY_F12, KEY_TAB,
                             KEY_BACKSPACE, KEY_LCTRL, KEY_KP_ENTER, KEY_PAGEDOWN, KEY_M, KEY_RIGHT};
    for (uint16_t key : keys) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        int frame = 0;
        for (const Step& step : script) {
            if (step.pump == DOWN || step.pump == TAP || step.pump == DOWN_UP_DOWN) press(key);
            if (step.pump == UP || step.pump == TAP || step.pump == DOWN_UP_DOWN) release(key);
            if (step.pump == DOWN_UP_DOWN) press(key);
            frame_sync();
            EXPECT_EQ(states(key), step.after) << "frame " << frame;
            EXPECT_EQ(states(key == KEY_SPACE ? KEY_B : KEY_SPACE), "---") << "frame " << frame;
            ++frame;
        }
    }
}

// The typed characters of a frame, in order, as UTF-8; the next frame starts empty.
// Control characters type nothing, and a frame keeps whole characters only.
TEST_F(KeyboardTest, TypedTextIsTheFramesCharactersAsUtf8) {
    struct Case {
        std::u32string typed;
        const char* text;
    };
    const std::string full(KEYBOARD_TEXT_SIZE - 2, 'x');  // one byte left: a two-byte letter does not fit
    const Case cases[] = {
        {U"", ""},
        {U"Ab 1", "Ab 1"},
        {U"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {U"\u20ac\U0001F600", "\xe2\x82\xac\xf0\x9f\x98\x80"},
        {U"a\r\b\t\x7f\x1b" U"b", "ab"},
        {std::u32string(full.begin(), full.end()) + U"\u00e9z", nullptr},
    };
    for (const Case& c : cases) {
        for (char32_t ch : c.typed) {
            press(KEY_A, static_cast<uint32_t>(ch));
            release(KEY_A);
        }
        frame_sync();
        const std::string want = c.text ? c.text : full + "z";
        EXPECT_EQ(std::string(keyboard.text), want);
        frame_sync();
        EXPECT_STREQ(keyboard.text, "");
    }
}

// Escape (with catch_quit), F11 and Alt+Return stay the frame loop's; a key
// with no code and codes out of range read as up.
TEST_F(KeyboardTest, FrameLoopKeysAndUnknownCodesStayOut) {
    catch_quit = 1;
    press(KEY_ESCAPE);
    press(KEY_F11);
    virtual_clock::key_down(KEY_RETURN, KEY_MOD_ALT);
    press(KEY_NONE, 'q');
    frame_sync();
    window_fullscreen = 0;
    EXPECT_EQ(quit_pending, 1);
    for (int key : {int{KEY_ESCAPE}, int{KEY_F11}, int{KEY_RETURN}, int{KEY_NONE}, -1, int{KEY_COUNT}, 100000})
        EXPECT_EQ(states(static_cast<uint16_t>(key)), "---") << "key " << key;
    EXPECT_FALSE(keyboard_held(-1));
    EXPECT_FALSE(keyboard_pressed(KEY_COUNT));
    EXPECT_STREQ(keyboard.text, "q");  // the character came all the same
}

}  // namespace
