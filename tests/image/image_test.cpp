// image_test.cpp: Image builders, span list bytes, refusals, release and the
// colour reduction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <handheld/image/image.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// Checks the conversion to 16-bit colour and the builders that turn malloc'ed pixel blocks into
// images with run-length lists per row. A typical builder test fills a pixel vector, copies it to
// the heap, hands the copy to a builder and compares the bytes of each row with a list worked out
// by hand. A successful build takes the blocks over and image_free ends their life, while a
// refused build leaves them with the caller. The later tests cover the size limits of the lists,
// null blocks and the shared image registry.
constexpr uint16_t RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F;

// Builders take ownership of their blocks, so they get malloc'ed copies rather than the vector's
// own storage.
template <class T>
T* heap_copy(const std::vector<T>& v) {
    // The extra byte keeps the request above zero for an empty vector, since malloc(0) may return
    // null and would look like a failed allocation.
    auto* p = static_cast<T*>(std::malloc(v.size() * sizeof(T) + 1));
    // An empty vector may give a null data(), which must not go to memcpy even with a length of 0.
    if (!v.empty()) std::memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// The bytes of row y's list, up to the next row's start (or the tail).
std::vector<uint8_t> row_list(const Image* img, uint32_t y, size_t total) {
    // Offsets count bytes from the start of spans, so row y ends where row y + 1 begins. The last
    // row has no successor, hence the total passed in by the caller.
    size_t from = img->row_offsets[y];
    size_t to = y + 1 < img->height ? img->row_offsets[y + 1] : total;
    // Two pointers cannot convert to uint8_t elements, so the braces pick the range constructor
    // and copy the bytes.
    return {img->spans + from, img->spans + to};
}

// Total list bytes, found as the position of the four 0xFF tail bytes after the last row.
size_t lists_total(const Image* img, size_t last_row_bytes) {
    // The caller must give the exact list length of the last row. In the keyed test the last
    // offset is 128 and the row takes 2 bytes, giving 130. A wrong length would also misplace the
    // checks of the tail.
    return img->height == 0 ? 0 : img->row_offsets[img->height - 1] + last_row_bytes;
}

class ImageTest : public test_support::EngineTest {
protected:
};

// Colours a game writes as constants, truncated as rgb888_to_rgb565 and the decoders truncate.
constexpr uint16_t BRICK = rgb565(220, 60, 40);
static_assert(BRICK == 0xD9E5);  // 27, 15, 5
static_assert(rgb565(255, 0, 255) == COLOUR_KEY && rgb565(255, 255, 255) == 0xFFFF && rgb565(0, 0, 0) == 0);
// Without the clamp, 1000 >> 3 = 125 would overflow a five-bit field into its neighbour.
static_assert(rgb565(-40, 256, 1000) == rgb565(0, 255, 255), "components are clamped to 0..255");

}  // namespace

TEST_F(ImageTest, Rgb888ReducesByTruncation) {
    // The pairs sit on either side of a step: 248 is the lowest value reaching 31 in five bits,
    // while 247 gives 30. Likewise 7, 3, 7 drops to black, and 8, 4, 8 sets the lowest bit of each
    // field.
    struct Case {
        uint8_t r, g, b;
        uint16_t want;
    } cases[] = {
        {255, 3, 250, COLOUR_KEY}, {255, 255, 255, 0xFFFF}, {0, 0, 0, 0},     {248, 0, 248, COLOUR_KEY},
        {247, 0, 255, 0xF01F},     {7, 3, 7, 0},            {8, 4, 8, 0x0821}, {0, 252, 0, GREEN},
    };
    for (const Case& c : cases) {
        // The int casts print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(rgb888_to_rgb565(c.r, c.g, c.b), c.want) << int(c.r) << "," << int(c.g);
        EXPECT_EQ(rgb565(c.r, c.g, c.b), c.want) << int(c.r) << "," << int(c.g);
    }
}

TEST_F(ImageTest, Rgb565GivesBackEveryWidenedScreenColour) {
    // The counter is wider than 16 bits because a uint16_t would wrap to 0 and never reach
    // 0x10000.
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const int wide = static_cast<int>(rgb565_to_rgb888(static_cast<uint16_t>(c)));
        ASSERT_EQ(rgb565(wide >> 16, wide >> 8 & 255, wide & 255), c);
    }
}

