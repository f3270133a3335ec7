// gif_test.cpp: GIF decoding into buffers and the four GIF loaders.
//
// Every fixture is encoded in the test with the GIF library's own encoder
// (tests/support/gif_fixtures.h). Destinations carry guard bytes on both sides so a
// write outside them shows in the plain build too; the sanitizer build
// catches reads past the data, which is always held in a block of exactly
// its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/gif_fixtures.h"
#include <handheld/image/gif.h>
#include "image/gif_impl.h"
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include "support/engine_reset.h"
#include "support/file_bytes.h"

using namespace handheld;

namespace {

using gif_fixtures::File;
using gif_fixtures::Picture;
using gif_fixtures::Rgb;
using gif_fixtures::SolidImage;

// Differs from the fills used for destinations (0xEE and 0), so the border between guard and
// destination stays visible.
constexpr uint8_t GUARD = 0xA5;
constexpr size_t GUARD_BYTES = 64;

// A destination of rows x stride pixels of `bpp` bytes, with guard bytes around it.
struct Dest {
    // For 5 x 3 pixels of 2 bytes the block is 64 + 30 + 64 = 158 bytes. It starts as guard bytes
    // throughout, and the body then refills the middle.
    Dest(int stride_, int rows_, int bpp_, uint8_t fill = 0xEE)
        : stride(stride_), rows(rows_), bpp(bpp_),
          bytes(GUARD_BYTES * 2 + static_cast<size_t>(stride_ * rows_ * bpp_), GUARD) {
        std::fill(bytes.begin() + GUARD_BYTES, bytes.end() - GUARD_BYTES, fill);
    }
    void* data() { return bytes.data() + GUARD_BYTES; }
    // For destinations of one byte per pixel, where y * stride + x is also the byte offset;
    // colour() doubles that offset for two-byte pixels.
    uint8_t index(int x, int y) const { return bytes[GUARD_BYTES + static_cast<size_t>(y * stride + x)]; }
    uint16_t colour(int x, int y) const {
        uint16_t c;
        // Copied out with memcpy because the storage is a vector of bytes, which may not be read
        // through a uint16_t pointer.
        std::memcpy(&c, &bytes[GUARD_BYTES + static_cast<size_t>((y * stride + x) * 2)], 2);
        return c;
    }
    bool guards_intact() const {
        return std::all_of(bytes.begin(), bytes.begin() + GUARD_BYTES, [](uint8_t b) { return b == GUARD; }) &&
               std::all_of(bytes.end() - GUARD_BYTES, bytes.end(), [](uint8_t b) { return b == GUARD; });
    }
    // Decodes into the area between the guards, passing stride and rows as the destination's size,
    // and hands back the decoder's result code. An empty file still gets a one-byte block, so the
    // pointer is not null while the size passed is 0.
    int decode(const std::vector<uint8_t>& gif, uint16_t* palette, uint8_t rgb565) {
        // The data sits in a block of exactly its size.
        auto* copy = static_cast<uint8_t*>(std::malloc(std::max<size_t>(gif.size(), 1)));
        if (!gif.empty()) std::memcpy(copy, gif.data(), gif.size());
        const int result = gif_decode(copy, static_cast<uint32_t>(gif.size()), data(), palette, rgb565,
                                      static_cast<int16_t>(stride), static_cast<uint32_t>(rows));
        std::free(copy);
        return result;
    }
    int stride, rows, bpp;
    std::vector<uint8_t> bytes;
};

// Rewrite the logical screen size of an encoded file (the encoder keeps images inside it).
std::vector<uint8_t> with_screen(std::vector<uint8_t> gif, int w, int h) {
    // Bytes 6 to 9 of a GIF hold width and height, low byte first. A width of 3000 (0x0BB8) is
    // stored as 0xB8, then 0x0B. The picture data stays as it was, so the images may now reach
    // past the screen.
    gif[6] = static_cast<uint8_t>(w);
    gif[7] = static_cast<uint8_t>(w >> 8);
    gif[8] = static_cast<uint8_t>(h);
    gif[9] = static_cast<uint8_t>(h >> 8);
    return gif;
}

uint16_t rgb565(Rgb c) { return rgb888_to_rgb565(c.r, c.g, c.b); }

// The file-order rows of an interlaced picture of height h: row indices pass by pass.
std::vector<int> interlace_order(int h) {
    std::vector<int> order;
    // Each pass starts at first[pass] and moves on by step[pass]. For h = 5 the passes give 0,
    // then 4, then 2, then 1 and 3; for h = 1 the last three passes are empty.
    const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = first[pass]; r < h; r += step[pass]) order.push_back(r);
    return order;
}

class GifTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The frame count is a global that the image loader reads, so each test starts from one
        // frame whatever the test before it left behind.
        gif_frame_count = 1;
    }
    void TearDown() override {
        // The kept images are released before the base class tears the engine down.
        for (Image* image : images_) image_free(image);
        EngineTest::TearDown();
    }
    // A loaded Image, released at the end of the test.
    Image* keep(Image* image) {
        // A null image is passed through without being stored, so a test can wrap a load that
        // fails and check the result itself.
        if (image != nullptr) images_.push_back(image);
        return image;
    }
    // Loads from a heap block of exactly the file's size and frees that block before returning. An
    // Image that still pointed into the encoded data would therefore be caught by the sanitizer
    // build as soon as a test reads it.
    static Image* load_image(const std::vector<uint8_t>& gif) {
        auto* copy = static_cast<uint8_t*>(std::malloc(std::max<size_t>(gif.size(), 1)));
        if (!gif.empty()) std::memcpy(copy, gif.data(), gif.size());
        Image* image = image_from_gif(copy, static_cast<uint32_t>(gif.size()));
        std::free(copy);
        return image;
    }
    std::vector<Image*> images_;
};

// ---------------------------------------------------------------------------
// gif_decode
// ---------------------------------------------------------------------------

