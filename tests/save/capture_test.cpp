// capture_test.cpp: F12's screenshot and F9's recording, pressed as a player
// presses them, through the frame loop on the virtual clock, read back with
// the engine's own loaders (and, for the recording, with PIL as well).
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <handheld/base/screen.h>
#include <handheld/image/gif.h>
#include <handheld/image/gif_write.h>
#include <handheld/image/image.h>
#include <handheld/image/picture_file.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/save/capture.h>
#include "support/file_bytes.h"
#include "support/save_fixture.h"
#include "support/virtual_clock.h"

using namespace handheld;
using test_support::file_bytes;

namespace {

constexpr int PIXELS = SCREEN_WIDTH * 320;
constexpr int RECORDED = 120;  // three seconds at 40 frames per second

class CaptureTest : public DataFolderTest {
protected:
    std::string folder;
    void SetUp() override {
        DataFolderTest::SetUp();
        virtual_clock::start_engine();
        auto_compose = 0;  // the test draws the ScreenBuffer itself
        frame_sync();
        ASSERT_TRUE(capture_keys_start("capturetest"));
        folder = data.path() + "/capturetest";
    }
    // Tap a key in the next frame's pump and show that frame.
    static void tap(uint16_t key) {
        virtual_clock::key_down(key);
        virtual_clock::key_up(key);
        frame_sync();
    }
    std::vector<std::string> files(const char* extension) const {
        std::vector<std::string> found;
        if (!std::filesystem::exists(folder)) return found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == extension) found.push_back(entry.path().generic_string());
        return found;
    }
};

// A frame of many colours (each pixel its own) or of a few (stripes), moving with n.
void draw(int n) {
    for (int i = 0; i < PIXELS; ++i)
        ScreenBuffer[i] = n % 2 ? static_cast<uint16_t>(i * 7 + n * 131)
                                : static_cast<uint16_t>(0x1082u * static_cast<unsigned>((i / SCREEN_WIDTH + n) % 16));
}

TEST_F(CaptureTest, F12WritesTheScreenAsPngAndNeverOverwrites) {
    draw(1);
    tap(KEY_F12);
    // The file's name as the system gives it, in '/' form (Windows names it with backslashes).
    const std::string first = std::filesystem::path(capture_last_file).generic_string();
    ASSERT_EQ(files(".png").size(), 1u);
    EXPECT_EQ(first, files(".png")[0]);
    EXPECT_NE(first.find("/capturetest-"), std::string::npos);
    Image* shot = image_load(first.c_str());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->format, IMAGE_RGB565);
    ASSERT_EQ(shot->width, uint32_t{SCREEN_WIDTH});
    ASSERT_EQ(shot->height, 320u);
    const auto* pixels = static_cast<const uint16_t*>(shot->pixels);
    EXPECT_TRUE(std::equal(pixels, pixels + PIXELS, ScreenBuffer));
    image_free(shot);

    const std::vector<uint8_t> before = file_bytes(first);
    frame_sync();  // a tap in the very next frame would join the first, as any key's does
    draw(2);
    tap(KEY_F12);  // the same second: the counter moves on
    EXPECT_EQ(files(".png").size(), 2u);
    EXPECT_NE(std::string(capture_last_file), first);
    EXPECT_EQ(file_bytes(first), before);
}

// Each switch turned off: its key writes nothing and still reaches the keyboard table.
TEST_F(CaptureTest, SwitchedOffKeysWriteNothing) {
    capture_screenshot_key = 0;
    capture_record_key = 0;
    for (uint16_t key : {KEY_F12, KEY_F9}) {
        tap(key);
        EXPECT_TRUE(keyboard_pressed(key));
        frame_sync();
    }
    EXPECT_FALSE(capture_recording());
    EXPECT_TRUE(files(".png").empty());
    EXPECT_TRUE(files(".gif").empty());
    EXPECT_STREQ(capture_last_file, "");
}

// F9, three seconds of frames, F9: the frames shown between the presses, as a
// file; midway, the bytes the file had then (frames are written as they come).
std::string record(const std::string& folder, std::vector<std::vector<uint16_t>>& shown, uint64_t* midway) {
    draw(0);
    virtual_clock::key_down(KEY_F9);
    virtual_clock::key_up(KEY_F9);
    for (int n = 0; n < RECORDED; ++n) {
        frame_sync();
        shown.emplace_back(ScreenBuffer, ScreenBuffer + PIXELS);
        draw(n + 1);
        if (n == RECORDED / 2)
            for (const auto& entry : std::filesystem::directory_iterator(folder)) *midway = entry.file_size();
    }
    EXPECT_TRUE(capture_recording());
    virtual_clock::key_down(KEY_F9);
    frame_sync();  // not recorded: the recording ends before this frame
    EXPECT_FALSE(capture_recording());
    return capture_last_file;
}