// A keyed list alternates skipped and visible counts, starting with a skip. A row that starts
// visible therefore opens with 0, and a row that ends transparent stops after its last skip.
TEST_F(ImageTest, KeyedRowsGiveExactSpanBytes) {
    const uint32_t W = 16, H = 64;
    std::vector<uint16_t> px(W * H, RED);
    for (uint32_t x = 0; x < W; ++x) px[0 * W + x] = COLOUR_KEY;  // row 0: all key
    for (uint32_t x = 0; x < 3; ++x) px[1 * W + x] = px[1 * W + 13 + x] = COLOUR_KEY;  // row 1: 3, 10, 3
    // row 2 all visible; row 3: visible, key, visible x14; row 4: key x15, visible
    px[3 * W + 1] = COLOUR_KEY;
    for (uint32_t x = 0; x < 15; ++x) px[4 * W + x] = COLOUR_KEY;

    Image* img = image_make_keyed(heap_copy(px), W, H, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->format, IMAGE_RGB565);
    EXPECT_EQ(img->opaque, 0);
    EXPECT_EQ(img->palette, nullptr);
    EXPECT_EQ(img->width, W);
    EXPECT_EQ(img->height, H);

    // Rows 5..63 are all visible: "0 16" each.
    const size_t total = lists_total(img, 2);
    EXPECT_EQ(row_list(img, 0, total), (std::vector<uint8_t>{16}));
    EXPECT_EQ(row_list(img, 1, total), (std::vector<uint8_t>{3, 10, 3}));
    EXPECT_EQ(row_list(img, 2, total), (std::vector<uint8_t>{0, 16}));
    EXPECT_EQ(row_list(img, 3, total), (std::vector<uint8_t>{0, 1, 1, 14}));
    EXPECT_EQ(row_list(img, 4, total), (std::vector<uint8_t>{15, 1}));
    for (uint32_t y = 5; y < H; ++y) EXPECT_EQ(row_list(img, y, total), (std::vector<uint8_t>{0, 16})) << y;
    EXPECT_EQ(img->row_offsets[0], 0);
    // Rows 0 to 4 take 12 bytes and the 59 rows from 5 to 63 take 118, so the lists end at 130.
    EXPECT_EQ(total, 1u + 3 + 2 + 4 + 2 + 59 * 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(img->spans[total + i], 0xFF);
    image_free(img);
}

TEST_F(ImageTest, IndexedRowsTreatIndexZeroAsTransparent) {
    const uint32_t W = 5, H = 3;
    std::vector<uint8_t> px = {0, 0, 7, 7, 0,   // 2, 2, 1
                               9, 0, 0, 0, 0,   // 0, 1, 4
                               0, 0, 0, 0, 0};  // 5
    // All 256 entries share one colour because transparency hangs on the index, not on the palette
    // colour.
    std::vector<uint16_t> pal(256, BLUE);
    Image* img = image_make_indexed(heap_copy(px), heap_copy(pal), W, H, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->format, IMAGE_INDEXED);
    EXPECT_NE(img->palette, nullptr);
    const size_t total = lists_total(img, 1);
    EXPECT_EQ(row_list(img, 0, total), (std::vector<uint8_t>{2, 2, 1}));
    EXPECT_EQ(row_list(img, 1, total), (std::vector<uint8_t>{0, 1, 4}));
    EXPECT_EQ(row_list(img, 2, total), (std::vector<uint8_t>{5}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(img->spans[total + i], 0xFF);
    image_free(img);
}

// Each triple counts skipped, blended and solid pixels in that order. A blended pixel after a
// solid one needs a new triple with a skip of 0, which is why row 1 has (0, 1, 0) in the middle.
TEST_F(ImageTest, AlphaRowsGiveTriples) {
    // Row 0: alpha 0, 16, 32 repeated -> (1, 1, 1) x 3.
    // Row 1: key at alpha 32 is a skip; alpha 40 counts as blended; 32, 32 solid; then 16.
    // Row 2: all solid -> (0, 0, 9).  Row 3: all alpha 0 -> (9, 0, 0).
    const uint32_t W = 9, H = 4;
    std::vector<uint16_t> px(W * H, GREEN);
    // Row 2 keeps this fill untouched, which makes it the all-solid row.
    std::vector<uint8_t> a(W * H, 32);
    for (uint32_t x = 0; x < W; ++x) a[x] = static_cast<uint8_t>((x % 3) * 16);
    const uint8_t row1_alpha[W] = {32, 32, 40, 32, 32, 16, 0, 0, 16};
    for (uint32_t x = 0; x < W; ++x) a[W + x] = row1_alpha[x];
    px[W + 0] = px[W + 1] = COLOUR_KEY;
    for (uint32_t x = 0; x < W; ++x) a[3 * W + x] = 0;

    // One block holds both planes: 2 bytes per pixel of colour, then 1 byte per pixel of alpha.
    // For 36 pixels the alpha starts at byte 72 of 108.
    auto* block = static_cast<uint16_t*>(std::malloc(W * H * 3));
    std::memcpy(block, px.data(), W * H * 2);
    std::memcpy(reinterpret_cast<uint8_t*>(block + W * H), a.data(), W * H);
    Image* img = image_make_alpha(block, W, H, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->format, IMAGE_RGB565_ALPHA);
    EXPECT_EQ(img->alpha_plane, reinterpret_cast<const uint8_t*>(block + W * H));
    const size_t total = lists_total(img, 3);
    EXPECT_EQ(row_list(img, 0, total), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(row_list(img, 1, total), (std::vector<uint8_t>{2, 1, 2, 0, 1, 0, 2, 1, 0}));
    EXPECT_EQ(row_list(img, 2, total), (std::vector<uint8_t>{0, 0, 9}));
    EXPECT_EQ(row_list(img, 3, total), (std::vector<uint8_t>{9, 0, 0}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(img->spans[total + i], 0xFF);
    image_free(img);
}

TEST_F(ImageTest, OpaqueArgumentBuildsNoSpans) {
    // Opaque pictures have no width limit and examine no pixel.
    const uint32_t W = 300, H = 2;
    auto* px = static_cast<uint16_t*>(std::malloc(W * H * 3));
    std::memset(px, 0xAB, W * H * 3);  // pixel values irrelevant, never examined
    Image* a = image_make_alpha(px, W, H, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->opaque, 1);
    EXPECT_EQ(a->row_offsets, nullptr);
    EXPECT_EQ(a->spans, nullptr);
    EXPECT_EQ(a->alpha_plane, reinterpret_cast<const uint8_t*>(px + W * H));
    image_free(a);

    // The block stays uninitialised on purpose, as an opaque build must not read it.
    Image* k = image_make_keyed(static_cast<uint16_t*>(std::malloc(W * H * 2)), W, H, 1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->opaque, 1);
    EXPECT_EQ(k->spans, nullptr);
    image_free(k);

    Image* i = image_make_indexed(static_cast<uint8_t*>(std::malloc(W * H)),
                                  static_cast<uint16_t*>(std::malloc(512)), W, H, 1);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->opaque, 1);
    EXPECT_EQ(i->row_offsets, nullptr);
    image_free(i);
}

// The opaque field follows the argument, not the pixels: a fully visible picture built with 0
// still gets spans. Two rows of {0, 2} make the total of 4.
TEST_F(ImageTest, TransparentFlagStaysZeroWithoutTransparentPixels) {
    std::vector<uint16_t> px(4, RED);
    Image* img = image_make_keyed(heap_copy(px), 2, 2, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->opaque, 0);
    ASSERT_NE(img->spans, nullptr);
    EXPECT_EQ(row_list(img, 0, 4), (std::vector<uint8_t>{0, 2}));
    image_free(img);
}

TEST_F(ImageTest, HeightZeroGetsOnlyTheTail) {
    // Height 0 needs no pixels, but a null block would be refused, so a small one is passed.
    Image* k = image_make_keyed(static_cast<uint16_t*>(std::malloc(2)), 16, 0, 0);
    ASSERT_NE(k, nullptr);
    EXPECT_NE(k->row_offsets, nullptr);
    ASSERT_NE(k->spans, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(k->spans[i], 0xFF);
    image_free(k);

    Image* a = image_make_alpha(static_cast<uint16_t*>(std::malloc(2)), 16, 0, 0);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->spans[i], 0xFF);
    image_free(a);
}

// Pictures the span format cannot describe are refused, and the caller keeps its blocks.
TEST_F(ImageTest, RefusesPicturesThatBreakTheSpanFormat) {
    // The limit applies to the list bytes without the tail. For keyed rows, 255 alternating pixels
    // give a leading 0 plus 255 counts of 1, so 256 bytes; 255 rows make 65,280 and fit, while 256
    // rows make 65,536.
    struct Case {
        const char* name;
        int32_t format;
        uint32_t width, height;
        enum { VISIBLE, ALTERNATE, CLEAR } pattern;  // ALTERNATE gives the most bytes per row
        bool accepted;
    } cases[] = {
        {"keyed 255 wide", IMAGE_RGB565, 255, 1, Case::VISIBLE, true},
        {"keyed 256 wide", IMAGE_RGB565, 256, 1, Case::VISIBLE, false},
        {"keyed 256 wide, all transparent", IMAGE_RGB565, 256, 1, Case::CLEAR, false},
        {"indexed 256 wide", IMAGE_INDEXED, 256, 1, Case::VISIBLE, false},
        {"alpha 256 wide", IMAGE_RGB565_ALPHA, 256, 1, Case::VISIBLE, false},
        // 255 alternating pixels starting visible give 256 bytes a row.
        {"keyed 255 rows of 256 bytes", IMAGE_RGB565, 255, 255, Case::ALTERNATE, true},
        {"keyed 256 rows of 256 bytes", IMAGE_RGB565, 255, 256, Case::ALTERNATE, false},
        {"indexed 256 rows of 256 bytes", IMAGE_INDEXED, 255, 256, Case::ALTERNATE, false},
        // Alternating solid and transparent: 128 triples = 384 bytes a row; 170 rows fit, 171 do not.
        {"alpha 170 rows of 384 bytes", IMAGE_RGB565_ALPHA, 255, 170, Case::ALTERNATE, true},
        {"alpha 171 rows of 384 bytes", IMAGE_RGB565_ALPHA, 255, 171, Case::ALTERNATE, false},
        // The exact limit: 65,535 bytes fit, 65,536 do not.
        {"keyed 65535 rows of 1 byte", IMAGE_RGB565, 1, 65535, Case::CLEAR, true},
        {"keyed 32767 rows of 2 bytes", IMAGE_RGB565, 1, 32767, Case::VISIBLE, true},
        {"keyed 32768 rows of 2 bytes", IMAGE_RGB565, 1, 32768, Case::VISIBLE, false},
        {"indexed 65536 rows of 1 byte", IMAGE_INDEXED, 1, 65536, Case::CLEAR, false},
    };
    auto visible = [](const Case& c, size_t i) {
        return c.pattern == Case::VISIBLE || (c.pattern == Case::ALTERNATE && (i % c.width) % 2 == 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t n = size_t{c.width} * c.height;
        Image* img = nullptr;
        if (c.format == IMAGE_INDEXED) {
            auto* px = static_cast<uint8_t*>(std::malloc(n));
            auto* pal = static_cast<uint16_t*>(std::malloc(512));
            // The bool becomes index 1 for visible and 0 for transparent.
            for (size_t i = 0; i < n; ++i) px[i] = visible(c, i);
            img = image_make_indexed(px, pal, c.width, c.height, 0);
            // A refusal hands nothing over, so both blocks must be released here; after success
            // they belong to the image.
            if (!img) std::free(px), std::free(pal);
        } else {
            // Sized for colour plus alpha so that one buffer serves both formats; the keyed
            // builder is given just the pixel pointer.
            auto* px = static_cast<uint16_t*>(std::malloc(n * 3));
            auto* alpha = reinterpret_cast<uint8_t*>(px + n);
            for (size_t i = 0; i < n; ++i) {
                px[i] = visible(c, i) ? RED : COLOUR_KEY;
                alpha[i] = visible(c, i) ? 32 : 0;
            }
            img = c.format == IMAGE_RGB565 ? image_make_keyed(px, c.width, c.height, 0)
                                           : image_make_alpha(px, c.width, c.height, 0);
            if (!img) std::free(px);
        }
        EXPECT_EQ(img != nullptr, c.accepted);
        // Only the accepted 255-row case gets here: the last row starts at 254 * 256 = 65,024 and
        // the tail at 65,280.
        if (img && c.pattern == Case::ALTERNATE && c.format == IMAGE_RGB565) {
            EXPECT_EQ(img->row_offsets[c.height - 1], (c.height - 1) * 256);
            EXPECT_EQ(img->spans[c.height * 256], 0xFF);
        }
        // For refused cases img is null, which image_free accepts.
        image_free(img);
    }
}

// Null blocks are refused on the opaque path too, although no pixel is examined there. The pixel
// block of the refused indexed call remains the caller's to free.
TEST_F(ImageTest, RefusesMissingBlocks) {
    EXPECT_EQ(image_make_keyed(nullptr, 4, 4, 0), nullptr);
    EXPECT_EQ(image_make_alpha(nullptr, 4, 4, 1), nullptr);
    auto* px = static_cast<uint8_t*>(std::malloc(16));
    EXPECT_EQ(image_make_indexed(px, nullptr, 4, 4, 1), nullptr);
    std::free(px);
}

TEST_F(ImageTest, FreeAndRegistry) {
    image_free(nullptr);

    // With a count of 0, image_free_all has no entries to release and must leave the count at 0.
    image_registry_count = 0;
    image_free_all();
    EXPECT_EQ(image_registry_count, 0);

    std::vector<uint16_t> px(16, COLOUR_KEY);
    image_registry[0] = image_make_keyed(heap_copy(px), 4, 4, 0);
    image_registry[1] = image_make_keyed(heap_copy(px), 4, 4, 1);
    std::vector<uint8_t> ipx(16, 3);
    image_registry[2] = image_make_indexed(heap_copy(ipx), heap_copy(std::vector<uint16_t>(256, RED)), 4, 4, 0);
    for (int i = 0; i < 3; ++i) ASSERT_NE(image_registry[i], nullptr);
    // The count is raised by hand because the slots were filled directly; it is set once all three
    // are known to be non-null.
    image_registry_count = 3;
    image_free_all();  // the leak checker of the sanitizer build sees anything left behind
    EXPECT_EQ(image_registry_count, 0);
    EXPECT_EQ(image_registry[0], nullptr);
}