TEST_F(GifTest, DecodesIndicesAndConvertsTheColourTable) {
    const std::vector<Rgb> colours = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {12, 200, 99}};
    const auto gif = gif_fixtures::single(5, 3, colours, [](int x, int y) { return (x + y) % 4; });
    ASSERT_FALSE(gif.empty());
    Dest dest(5, 3, 1);
    uint16_t palette[256] = {};
    // Mode 0 writes one index byte per pixel and puts the converted table in palette. Mode 1, used
    // below, writes a 16-bit colour per pixel and is given no palette at all.
    ASSERT_EQ(dest.decode(gif, palette, 0), GIF_DECODE_OK);
    EXPECT_EQ(gif_output_mode, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dest.index(x, y), (x + y) % 4) << x << "," << y;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(palette[i], rgb565(colours[static_cast<size_t>(i)]));
    EXPECT_TRUE(dest.guards_intact());

    Dest colour_dest(5, 3, 2);
    ASSERT_EQ(colour_dest.decode(gif, nullptr, 1), GIF_DECODE_OK);
    EXPECT_EQ(gif_output_mode, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(colour_dest.colour(x, y), rgb565(colours[static_cast<size_t>((x + y) % 4)]));
    // Pure red keeps its five bits at the top of the word: 31 << 11 is 0xF800. The fixed number
    // checks the conversion without going through rgb565().
    EXPECT_EQ(gif_colour_table[2], 0xF800);
    EXPECT_TRUE(colour_dest.guards_intact());
}

TEST_F(GifTest, InterlacedRowsLandInPassOrder) {
    // The eight-row case is stored 0, 4, 2, 6, 1, 3, 5, 7.
    EXPECT_EQ(interlace_order(8), (std::vector<int>{0, 4, 2, 6, 1, 3, 5, 7}));
    // Heights 1, 2 and 3 leave some passes without rows, 5 and 8 reach all four, and 9 and 17 give
    // the first pass a second and a third row.
    for (int h : {1, 2, 3, 5, 8, 9, 17}) {
        SCOPED_TRACE(testing::Message() << "height " << h);
        const std::vector<int> order = interlace_order(h);
        File file;
        file.width = 3;
        file.height = h;
        file.global_colours = gif_fixtures::plain_colours(32);
        Picture p = gif_fixtures::picture(3, h, [](int, int y) { return 10 + y; });  // file row i holds 10 + i
        p.interlace = true;
        file.pictures.push_back(p);
        const auto gif = gif_fixtures::encode(file);
        ASSERT_FALSE(gif.empty());
        Dest dest(3, h, 1);
        uint16_t palette[256] = {};
        ASSERT_EQ(dest.decode(gif, palette, 0), GIF_DECODE_OK);
        // order[i] is the row on which file row i must land. At height 8, file row 1 holds index
        // 11 and belongs on row 4. The largest index used is 10 + 16 = 26, inside the 32 colours.
        for (int i = 0; i < h; ++i) EXPECT_EQ(dest.index(1, order[static_cast<size_t>(i)]), 10 + i) << "file row " << i;
        EXPECT_TRUE(dest.guards_intact());
    }
}

TEST_F(GifTest, OnlyTheTablesOwnEntriesAreWritten) {
    const auto gif = gif_fixtures::single(4, 4, gif_fixtures::plain_colours(16), [](int x, int) { return x; });
    uint16_t palette[256];
    // A marker in each entry shows which ones the decoder writes; a zeroed palette could not tell
    // an untouched entry from a black one.
    std::fill(std::begin(palette), std::end(palette), uint16_t{0xABCD});
    Dest dest(4, 4, 1);
    ASSERT_EQ(dest.decode(gif, palette, 0), GIF_DECODE_OK);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[i], rgb565(gif_fixtures::plain_colours(16)[static_cast<size_t>(i)]));
    // The decoder leaves the entries past the file's table as the caller had them, so a caller
    // that wants them zero has to clear the palette first.
    for (int i = 16; i < 256; ++i) EXPECT_EQ(palette[i], 0xABCD) << i;
}

TEST_F(GifTest, EachImageUsesItsOwnTableAndTheStripGrowsDownwards) {
    // Two 4 x 2 images on a 4 x 2 screen, the second with a local table.
    File file;
    file.width = 4;
    file.height = 2;
    file.global_colours = {{255, 0, 0}, {0, 255, 0}};
    file.pictures.push_back(gif_fixtures::picture(4, 2, [](int x, int) { return x & 1; }));
    Picture second = gif_fixtures::picture(4, 2, [](int x, int) { return x & 1; });
    second.local_colours = {{0, 0, 255}, {255, 255, 255}};
    file.pictures.push_back(second);
    const auto gif = gif_fixtures::encode(file);
    ASSERT_FALSE(gif.empty());

    // Four rows make room for both images of two rows. The second one's row 0 lands on destination
    // row 2, although both sit at the top of the screen in the file.
    Dest colours(4, 4, 2);
    ASSERT_EQ(colours.decode(gif, nullptr, 1), GIF_DECODE_OK);
    EXPECT_EQ(colours.colour(0, 0), 0xF800);
    EXPECT_EQ(colours.colour(1, 1), 0x07E0);
    EXPECT_EQ(colours.colour(0, 2), 0x001F);  // second image, below the first
    EXPECT_EQ(colours.colour(3, 3), 0xFFFF);
    EXPECT_TRUE(colours.guards_intact());

    // In index mode the palette left behind is the last image's.
    Dest indices(4, 4, 1);
    uint16_t palette[256] = {};
    ASSERT_EQ(indices.decode(gif, palette, 0), GIF_DECODE_OK);
    // Entry 0 was red in the global table and is blue in the second image's local one, so blue
    // here means that the later table replaced the earlier.
    EXPECT_EQ(palette[0], 0x001F);
    EXPECT_EQ(palette[1], 0xFFFF);
    EXPECT_EQ(indices.index(1, 3), 1);
}