// Every channel of a shown frame's pixel against the decoded one, in 8-bit
// terms: equal for a frame of 256 colours or fewer, within the colour
// table's rounding otherwise.
void expect_frame(const std::vector<uint16_t>& shown, const uint8_t* rgb, int frame) {
    const bool few = frame % 2 == 0;
    int worst = 0;
    for (int i = 0; i < PIXELS; ++i) {
        const uint32_t want = rgb565_to_rgb888(shown[static_cast<size_t>(i)]);
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int((want >> (16 - 8 * c)) & 0xFF) - int(rgb[i * 3 + c]));
            worst = d > worst ? d : worst;
        }
    }
    if (few)
        EXPECT_EQ(worst, 0) << "frame " << frame;
    else
        EXPECT_LT(worst, GIF_ROUNDING_MAX) << "frame " << frame;
}

TEST_F(CaptureTest, F9RecordsTheFramesShownAsGif) {
    std::vector<std::vector<uint16_t>> shown;
    uint64_t midway = 0;
    const std::string path = record(folder, shown, &midway);
    ASSERT_EQ(files(".gif").size(), 1u);
    ASSERT_EQ(std::filesystem::path(path).generic_string(), files(".gif")[0]);
    const std::vector<uint8_t> bytes = file_bytes(path);
    EXPECT_GT(midway, bytes.size() / 3) << "the first half of the frames was not in the file yet";

    // The library's own reading: the frame count and the delays, 2 and 3 hundredths by turns.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, RECORDED);
    for (int n = 0; n < gif->ImageCount; ++n) {
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, n, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, n % 2 ? 3 : 2) << "frame " << n;
    }
    DGifCloseFile(gif, &error);

    // Our loader: every frame below the previous one, in RGB565, to RGB.
    std::vector<uint16_t> strip(size_t{PIXELS} * RECORDED);
    uint16_t palette[256];
    ASSERT_EQ(gif_decode(bytes.data(), static_cast<uint32_t>(bytes.size()), strip.data(), palette, 1,
                         SCREEN_WIDTH, 320u * RECORDED),
              GIF_DECODE_OK);
    std::vector<uint8_t> rgb(size_t{PIXELS} * 3);
    for (int n = 0; n < RECORDED; ++n) {
        for (int i = 0; i < PIXELS; ++i) {
            const uint32_t c = rgb565_to_rgb888(strip[size_t{PIXELS} * n + i]);
            rgb[i * 3] = uint8_t(c >> 16), rgb[i * 3 + 1] = uint8_t(c >> 8), rgb[i * 3 + 2] = uint8_t(c);
        }
        expect_frame(shown[size_t(n)], rgb.data(), n);
    }
}

// The same recording read by another decoder, PIL, frame by frame as RGB.
TEST_F(CaptureTest, F9RecordingDecodesInPil) {
    if (std::system("python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "SKIP: python3 with PIL (Debian's python3-pil) is not installed";
    std::vector<std::vector<uint16_t>> shown;
    uint64_t midway = 0;
    const std::string path = record(folder, shown, &midway);
    const std::string raw = folder + "/frames.rgb";
    const std::string script =
        "python3 -c \"import sys; from PIL import Image, ImageSequence; "
        "im = Image.open(sys.argv[1]); out = open(sys.argv[2], 'wb'); "
        "[out.write(f.convert('RGB').tobytes()) for f in ImageSequence.Iterator(im)]\" '" +
        path + "' '" + raw + "'";
    ASSERT_EQ(std::system(script.c_str()), 0);
    const std::vector<uint8_t> frames = file_bytes(raw);
    ASSERT_EQ(frames.size(), size_t{PIXELS} * 3 * RECORDED);
    for (int n = 0; n < RECORDED; ++n) expect_frame(shown[size_t(n)], frames.data() + size_t{PIXELS} * 3 * n, n);
}

// A recording left running stops by itself at its length bound, complete.
TEST_F(CaptureTest, RecordingStopsAtItsLengthBound) {
    std::fill(ScreenBuffer, ScreenBuffer + PIXELS, uint16_t{0});  // quick to encode
    tap(KEY_F9);
    for (uint32_t n = 1; n < CAPTURE_MAX_FRAMES; ++n) {
        ASSERT_TRUE(capture_recording()) << "frame " << n;
        frame_sync();
    }
    EXPECT_FALSE(capture_recording());
    frame_sync();
    int error = 0;
    GifFileType* gif = DGifOpenFileName(capture_last_file, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, int(CAPTURE_MAX_FRAMES));
    DGifCloseFile(gif, &error);
}

}  // namespace
