// vector_property_test.cpp: random primitives, extreme coordinates included,
// under random viewports and clips, drawn into a test screen with guard rows
// above and below: nothing lands outside the Viewport (lines), the effective
// clip (rectangles, gradients) or the screen (circles).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include "render/vector_impl.h"
#include "support/engine_reset.h"

using namespace handheld;

namespace {

using namespace vector_detail;

constexpr int SW = SCREEN_WIDTH, SH = SCREEN_HEIGHT_MAX;
constexpr int GUARD_ROWS = 8;
constexpr uint16_t UNTOUCHED = 0x0000;
constexpr uint16_t INK = 0xFFFF;  // any weight of at least 1 changes green

struct Area {
    int x0, y0, x1, y1;  // inclusive, in screen pixels
};

class VectorProperty : public test_support::EngineTest {
protected:
    std::vector<uint16_t> buffer = std::vector<uint16_t>(static_cast<size_t>(SH + 2 * GUARD_ROWS) * SW);
    std::mt19937 rng{20240613};

    void SetUp() override {
        EngineTest::SetUp();
        vector_seams = {nullptr, nullptr, buffer.data() + GUARD_ROWS * SW};
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Near the screen mostly, sometimes far off or at the ends of the range.
    int32_t coordinate() {
        switch (pick(0, 5)) {
            case 0: return pick(0, 1) ? INT32_MIN : INT32_MAX;
            case 1: return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(rng);
            case 2: return pick(-70000, 70000);
            default: return pick(-40, 360);
        }
    }

    // A random viewport (now and then empty or past the screen) and clip 0.
    void random_screen_state() {
        viewport_set(static_cast<int16_t>(pick(-30, 250)), static_cast<int16_t>(pick(-30, 330)),
                     static_cast<int16_t>(pick(-30, 270)), static_cast<int16_t>(pick(-30, 350)));
        clip_set(0, static_cast<int16_t>(pick(-30, 250)), static_cast<int16_t>(pick(-30, 330)),
                 static_cast<int16_t>(pick(-30, 270)), static_cast<int16_t>(pick(-30, 350)));
        clear_background = 0;
        compose_frame(DEPTH_COUNT - 1, DEPTH_COUNT - 1);  // computes the effective clips
        clear_background = 1;
        current_clip = 0;
        current_sprite = -1;
    }

    // Every changed pixel of the buffer lies in `area`; the buffer is reset.
    void expect_only_inside(const Area& a, const char* what) {
        for (int row = 0; row < SH + 2 * GUARD_ROWS; ++row)
            for (int x = 0; x < SW; ++x) {
                uint16_t& p = buffer[static_cast<size_t>(row) * SW + x];
                if (p == UNTOUCHED) continue;
                const int y = row - GUARD_ROWS;
                ASSERT_TRUE(x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1)
                    << what << " wrote (" << x << ", " << y << ")";
                p = UNTOUCHED;
            }
    }
};

Area viewport_area() {
    return {std::max<int>(viewport.x0, 0), std::max<int>(viewport.y0, 0), std::min<int>(viewport.x1, SW - 1),
            std::min<int>(viewport.y1, SH - 1)};
}

TEST_F(VectorProperty, RandomPrimitivesStayInsideTheirBounds) {
    for (int round = 0; round < 4000; ++round) {
        random_screen_state();
        const Area lines = viewport_area();
        const ClipRect& e = clip_effective[0];
        const Area clip{e.x0, e.y0, e.x1, e.y1};
        const int32_t x0 = coordinate(), y0 = coordinate(), x1 = coordinate(), y1 = coordinate();
        const auto alpha = static_cast<uint32_t>(pick(1, 32));

        draw_line(x0, y0, x1, y1, INK);
        draw_line_blend(x0, y0, x1, y1, INK, alpha);
        draw_line_aa(x0, y0, x1, y1, INK);
        draw_line_aa_blend(x0, y0, x1, y1, INK, alpha);
        expect_only_inside(lines, "line");

        draw_rect(x0, y0, x1, y1, static_cast<uint8_t>(pick(0, 255)), INK, pick(0, 3) ? INK : COLOUR_KEY, alpha);
        draw_gradient_rect(x0, y0, x1, y1, INK, 0xFFDF, 32);
        expect_only_inside(clip, "rectangle");

        draw_circle(static_cast<int16_t>(x0), static_cast<int16_t>(y0), pick(0, 255), INK,
                    pick(0, 1) ? INK : COLOUR_KEY);
        expect_only_inside({0, 0, SW - 1, SH - 1}, "circle");
        if (HasFatalFailure()) return;
    }
}

}  // namespace