TEST_F(GifTest, TransparencyExtensionsAndStrayBytesChangeNothing) {
    File file;
    file.width = 4;
    file.height = 1;
    file.global_colours = {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}, {4, 5, 6}};
    Picture p = gif_fixtures::picture(4, 1, [](int x, int) { return x; });
    // Marks index 1 as transparent, which a GIF stores in an extension record ahead of the image.
    // The decoder has to step over that record and still draw the pixel.
    p.transparent_index = 1;
    file.pictures.push_back(p);
    auto gif = gif_fixtures::encode(file);
    ASSERT_FALSE(gif.empty());
    // A byte that starts no record, just before the trailer, is passed over.
    gif.insert(gif.end() - 1, uint8_t{0x00});
    Dest dest(4, 1, 2);
    ASSERT_EQ(dest.decode(gif, nullptr, 1), GIF_DECODE_OK);
    EXPECT_EQ(dest.colour(1, 0), rgb565({200, 100, 50}));  // the "transparent" index is drawn
    EXPECT_EQ(dest.colour(3, 0), rgb565({4, 5, 6}));
}

TEST_F(GifTest, ImagesOutsideTheScreenOrTheDestinationAreClipped) {
    struct Case {
        const char* name;
        int screen_w, screen_h;  // the screen the file claims after encoding
        int left, top, w, h;
        int dest_rows;
    };
    // Each case encodes a picture at (left, top) of size w x h, then claims a smaller or equal
    // screen. The destination is as wide as the claimed screen and dest_rows high, so both limits
    // can cut the picture.
    const std::vector<Case> cases = {
        {"inside", 8, 8, 2, 3, 4, 2, 8},
        {"past the right edge", 8, 8, 6, 0, 4, 3, 8},
        {"past the bottom", 8, 8, 0, 6, 3, 4, 8},
        {"wholly right of the screen", 8, 8, 12, 0, 4, 4, 8},
        {"wholly below the screen", 8, 8, 0, 20, 4, 4, 8},
        {"fewer destination rows", 8, 8, 1, 1, 5, 5, 3},
        {"wider than the line buffer", 8, 8, 0, 0, 3000, 2, 8},
        {"wide and offset", 8, 8, 5, 0, 2500, 1, 8},
        {"a whole row wider than the line buffer", 3000, 1, 0, 0, 3000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        // The screen is first made just large enough for the picture, because the encoder accepts
        // nothing outside it; with_screen then writes the claimed size over it.
        file.width = c.left + c.w;
        file.height = c.top + c.h;
        file.global_colours = gif_fixtures::plain_colours(64);
        // Values run from 1 to 60, within the 64 colours and never 0. A 0 in the destination
        // therefore means that no image pixel landed there.
        Picture p = gif_fixtures::picture(c.w, c.h, [](int x, int y) { return 1 + (x + 3 * y) % 60; });
        p.left = c.left;
        p.top = c.top;
        file.pictures.push_back(p);
        const auto gif = with_screen(gif_fixtures::encode(file), c.screen_w, c.screen_h);
        // The signature (6 bytes) and the screen descriptor (7 bytes) make 13, so anything longer
        // holds more than the bare header.
        ASSERT_GT(gif.size(), 13u);
        for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
            // Filled with 0 instead of the default 0xEE, because 0 is the value expected where the
            // picture does not reach.
            Dest dest(c.screen_w, c.dest_rows, 1 + mode, 0);
            uint16_t palette[256] = {};
            ASSERT_EQ(dest.decode(gif, palette, mode), GIF_DECODE_OK);
            EXPECT_TRUE(dest.guards_intact());
            for (int y = 0; y < c.dest_rows; ++y) {
                for (int x = 0; x < c.screen_w; ++x) {
                    // Turns a destination position into a position inside the picture. In the
                    // "inside" case (left 2, top 3), x = 3, y = 4 gives ix = 1, iy = 1 and the
                    // value 1 + (1 + 3) = 5.
                    const int ix = x - c.left, iy = y - c.top;
                    const bool covered = ix >= 0 && ix < c.w && iy >= 0 && iy < c.h;
                    const int expected = covered ? 1 + (ix + 3 * iy) % 60 : 0;
                    if (mode == 0) {
                        ASSERT_EQ(dest.index(x, y), expected) << x << "," << y;
                    } else {
                        // The file has a single table, so gif_colour_table still holds the colours
                        // this picture was drawn with after the decode has returned.
                        const uint16_t colour = covered ? gif_colour_table[expected] : 0;
                        ASSERT_EQ(dest.colour(x, y), colour) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(GifTest, ImagesBeyondTheAllocatedRowsAreDropped) {
    File file;
    file.width = 3;
    file.height = 2;
    file.global_colours = gif_fixtures::plain_colours(8);
    // Image i is filled with index i + 1, so the value of a row tells which image it came from.
    for (int i = 0; i < 5; ++i) file.pictures.push_back(gif_fixtures::picture(3, 2, [i](int, int) { return i + 1; }));
    const auto gif = gif_fixtures::encode(file);
    Dest dest(3, 5, 1, 0);  // room for two and a half images
    uint16_t palette[256] = {};
    // Running out of destination rows is no failure. The first two images land whole, the third
    // gives its top row, and the last two are dropped.
    ASSERT_EQ(dest.decode(gif, palette, 0), GIF_DECODE_OK);
    const int expected_rows[5] = {1, 1, 2, 2, 3};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(dest.index(2, y), expected_rows[y]) << "row " << y;
    EXPECT_TRUE(dest.guards_intact());
}

// A small file with most record kinds: global table, extensions, an interlaced
// image with a local table and a plain one.
std::vector<uint8_t> assorted_gif() {
    File file;
    file.width = 6;
    file.height = 5;
    file.global_colours = gif_fixtures::plain_colours(8);
    Picture a = gif_fixtures::picture(6, 5, [](int x, int y) { return (x * y) % 8; });
    a.interlace = true;
    a.transparent_index = 3;
    a.local_colours = gif_fixtures::plain_colours(4);
    file.pictures.push_back(a);
    Picture b = gif_fixtures::picture(4, 2, [](int x, int) { return x; });
    // Set in from the screen's edges, so the offsets count. In a strip this image starts below the
    // first one's 5 rows, and its two rows land on 5 + 2 = 7 and 8.
    b.left = 1;
    b.top = 2;
    file.pictures.push_back(b);
    return gif_fixtures::encode(file);
}

// A 4 x 2 picture over 8 colours using every index, with `key_at` (or none) holding the key colour.
std::vector<uint8_t> keyed_gif(int key_at, Rgb key = {255, 0, 255}) {
    std::vector<Rgb> colours = gif_fixtures::plain_colours(8);
    // With key_at at -1 the table stays plain and no entry is replaced by the key colour.
    if (key_at >= 0) colours[static_cast<size_t>(key_at)] = key;
    // The picture is 4 wide and index = x + 4 * y, so pixel i in reading order holds index i. The
    // loader tests rely on this to see whether indices were remapped.
    return gif_fixtures::single(4, 2, colours, [](int x, int y) { return x + 4 * y; });
}

TEST_F(GifTest, EveryTruncationFailsWithoutWritingOutside) {
    const auto gif = assorted_gif();
    ASSERT_FALSE(gif.empty());
    // Runs from the empty file to the one that lacks just its last byte, the trailer, so a file is
    // accepted only when it is complete.
    for (size_t n = 0; n < gif.size(); ++n) {
        SCOPED_TRACE(testing::Message() << n << " of " << gif.size() << " bytes");
        const std::vector<uint8_t> part(gif.begin(), gif.begin() + static_cast<long>(n));
        for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
            // Ten rows hold both images of the full file, the last of them ending on row 8. Rows
            // are therefore not dropped for lack of room, and the guards would show a write past
            // the end.
            Dest dest(6, 10, 1 + mode);
            const Dest untouched = dest;
            uint16_t palette[256] = {};
            const int result = dest.decode(part, palette, mode);
            EXPECT_NE(result, GIF_DECODE_OK);
            // A file that was never opened must leave the destination alone. Other failures can
            // come after some rows were written, so for those just the guards are checked.
            if (result == GIF_DECODE_NOT_OPENED) {
                EXPECT_EQ(dest.bytes, untouched.bytes);
            }
            EXPECT_TRUE(dest.guards_intact());
        }
    }
    // The whole file decodes into a destination of the same size, so the failures above come from
    // the cut and not from the fixture.
    Dest dest(6, 10, 1);
    uint16_t palette[256] = {};
    EXPECT_EQ(dest.decode(gif, palette, 0), GIF_DECODE_OK);
}

TEST_F(GifTest, GarbageIsNotOpened) {
    std::vector<uint8_t> garbage(300);
    uint32_t state = 12345;
    // A fixed starting state gives the same bytes on each run, so a failure can be repeated.
    for (uint8_t& b : garbage) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> signed_garbage = garbage;
    // With a valid signature in front, the decoder gets past the first check and has to refuse the
    // data further in.
    std::memcpy(signed_garbage.data(), "GIF89a", 6);
    for (const auto* data : {&garbage, &signed_garbage}) {
        Dest dest(16, 16, 2);
        const Dest untouched = dest;
        const int result = dest.decode(*data, nullptr, 1);
        EXPECT_NE(result, GIF_DECODE_OK);
        // Just the data without a signature is required to leave the destination unchanged; the
        // signed one only has to fail and stay inside the guards.
        if (data == &garbage) {
            EXPECT_EQ(dest.bytes, untouched.bytes);
        }
        EXPECT_TRUE(dest.guards_intact());
    }
    Dest dest(4, 4, 1);
    uint16_t palette[256] = {};
    // A size of 0 is refused both with a null pointer and with a real one.
    EXPECT_EQ(gif_decode(nullptr, 0, dest.data(), palette, 0, 4, 4), GIF_DECODE_NOT_OPENED);
    EXPECT_EQ(gif_decode(garbage.data(), 0, dest.data(), palette, 0, 4, 4), GIF_DECODE_NOT_OPENED);
}

TEST_F(GifTest, ReadMemoryNeverRunsPastTheEnd) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    GifSource source{data, sizeof data, 0};
    GifFileType handle{};
    handle.UserData = &source;
    uint8_t out[8] = {};
    // The five bytes go out as 3, then 2 of the 4 asked for, then 0. A negative length also gives
    // 0 and moves nothing.
    EXPECT_EQ(gif_read_memory(&handle, out, 3), 3);
    EXPECT_EQ(gif_read_memory(&handle, out + 3, 4), 2);  // short read at the end
    EXPECT_EQ(gif_read_memory(&handle, out + 5, 1), 0);
    EXPECT_EQ(gif_read_memory(&handle, out, -1), 0);
    // The position stops at the size and does not count bytes that were asked for but not
    // delivered. out[5] staying 0 shows that nothing was written past the fifth byte.
    EXPECT_EQ(source.position, 5u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0}));
}

// ---------------------------------------------------------------------------
// The loaders
// ---------------------------------------------------------------------------

TEST_F(GifTest, ImageMovesTheLowestKeyToIndexZero) {
    struct Case {
        const char* name;
        int key_at;
        Rgb key;
    };
    // In the third case green 3 drops to 0 and blue 250 to 31 in 5-6-5 form, the same word as
    // {255, 0, 255}. The key is thus looked for after the conversion, not in the file's 24-bit
    // colours.
    const std::vector<Case> cases = {
        {"key at 5", 5, {255, 0, 255}},
        {"key at 0", 0, {255, 0, 255}},
        {"a colour that reduces to the key", 5, {255, 3, 250}},
    };
    const std::vector<Rgb> plain = gif_fixtures::plain_colours(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = keep(load_image(keyed_gif(c.key_at, c.key)));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->format, IMAGE_INDEXED);
        // An image that holds the key is not opaque and comes with spans; the test below expects
        // an opaque one to have none.
        EXPECT_EQ(image->opaque, 0);
        EXPECT_NE(image->spans, nullptr);
        EXPECT_EQ(image->width, 4u);
        EXPECT_EQ(image->height, 2u);
        const auto* pixels = static_cast<const uint8_t*>(image->pixels);
        EXPECT_EQ(image->palette[0], COLOUR_KEY);
        for (int i = 0; i < 8; ++i) {
            // Pixel i held index i in the file; k and 0 trade places.
            const int expected = i == c.key_at ? 0 : (i == 0 ? c.key_at : i);
            EXPECT_EQ(pixels[i], expected) << "pixel " << i;
            // The picture looks the same.
            const uint16_t shown = image->palette[pixels[i]];
            EXPECT_EQ(shown, i == c.key_at ? COLOUR_KEY : rgb565(plain[static_cast<size_t>(i)])) << "pixel " << i;
        }
        // With the key already at 0 nothing trades places, and palette[0] was checked above.
        if (c.key_at != 0) {
            EXPECT_EQ(image->palette[c.key_at], rgb565(plain[0]));
        }
    }
}

TEST_F(GifTest, ImageWithoutKeyIsOpaqueAndTransparencyIndexIsIgnored) {
    File file;
    file.width = 4;
    file.height = 2;
    file.global_colours = gif_fixtures::plain_colours(8);
    Picture p = gif_fixtures::picture(4, 2, [](int x, int y) { return x + 4 * y; });
    // Index 0 is marked transparent in the file, yet the image must come out opaque: the key
    // colour decides this, not the file's own mark.
    p.transparent_index = 0;
    file.pictures.push_back(p);
    Image* image = keep(load_image(gif_fixtures::encode(file)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->opaque, 1);
    EXPECT_EQ(image->spans, nullptr);
    EXPECT_EQ(image->row_offsets, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(image->pixels)[0], 0);
    // Entries past the file's table start zeroed.
    for (int i = 8; i < 256; ++i) EXPECT_EQ(image->palette[i], 0) << i;
}

TEST_F(GifTest, ImageFrameCountMakesAStripAndResets) {
    File file;
    file.width = 50;
    file.height = 150;
    file.global_colours = gif_fixtures::plain_colours(8);
    for (int i = 0; i < 4; ++i)
        file.pictures.push_back(gif_fixtures::picture(50, 150, [i](int, int y) { return (y == 0) ? 4 + i : 1; }));
    const auto gif = gif_fixtures::encode(file);
    // Has to be set just before the load it is meant for, because image_from_gif puts it back to
    // 1, as the check after the load shows.
    gif_frame_count = 4;
    Image* strip = keep(load_image(gif));
    EXPECT_EQ(gif_frame_count, 1);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width, 50u);
    // Four frames of 150 rows, one below the other.
    EXPECT_EQ(strip->height, 600u);
    const auto* pixels = static_cast<const uint8_t*>(strip->pixels);
    // Frame i starts after i * 150 rows of 50 pixels. Frame 2 begins at pixel 15000, and its first
    // row holds index 4 + 2 = 6, while the other rows hold 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[i * 150 * 50], 4 + i) << "frame " << i;

    Image* single = keep(load_image(gif));  // one frame again: the other images are dropped
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->height, 150u);

    // Without the reset on failure, the next load would silently ask for a strip of three frames.
    gif_frame_count = 3;
    EXPECT_EQ(load_image({'G', 'I', 'F'}), nullptr);
    EXPECT_EQ(gif_frame_count, 1);  // reset after a failed load too
}

