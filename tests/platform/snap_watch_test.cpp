// snap_watch_test.cpp: the frame loop's look at a window left at a size of
// its own (a border drag whose last size gave no resize event).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/snap_watch_impl.h"

using namespace handheld;

namespace {

// Feeds scripted window sizes to snap_watch_step one frame at a time and checks the result: -1 for
// nothing to do, otherwise the width to snap to. The SnapWatch carries the state from frame to
// frame, so each scenario starts with a zeroed one. The step asks for the button through
// button_held, which answers from held_now and counts its calls in held_asked; a test has to set
// these two globals before the steps that depend on them.
bool held_now = false;
int held_asked = 0;
bool button_held() {
    ++held_asked;
    return held_now;
}

struct Frame {
    int32_t w, h;
    uint8_t doubled;
    bool held;
    int snap;  // expected result
};

// Runs frames through one watch; the first frame whose result differs, or "".
std::string run(const std::vector<Frame>& frames) {
    SnapWatch watch{};
    for (size_t i = 0; i < frames.size(); ++i) {
        held_now = frames[i].held;
        const int got = snap_watch_step(watch, frames[i].w, frames[i].h, frames[i].doubled, button_held);
        // Stops at the first mismatch, because later results depend on the state the watch has
        // built up by then.
        if (got != frames[i].snap)
            return "frame " + std::to_string(i) + ": " + std::to_string(got) + " instead of " + std::to_string(frames[i].snap);
    }
    return "";
}

std::vector<Frame> repeat(Frame f, int n) { return std::vector<Frame>(static_cast<size_t>(n), f); }
std::vector<Frame> repeat(const std::vector<Frame>& frames, int n) {
    std::vector<Frame> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), frames.begin(), frames.end());
    return out;
}
std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SnapWatch, ASizeOfItsOwnIsSnappedOnceItSettles) {
    // A snap is due on the settle-th frame in a row with an unchanged size, so the scripts expect
    // settle - 1 frames of -1 and then the width.
    const int settle = SNAP_SETTLE_FRAMES;
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"the right size: nothing", repeat({240, 320, 0, false, -1}, 3 * settle) + repeat({480, 640, 1, false, -1}, 3 * settle)},
        {"left at 360 x 460 after a release: snapped by its width once",
         repeat({360, 460, 1, false, -1}, settle - 1) + repeat({360, 460, 1, false, 360}, 1) +
             repeat({480, 640, 1, false, -1}, 2 * settle)},
        {"left at 290 x 380 while small", repeat({290, 380, 0, false, -1}, settle - 1) + repeat({290, 380, 0, false, 290}, 1)},
        {"the window manager still applying the frame loop's own size: no snap",
         repeat({480, 640, 0, false, -1}, settle - 2) + repeat({240, 320, 0, false, -1}, 2 * settle)},
        {"a size that keeps changing is not settled",
         std::vector<Frame>{{300, 400, 0, false, -1}, {301, 400, 0, false, -1}, {302, 400, 0, false, -1}} +
             repeat({303, 401, 0, false, -1}, settle - 1) + repeat({303, 401, 0, false, 303}, 1)},
        {"a button held (a drag going on): wait for the release",
         repeat({400, 500, 0, true, -1}, 3 * settle) + repeat({400, 500, 0, false, -1}, settle - 1) +
             repeat({400, 500, 0, false, 400}, 1)},
        {"a refused snap is asked again, then left alone",
         repeat(repeat({400, 500, 0, false, -1}, settle - 1) + repeat({400, 500, 0, false, 400}, 1), SNAP_MAX_TRIES) +
             repeat({400, 500, 0, false, -1}, 4 * settle)},
        {"no client area: nothing", repeat({0, 0, 0, false, -1}, 3 * settle)},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.frames), "") << c.name;
}

TEST(SnapWatch, APressAfterGivingUpTriesAgain) {
    SnapWatch watch{};
    held_now = false;
    int snaps = 0;
    // Each snap adds 1 to the sum. The size never gets corrected, so the watch asks until its
    // tries are used up.
    for (int i = 0; i < 10 * SNAP_SETTLE_FRAMES; ++i) snaps += snap_watch_step(watch, 400, 500, 0, button_held) >= 0;
    EXPECT_EQ(snaps, SNAP_MAX_TRIES);
    held_now = true;
    // One frame with the button held gives no snap but ends the giving up: the next settle frames
    // bring exactly one new snap.
    EXPECT_EQ(snap_watch_step(watch, 400, 500, 0, button_held), -1);
    held_now = false;
    snaps = 0;
    for (int i = 0; i < SNAP_SETTLE_FRAMES; ++i) snaps += snap_watch_step(watch, 400, 500, 0, button_held) >= 0;
    EXPECT_EQ(snaps, 1);
}

TEST(SnapWatch, ThePointerIsAskedOnlyWhileTheSizeDiffers) {
    SnapWatch watch{};
    held_asked = 0;
    for (int i = 0; i < 20; ++i) snap_watch_step(watch, 240, 320, 0, button_held);
    EXPECT_EQ(held_asked, 0);
    // 240 x 320 undoubled is a right size and needs no look at the button; the first frame at
    // width 250 already asks.
    snap_watch_step(watch, 250, 320, 0, button_held);
    EXPECT_EQ(held_asked, 1);
}

}  // namespace
