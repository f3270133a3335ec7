// load_failure_test.cpp: every decoder, builder and loader says why it
// refused through load_failure_reason, and a success clears the reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <handheld/base/load_failure.h>
#include <handheld/image/file.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include "support/engine_reset.h"
#include "support/file_bytes.h"
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>

using namespace handheld;

namespace {

// The min keeps resize from growing the vector with zero bytes, so a keep beyond the end returns
// the input whole.
std::vector<uint8_t> cut(std::vector<uint8_t> v, size_t keep) {
    v.resize(std::min(keep, v.size()));
    return v;
}

// The first SOF0 marker turned into a progressive frame's (SOF2).
std::vector<uint8_t> progressive(std::vector<uint8_t> v) {
    // Starts after the two-byte SOI marker. Writing the bound as i + 1 < size keeps the pair
    // inside the data and avoids an unsigned wrap on empty input.
    for (size_t i = 2; i + 1 < v.size(); ++i)
        if (v[i] == 0xFF && v[i + 1] == 0xC0) {
            // Only the marker's second byte changes, so the segment lengths and the data after it
            // stay as they were. A file without the marker comes back unchanged.
            v[i + 1] = 0xC2;
            break;
        }
    return v;
}

// Sixteen bytes, longer than the eight-byte PNG signature, so the expected refusal is about the
// content and not about a short input.
const std::vector<uint8_t> TEXT = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '!', '!', '!'};

class LoadFailure : public test_support::EngineTest {};

TEST_F(LoadFailure, EachRefusalSaysWhy) {
    const std::vector<uint8_t> gif = test_support::file_bytes("tour/assets/spinner.gif");
    const std::vector<uint8_t> png = test_support::file_bytes("tour/assets/glow.png");
    const std::vector<uint8_t> sheet = test_support::file_bytes("tour/assets/font.png");  // 512 wide, soft alpha
    const std::vector<uint8_t> jpeg = test_support::file_bytes("tour/assets/landscape.jpg");
    // An unread asset stops the test here; otherwise the rows would feed empty data to the
    // decoders and fail for a misleading reason.
    ASSERT_FALSE(gif.empty() || png.empty() || sheet.empty() || jpeg.empty());
    const auto size32 = [](const std::vector<uint8_t>& v) { return static_cast<uint32_t>(v.size()); };
    // The result goes straight to image_free, so a decode that unexpectedly succeeds does not leak
    // its picture.
    const auto png_image = [](const std::vector<uint8_t>& v) {
        image_free(image_from_png(v.data(), static_cast<int32_t>(v.size())));
    };
    const auto gif_image = [&](const std::vector<uint8_t>& v) { image_free(image_from_gif(v.data(), size32(v))); };
    const auto jpeg_layer = [&](const std::vector<uint8_t>& v) { layer_load_jpeg(3, v.data(), size32(v)); };

    // std::function lets lambdas of different types share one table. The reason stays a plain
    // pointer because the loop compares its address as well as its text.
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* reason;
    };
    // The lambdas hold references to the locals above and do their cutting when called, so the
    // table must not outlive this test. Six bytes of a GIF are just its signature and version:
    // enough to be known as a GIF, hence the truncated reason and not LOAD_NOT_A_GIF.
    const std::vector<Case> cases = {
        {"text as a PNG", [&] { png_image(TEXT); }, LOAD_NOT_A_PNG},
        {"a cut PNG", [&] { png_image(cut(png, png.size() / 2)); }, LOAD_TRUNCATED},
        {"a wide soft-alpha PNG", [&] { png_image(sheet); }, LOAD_TOO_WIDE_ALPHA},
        {"text as a GIF", [&] { gif_image(TEXT); }, LOAD_NOT_A_GIF},
        {"a cut GIF", [&] { gif_image(cut(gif, gif.size() / 2)); }, LOAD_TRUNCATED},
        {"a cut GIF header", [&] { gif_image(cut(gif, 6)); }, LOAD_TRUNCATED},
        {"text as a JPEG", [&] { jpeg_layer(TEXT); }, LOAD_NOT_A_JPEG},
        {"a cut JPEG", [&] { jpeg_layer(cut(jpeg, jpeg.size() / 3)); }, LOAD_TRUNCATED},
        {"a progressive JPEG", [&] { jpeg_layer(progressive(jpeg)); }, LOAD_UNSUPPORTED},
        {"a layer past the table", [&] { layer_load_gif_rgb565(LAYER_COUNT, gif.data(), size32(gif)); }, LOAD_NO_SLOT},
        {"a built-in font slot", [&] { font_load_png(2, sheet.data(), static_cast<int32_t>(sheet.size())); },
         LOAD_NO_SLOT},
        {"a builder given no pixels", [] { image_make_keyed(nullptr, 4, 4, 1); }, LOAD_NO_PIXELS},
        {"a missing file",
         [] {
             FileBuffer file{};
             file_read_all(&file, "no/such/file.png");
             file_release(&file);
         },
         LOAD_UNREADABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbouring rows expect the same LOAD_TRUNCATED, so a loader that set nothing could
        // pass on the reason of the row before. This text matches no row.
        load_failure_set("left over");
        c.load();
        EXPECT_STREQ(load_failure_reason(), c.reason);
        EXPECT_EQ(load_failure_reason(), c.reason) << "the engine's own constant, so callers may compare it";
    }
    // The JPEG rows all aimed at layer 3, and a refused load must not leave it switched on.
    EXPECT_FALSE(layers[3].active);
}

TEST_F(LoadFailure, ASuccessClearsTheReason) {
    const std::vector<uint8_t> gif = test_support::file_bytes("tour/assets/spinner.gif");
    const std::vector<uint8_t> jpeg = test_support::file_bytes("tour/assets/landscape.jpg");
    ASSERT_FALSE(gif.empty() || jpeg.empty());
    // Starts from a failure, so the empty reason below can only come from the successful load. The
    // same is done again before the JPEG, since the GIF has already cleared it.
    load_failure_set(LOAD_BROKEN);
    Image* image = image_from_gif(gif.data(), static_cast<uint32_t>(gif.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(load_failure_reason(), "");
    image_free(image);
    load_failure_set(LOAD_BROKEN);
    EXPECT_EQ(layer_load_jpeg(3, jpeg.data(), static_cast<uint32_t>(jpeg.size())), 1);
    EXPECT_STREQ(load_failure_reason(), "");
    layer_free(3);
}

}  // namespace