TEST_F(GifTest, IndexedLayerKeepsFileIndices) {
    const auto keyed = keyed_gif(7);
    layer_load_gif_indexed(2, keyed.data(), static_cast<uint32_t>(keyed.size()));
    const Layer& l = layers[2];
    ASSERT_EQ(l.active, 1);
    EXPECT_EQ(l.format, IMAGE_INDEXED);
    EXPECT_EQ(l.kind, LAYER_OWNED_BITMAP);
    EXPECT_EQ(l.width, 4);
    EXPECT_EQ(l.height, 2);
    EXPECT_EQ(l.opaque, 0);
    const auto* pixels = static_cast<const uint8_t*>(l.pixels);
    // Unlike image_from_gif, this loader leaves the key at the index the file gave it, here 7, and
    // pixel i still holds i.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], i);  // no remap
    EXPECT_EQ(l.palette[7], COLOUR_KEY);
    for (int i = 8; i < 256; ++i) EXPECT_EQ(l.palette[i], 0) << i;

    // Drawn: index 0 is skipped although its colour is not the key; index 7 shows the key colour.
    ASSERT_NE(l.palette[0], 0);
    clip_set(0, 0, 0, SCREEN_WIDTH - 1, 319);
    viewport_set(0, 0, SCREEN_WIDTH - 1, 319);
    background_colour = 0x1234;
    clear_background = 1;
    compose_frame(0, DEPTH_COUNT - 1);
    // Pixel 0 has index 0, so the background shows through. Index 7 sits at x = 3, y = 1 of the
    // picture, hence SCREEN_WIDTH + 3 in the screen buffer.
    EXPECT_EQ(ScreenBuffer[0], 0x1234);
    EXPECT_EQ(ScreenBuffer[1], l.palette[1]);
    EXPECT_EQ(ScreenBuffer[SCREEN_WIDTH + 3], COLOUR_KEY);
    background_colour = 0;

    const auto plain = keyed_gif(-1);
    // Loads over the slot that is still active; the new picture has no key, so the flag must
    // change from 0 to 1.
    layer_load_gif_indexed(2, plain.data(), static_cast<uint32_t>(plain.size()));
    ASSERT_EQ(layers[2].active, 1);
    EXPECT_EQ(layers[2].opaque, 1);
}

