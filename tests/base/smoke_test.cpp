// smoke_test.cpp: the engine library links and its colour helpers work.
#include <gtest/gtest.h>

#include <handheld/image/image.h>
#include <handheld/render/blit.h>

using namespace handheld;

TEST(Smoke, ColourHelpers) {
    EXPECT_EQ(rgb888_to_rgb565(255, 3, 250), COLOUR_KEY);
    EXPECT_EQ(blend565(0x0000, 0xFFFF, 16), 0x7BEF);
}