TEST_F(GifTest, Rgb565LayerHoldsColours) {
    const std::vector<Rgb> plain = gif_fixtures::plain_colours(8);
    // One run without the key and one with it at index 3. The pixels here are colours, so the key
    // has to show up as a colour value and clears the opaque flag.
    for (int key_at : {-1, 3}) {
        SCOPED_TRACE(testing::Message() << "key at " << key_at);
        const auto gif = keyed_gif(key_at);
        layer_load_gif_rgb565(4, gif.data(), static_cast<uint32_t>(gif.size()));
        const Layer& l = layers[4];
        ASSERT_EQ(l.active, 1);
        EXPECT_EQ(l.format, IMAGE_RGB565);
        EXPECT_EQ(l.width, 4);
        EXPECT_EQ(l.height, 2);
        EXPECT_EQ(l.opaque, key_at < 0 ? 1 : 0);
        const auto* pixels = static_cast<const uint16_t*>(l.pixels);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(pixels[i], i == key_at ? COLOUR_KEY : rgb565(plain[static_cast<size_t>(i)])) << i;
    }
}

TEST_F(GifTest, FontSheetMatchesTheSheetBuilder) {
    // A 32 x 8 grid of 4 x 6 cells: glyph c is c % 4 + 1 pixels wide, the rest key colour.
    const int cell_w = 4, cell_h = 6;
    // The sheet is 128 x 48 pixels and holds 32 * 8 = 256 glyphs, one for each byte value.
    const int w = 32 * cell_w, h = 8 * cell_h;
    const std::vector<Rgb> colours = {{255, 0, 255}, {255, 255, 255}};
    auto index = [&](int x, int y) {
        // Cells are numbered along the rows. Pixel (5, 7) lies in column 1 of cell row 1, so c =
        // 33, and that glyph is 33 % 4 + 1 = 2 pixels wide. The bottom row of each cell stays key
        // colour.
        const int c = (y / cell_h) * 32 + x / cell_w;
        return (x % cell_w) < (c % 4 + 1) && (y % cell_h) < cell_h - 1 ? 1 : 0;
    };
    const auto gif = gif_fixtures::single(w, h, colours, index);
    std::vector<uint16_t> sheet(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet[static_cast<size_t>(y * w + x)] = index(x, y) ? 0xFFFF : COLOUR_KEY;

    // Built from the same picture as plain 16-bit colours, without any GIF decoding, so a
    // difference between the two fonts points to the loader.
    Font* expected = font_from_sheet_keyed(6, sheet.data(), w, h);
    ASSERT_NE(expected, nullptr);
    Font* font = font_load_gif(7, gif.data(), static_cast<uint32_t>(gif.size()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->height, expected->height);
    // Each font is read through its own offsets, so the two may lay out their glyph data
    // differently and still match. A width below 0 counts as no words.
    for (int c = 0; c < 256; ++c) {
        ASSERT_EQ(font->widths[c], expected->widths[c]) << "glyph " << c;
        // Colours then the key plane, width x height words each.
        const size_t words = 2 * static_cast<size_t>(std::max<int>(font->widths[c], 0)) * font->height;
        const uint16_t* got = font->glyphs + font->offsets[c];
        const uint16_t* want = expected->glyphs + expected->offsets[c];
        EXPECT_TRUE(std::equal(got, got + words, want)) << "glyph " << c;
    }
    // The loader also puts the font into the slot it was given, and the returned pointer is that
    // same font.
    EXPECT_EQ(fonts[7], font);
    // Releases both fonts, the expected one in slot 6 and the loaded one in slot 7.
    font_free_all();
}

TEST_F(GifTest, LoadersRefuseWhatCannotBeOpened) {
    const auto good = keyed_gif(5);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0},        // screen descriptor cut short
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // no trailer
        with_screen(good, 0, 2),                           // empty screen
        with_screen(good, 0xFFFF, 0xFFFF),                 // larger than any loader holds
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        // The empty case passes a null pointer along with size 0.
        const uint8_t* data = bad[i].empty() ? nullptr : bad[i].data();
        const auto size = static_cast<uint32_t>(bad[i].size());
        EXPECT_EQ(load_image(bad[i]), nullptr);
        // Fills the slot with a good picture first, so the inactive state checked after the bad
        // load is that load's doing and not left over.
        layer_load_gif_indexed(3, good.data(), static_cast<uint32_t>(good.size()));
        ASSERT_EQ(layers[3].active, 1);
        layer_load_gif_indexed(3, data, size);  // a failed load leaves the slot inactive
        EXPECT_EQ(layers[3].active, 0);
        layer_load_gif_rgb565(3, good.data(), static_cast<uint32_t>(good.size()));
        ASSERT_EQ(layers[3].active, 1);
        layer_load_gif_rgb565(3, data, size);
        EXPECT_EQ(layers[3].active, 0);
        EXPECT_EQ(font_load_gif(8, data, size), nullptr);
    }
    // The valid slots end at LAYER_COUNT - 1. An index past them must be ignored, though the data
    // itself is good.
    layer_load_gif_indexed(LAYER_COUNT, good.data(), static_cast<uint32_t>(good.size()));  // no such layer
}

TEST_F(GifTest, GamePicturesDecodeAtTheirSizes) {
    struct Case {
        const char* path;
        uint32_t width, height;
    };
    const std::vector<Case> cases = {
        {"assets/button_0.gif", 50, 150},  {"assets/button_6.gif", 50, 150},  {"assets/cells.gif", 16, 165},
        {"assets/pupils.gif", 9, 36},      {"assets/creatures.gif", 24, 168}, {"assets/digits.gif", 10, 160},
        {"assets/moves_left.gif", 118, 32}, {"assets/play_again.gif", 116, 27}, {"assets/continue.gif", 112, 27},
        {"assets/won.gif", 240, 160},      {"assets/game_over.gif", 240, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<uint8_t> file = test_support::file_bytes(c.path);
        ASSERT_FALSE(file.empty());
        const uint32_t size = static_cast<uint32_t>(file.size());
        Image* image = keep(image_from_gif(file.data(), size));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        layer_load_gif_rgb565(5, file.data(), size);
        ASSERT_EQ(layers[5].active, 1);
        // An Image holds its size unsigned and a Layer holds it signed, so the expected value is
        // cast to avoid a mixed comparison.
        EXPECT_EQ(layers[5].width, static_cast<int32_t>(c.width));
        EXPECT_EQ(layers[5].height, static_cast<int32_t>(c.height));
        // One byte short of the trailer is refused.
        EXPECT_EQ(image_from_gif(file.data(), size - 1), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Hostile files: images far larger than the screen, coded with the longest runs
// ---------------------------------------------------------------------------

// Data of an image that can no longer land is stepped over undecoded: the rows
// decoded are those up to the last that lands (for an interlaced image, the
// earlier passes whole), and the next image is still read in step.
TEST_F(GifTest, ClippedImageDataIsSteppedOver) {
    struct Case {
        const char* name;
        int screen_w, screen_h;
        std::vector<SolidImage> runs;
        int dest_rows;
        uint32_t rows_decoded;
    };
    // Rows decoded add up by pass. At height 4096 the first three passes take 512, 512 and 1024
    // rows, and the last one stops after rows 1, 3, ... 15, which is 8 more. At height 40 they
    // take 5, 5 and 10, then rows 1, 3, 5 and 7, and the second image adds its 8. With top 15 just
    // image row 0 lands, so decoding stops after one.
    const std::vector<Case> cases = {
        {"inside the screen", 16, 16, {{2, 3, 8, 8, false, 1}}, 16, 8},
        {"taller than the screen", 16, 16, {{0, 0, 4096, 4096, false, 1}}, 16, 16},
        {"below the screen", 16, 16, {{0, 20, 64, 64, false, 1}}, 16, 0},
        {"right of the screen", 16, 16, {{20, 0, 64, 64, false, 1}}, 16, 0},
        {"past the destination rows", 16, 16, {{0, 2, 16, 64, false, 1}}, 5, 3},
        {"interlaced, taller than the screen", 16, 16, {{0, 0, 64, 4096, true, 1}}, 16, 512 + 512 + 1024 + 8},
        {"interlaced, one row lands", 16, 16, {{0, 15, 64, 4096, true, 1}}, 16, 1},
        {"next image after a clipped one", 8, 8, {{0, 0, 8, 40, false, 1}, {0, 0, 8, 8, false, 2}}, 48, 16},
        {"next image after a clipped interlaced one", 8, 8, {{0, 0, 8, 40, true, 1}, {0, 0, 8, 8, false, 2}}, 48,
         5 + 5 + 10 + 4 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gif = gif_fixtures::runs_file(c.screen_w, c.screen_h, c.runs);
        // What each destination row should hold: the index of the image landing there, or -1.
        std::vector<std::vector<int>> expected(static_cast<size_t>(c.dest_rows), std::vector<int>(c.screen_w, -1));
        int base = 0;
        for (const SolidImage& r : c.runs) {
            // Cut to the screen first, then to the destination's rows below. In the case with top
            // 2 and 5 destination rows, image rows 0 to 2 remain, which gives the 3 rows decoded.
            for (int y = r.top; y < std::min(r.top + r.height, c.screen_h); ++y) {
                for (int x = r.left; x < std::min(r.left + r.width, c.screen_w); ++x) {
                    if (base + y < c.dest_rows) expected[static_cast<size_t>(base + y)][static_cast<size_t>(x)] = r.index;
                }
            }
            // The strip moves on by the image's full height, even when most of it was clipped.
            // After an image of 40 rows the next one starts at row 40, which is why those
            // destinations have 48 rows.
            base += r.height;
        }
        for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
            Dest dest(c.screen_w, c.dest_rows, 1 + mode, 0xEE);
            uint16_t palette[256] = {};
            ASSERT_EQ(dest.decode(gif, palette, mode), GIF_DECODE_OK);
            // The count covers a single decode: both modes must give the same number, so it cannot
            // carry over from one call to the next.
            EXPECT_EQ(gif_rows_decoded, c.rows_decoded);
            EXPECT_TRUE(dest.guards_intact());
            const uint16_t colours[3] = {0x0000, 0xFFFF, 0xF800};
            for (int y = 0; y < c.dest_rows; ++y) {
                for (int x = 0; x < c.screen_w; ++x) {
                    const int e = expected[static_cast<size_t>(y)][static_cast<size_t>(x)];
                    if (mode == 0) {
                        ASSERT_EQ(dest.index(x, y), e < 0 ? 0xEE : e) << x << "," << y;
                    } else {
                        // Where nothing landed, both fill bytes read together give 0xEEEE. Index 1
                        // is white and index 2 red in these files.
                        ASSERT_EQ(dest.colour(x, y), e < 0 ? 0xEEEE : colours[e]) << x << "," << y;
                    }
                }
            }
        }
    }
}

// Pixels that must be decoded only to be dropped (rows far wider than the screen, the
// early passes of an interlaced image far taller) are bounded: past the bound the file
// is refused, before the row that would cross it.
TEST_F(GifTest, PixelsDecodedOnlyToBeDroppedAreBounded) {
    struct Case {
        const char* name;
        int screen_w, screen_h;
        SolidImage run;
        uint32_t rows_decoded;
    };
    // In the first case each row has 65535 pixels and the screen takes one, so a row drops 65534.
    // The bound divided by that, rounded down, is the number of whole rows that still fit.
    const std::vector<Case> cases = {
        {"rows wider than the screen", 1, 4096, {0, 0, 65535, 4096, false, 1}, GIF_MAX_DROPPED_PIXELS / 65534},
        // Rows 0 and 8 land (4080 columns dropped each), the rest of the first pass is dropped whole.
        {"interlaced, far taller than the screen", 16, 16, {0, 0, 4096, 65535, true, 1},
         2 + (GIF_MAX_DROPPED_PIXELS - 2 * 4080) / 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gif = gif_fixtures::runs_file(c.screen_w, c.screen_h, {c.run});
        Dest dest(c.screen_w, c.screen_h, 1, 0xEE);
        uint16_t palette[256] = {};
        EXPECT_EQ(dest.decode(gif, palette, 0), GIF_DECODE_TOO_LARGE);
        EXPECT_EQ(gif_rows_decoded, c.rows_decoded);
        // So a refusal for size does not mean an untouched destination; a caller has to throw the
        // picture away on this result.
        EXPECT_EQ(dest.index(0, 0), 1);  // rows before the refusal are written
        EXPECT_TRUE(dest.guards_intact());
    }
}

// Every loader keeps the screen of a file whose one image is far larger, decoding only
// the rows that land.
TEST_F(GifTest, LoadersDecodeOnlyTheScreenOfAHugeImage) {
    // The image has 4096 rows and the screen 16, so a count of 16 after each load shows that the
    // other 4080 rows were not decoded.
    const auto gif = gif_fixtures::runs_file(16, 16, {{0, 0, 4096, 4096, false, 1}});
    const auto size = static_cast<uint32_t>(gif.size());
    Image* image = keep(load_image(gif));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16u);
    EXPECT_EQ(image->height, 16u);
    EXPECT_EQ(gif_rows_decoded, 16u);
    layer_load_gif_indexed(2, gif.data(), size);
    EXPECT_EQ(layers[2].active, 1);
    EXPECT_EQ(gif_rows_decoded, 16u);
    layer_load_gif_rgb565(3, gif.data(), size);
    EXPECT_EQ(layers[3].active, 1);
    // The last pixel of the 16 x 16 layer, at x = 15, y = 15, so the picture was filled down to
    // its far corner.
    EXPECT_EQ(static_cast<const uint16_t*>(layers[3].pixels)[15 * 16 + 15], 0xFFFF);
    EXPECT_EQ(gif_rows_decoded, 16u);
    // The returned font is not checked; what counts here is how many rows the load decoded.
    font_load_gif(9, gif.data(), size);
    EXPECT_EQ(gif_rows_decoded, 16u);
    font_free_all();
}

// No loader makes, and gif_decode fills, a picture of more than IMAGE_MAX_PIXELS.
TEST_F(GifTest, PicturesOverThePixelLimitAreRefused) {
    struct Case {
        const char* name;
        int screen_w, screen_h;
        uint16_t frames;
        bool accepted;
    };
    // 4096 x 4096 is 16777216 pixels, and four frames of 4096 x 1024 come to the same number. One
    // more row or a fifth frame goes over. 32767 is the largest value an int16_t stride can take.
    const std::vector<Case> cases = {
        {"4096 x 4096, the limit", 4096, 4096, 1, true},
        {"4096 x 4097", 4096, 4097, 1, false},
        {"four frames of 4096 x 1024", 4096, 1024, 4, true},
        {"five frames of 4096 x 1024", 4096, 1024, 5, false},
        {"32767 x 32767", 32767, 32767, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted picture is covered by its images (a screen its bytes cannot fill is refused).
        std::vector<gif_fixtures::SolidImage> runs = {{0, 0, 4, 4, false, 1}};
        // One image of full screen size per frame, so each row of the strip is covered.
        if (c.accepted) runs.assign(c.frames, {0, 0, c.screen_w, c.screen_h, false, 1});
        const auto gif = gif_fixtures::runs_file(c.screen_w, c.screen_h, runs);
        const auto size = static_cast<uint32_t>(gif.size());
        gif_frame_count = c.frames;
        Image* image = keep(load_image(gif));
        EXPECT_EQ(image != nullptr, c.accepted);
        // The frame count applies to image_from_gif alone, so the cases with several frames end
        // here and the other loaders see single pictures.
        if (c.frames != 1) continue;
        layer_load_gif_indexed(2, gif.data(), size);
        EXPECT_EQ(layers[2].active, c.accepted ? 1 : 0);
        layer_load_gif_rgb565(3, gif.data(), size);
        EXPECT_EQ(layers[3].active, c.accepted ? 1 : 0);
        layer_free_all();
        // A 4096 x 4096 picture is within the limit, so the refusals below do not apply to it.
        if (c.accepted) continue;
        EXPECT_EQ(font_load_gif(9, gif.data(), size), nullptr);
        // The decoder refuses such a destination before writing anything.
        uint8_t small[16];
        std::fill(std::begin(small), std::end(small), uint8_t{0xEE});
        uint16_t palette[256] = {};
        // The call claims a destination of millions of pixels while the array holds 16 bytes. The
        // size has to be refused before the first write, or this would write far past the array.
        EXPECT_EQ(gif_decode(gif.data(), size, small, palette, 0, static_cast<int16_t>(c.screen_w),
                             static_cast<uint32_t>(c.screen_h)),
                  GIF_DECODE_TOO_LARGE);
        EXPECT_TRUE(std::all_of(std::begin(small), std::end(small), [](uint8_t b) { return b == 0xEE; }));
    }
    font_free_all();
}

// Every fixture decodes; with GIF_SEED_CORPUS_DIR set, they are also written
// there as the fuzz target's seed corpus.
TEST_F(GifTest, FixturesDecodeAndSeedTheFuzzCorpus) {
    // The wide picture is encoded 40 pixels across and then claims a screen of 16, so a corpus
    // made from these files also covers clipping.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> fixtures = {
        {"assorted.gif", assorted_gif()},
        {"keyed.gif", keyed_gif(5)},
        {"plain.gif", keyed_gif(-1)},
        {"wide_clipped.gif",
         with_screen(gif_fixtures::single(40, 3, gif_fixtures::plain_colours(4), [](int x, int) { return x & 3; }),
                     16, 3)},
        {"longest_runs.gif", gif_fixtures::runs_file(16, 16, {{0, 0, 300, 300, false, 1}, {2, 2, 4, 4, true, 2}})},
    };
    const char* dir = std::getenv("GIF_SEED_CORPUS_DIR");
    for (const auto& [name, gif] : fixtures) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(gif.empty());
        // Takes the screen size from the header, low byte first, and makes the destination one
        // screen high. The second image of assorted.gif then falls below the last row and is
        // dropped, and the decode still succeeds.
        Dest dest(gif[6] | gif[7] << 8, gif[8] | gif[9] << 8, 2);
        EXPECT_EQ(dest.decode(gif, nullptr, 1), GIF_DECODE_OK);
        if (dir != nullptr) {
            // The folder has to exist already, since opening a stream does not create it. Binary
            // mode keeps the bytes as they are.
            std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
        }
    }
}

}  // namespace
