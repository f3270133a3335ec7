// decoder_bounds_posix_test.cpp: small files whose stated sizes far exceed
// their bytes, against every loader that allocates for a picture, WAV files
// on disk far longer than a sound may be, and music streams good and hostile,
// with the engine's own heap blocks (and, for the files, the bytes read)
// counted.
//
// The test program is linked with the C allocator wrapped (-Wl,--wrap in
// tests/CMakeLists.txt), so every malloc, calloc and realloc the engine's code
// makes passes through the counter below; the PNG library's memory is counted
// through png_seams in png_test.cpp. Left out of the Windows build, whose C
// allocator is imported from a DLL and cannot be wrapped this way.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/audio/music.h>
#include <handheld/base/load_failure.h>
#include "support/gif_fixtures.h"
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>
#include "support/jpeg_fixtures.h"
#include "support/png_fixtures.h"
#include <handheld/render/layer.h>
#include "support/engine_reset.h"
#include "support/temp_folder.h"
#include <handheld/render/layer_load.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include "support/file_bytes.h"
#include "support/wav_fixtures.h"

using namespace handheld;

namespace {

// The blocks asked for while a CountedHeap is in scope.
struct HeapCount {
    bool on = false;
    size_t largest = 0;
    size_t total = 0;
};
HeapCount heap_count;

void note(size_t bytes) {
    if (!heap_count.on) return;
    heap_count.largest = std::max(heap_count.largest, bytes);
    heap_count.total += bytes;
}

struct CountedHeap {
    CountedHeap() { heap_count = HeapCount{true, 0, 0}; }
    ~CountedHeap() { heap_count.on = false; }
    CountedHeap(const CountedHeap&) = delete;
    CountedHeap& operator=(const CountedHeap&) = delete;
};

}  // namespace

extern "C" {
void* __real_malloc(size_t bytes);
void* __real_calloc(size_t count, size_t bytes);
void* __real_realloc(void* block, size_t bytes);

void* __wrap_malloc(size_t bytes) {
    note(bytes);
    return __real_malloc(bytes);
}
void* __wrap_calloc(size_t count, size_t bytes) {
    note(count * bytes);
    return __real_calloc(count, bytes);
}
void* __wrap_realloc(void* block, size_t bytes) {
    note(bytes);
    return __real_realloc(block, bytes);
}
}

namespace {

// What a loader may ask for on a file of a few hundred bytes, whatever it states.
constexpr size_t SMALL_FILE_LARGEST_BLOCK = 256 * 1024;

class DecoderBoundsTest : public test_support::EngineTest {};

TEST_F(DecoderBoundsTest, TheCounterSeesTheEnginesBlocks) {
    CountedHeap counted;
    layer_create_rgb565(2, 100, 100, 0);
    EXPECT_GE(heap_count.largest, size_t{100 * 100 * 2});
    layer_free(2);
}

// GIF: a screen of 4096 x 4096 (16 M pixels, the pixel limit) stated in 13 bytes, with no
// image or a 4 x 4 one: every loader refuses it before allocating the screen.
TEST_F(DecoderBoundsTest, GifScreenLargerThanItsBytesCanFillIsNotAllocated) {
    const std::vector<std::vector<uint8_t>> files = {
        gif_fixtures::runs_file(4096, 4096, {}),
        gif_fixtures::runs_file(4096, 4096, {{0, 0, 4, 4, false, 1}}),
        gif_fixtures::runs_file(2048, 2048, {{0, 0, 2048, 4, false, 1}}),
    };
    for (const auto& gif : files) {
        SCOPED_TRACE(gif.size());
        ASSERT_LT(gif.size(), 1024u);
        const auto n = static_cast<uint32_t>(gif.size());
        CountedHeap counted;
        EXPECT_EQ(image_from_gif(gif.data(), n), nullptr);
        layer_load_gif_indexed(2, gif.data(), n);
        EXPECT_EQ(layers[2].active, 0);
        layer_load_gif_rgb565(3, gif.data(), n);
        EXPECT_EQ(layers[3].active, 0);
        EXPECT_EQ(font_load_gif(9, gif.data(), n), nullptr);
        EXPECT_LE(heap_count.largest, SMALL_FILE_LARGEST_BLOCK);
        EXPECT_LE(heap_count.total, 2 * SMALL_FILE_LARGEST_BLOCK);
    }
}

// The same screen filled by its one image is the picture the file holds: loaded.
TEST_F(DecoderBoundsTest, GifScreenItsImageFillsIsLoaded) {
    const auto gif = gif_fixtures::runs_file(2048, 2048, {{0, 0, 2048, 2048, false, 1}});
    layer_load_gif_indexed(2, gif.data(), static_cast<uint32_t>(gif.size()));
    EXPECT_EQ(layers[2].active, 1);
}

// JPEG: a frame header stating 4096 x 4096 over the scan of a 16 x 16 picture: refused
// before the frame's pixels are allocated.
TEST_F(DecoderBoundsTest, JpegFrameLargerThanItsScanIsNotAllocated) {
    std::vector<uint8_t> file =
        jpeg_fixtures::encode(jpeg_fixtures::make_picture(jpeg_fixtures::Pattern::Noise, 16, 16), {});
    const size_t sof = jpeg_fixtures::find_segment(file, 0xC0);
    ASSERT_NE(sof, 0u);
    file[sof + 5] = 0x10;  // height 4096
    file[sof + 6] = 0x00;
    file[sof + 7] = 0x10;  // width 4096
    file[sof + 8] = 0x00;
    ASSERT_LT(file.size(), 2048u);
    CountedHeap counted;
    EXPECT_EQ(layer_load_jpeg(2, file.data(), static_cast<uint32_t>(file.size())), 0);
    EXPECT_EQ(layers[2].active, 0);
    EXPECT_LE(heap_count.largest, SMALL_FILE_LARGEST_BLOCK);
}

// PNG, both paths: a header stating 2048 x 8000 RGBA over a few bytes of image data. The
// output block (the engine's own) is never allocated; png_test.cpp counts the library's.
TEST_F(DecoderBoundsTest, PngHeaderLargerThanItsDataIsNotAllocated) {
    std::vector<uint8_t> png = png_fixtures::encode(png_fixtures::make_8bit(
        6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 4, [](uint32_t x, uint32_t y, int c) { return (x * 40 + y * 7 + c) & 0xFF; }));
    ASSERT_GT(png.size(), 33u);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, 2048);  // IHDR: the length at 8, the type at 12, width and height at 16 and 20
    put(20, 8000);
    put(29, static_cast<uint32_t>(crc32(0, &png[12], 17)));
    const auto n = static_cast<int32_t>(png.size());
    CountedHeap counted;
    EXPECT_EQ(image_from_png(png.data(), n), nullptr);
    EXPECT_EQ(font_load_png(9, png.data(), n), nullptr);
    EXPECT_LE(heap_count.largest, SMALL_FILE_LARGEST_BLOCK);
}

// WAV: 60,001 frames at 1,000 a second (a 60 KB file) would be longer than a sound may be once
// converted to the mixer's rate; a 4 GiB data chunk in a few bytes. Both are refused before
// the converted samples are allocated.
TEST_F(DecoderBoundsTest, WavLongerThanASoundIsNotAllocated) {
    wav_fixtures::Wav slow;
    slow.bits = 8;
    slow.rate = 1000;
    slow.data.assign(60001, 128);
    wav_fixtures::Wav stated = wav_fixtures::pcm16(wav_fixtures::ramp(4));
    stated.data_size = 0xFFFFFFFF;
    for (const auto& wav : {slow, stated}) {
        const std::vector<uint8_t> bytes = wav_fixtures::encode(wav);
        CountedHeap counted;
        EXPECT_EQ(sound_from_wav(bytes.data(), static_cast<uint32_t>(bytes.size())), -1);
        EXPECT_STREQ(load_failure_reason(), wav.data_size < 0 ? LOAD_TOO_LARGE : LOAD_TRUNCATED);
        EXPECT_LE(heap_count.largest, SMALL_FILE_LARGEST_BLOCK);
    }
}

// Bytes this process has read through the system so far (Linux's /proc/self/io); -1 when the
// system does not say.
int64_t bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

// A WAV file of real samples: the header `head` (its data chunk's size stated as it says), then
// `bytes` bytes of a busy wave, none of them 0, written in pieces.
void write_wav(const std::string& path, const std::vector<uint8_t>& head, uint64_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    std::vector<char> piece(1 << 20);
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(1 + (i * 37 + (i >> 9)) % 255);
    for (uint64_t done = 0; done < bytes; done += piece.size()) {
        out.write(piece.data(), static_cast<std::streamsize>(std::min<uint64_t>(piece.size(), bytes - done)));
    }
    ASSERT_TRUE(out.good()) << path;
}

// WAV files far longer than a sound may be, on disk, with real samples: each is judged from its
// head (at most a megabyte of it read) and refused before its samples are read or allocated
// for; the longest sound kept, a minute at 192,000 Hz in stereo, is read once and held in
// under 64 MB.
TEST_F(DecoderBoundsTest, WavFilesAreJudgedBeforeTheyAreRead) {
    constexpr uint32_t FIVE_MINUTES = 5 * 60 * 22050 * 2;  // 16-bit mono at the mixer's rate: 13 MB
    constexpr uint32_t LARGEST = 60 * 192000 * 4;           // a minute at 192,000 Hz, 16-bit stereo: 46 MB
    constexpr int64_t HEAD = 1024 * 1024 + 64 * 1024;       // the head read, and the stream's own buffer
    struct Case {
        const char* name;
        std::vector<uint8_t> head;
        uint64_t bytes;      // written after the head
        const char* reason;  // null: loaded
    };
    auto stating = [](uint32_t rate, uint16_t channels, uint32_t data_size) {
        wav_fixtures::Wav w;
        w.rate = rate;
        w.channels = channels;
        w.data_size = data_size;
        w.riff_size = 36 + int64_t{data_size};
        return wav_fixtures::encode(w);
    };
    // One second of sound, then a chunk of FIVE_MINUTES bytes after it.
    wav_fixtures::Wav second = wav_fixtures::pcm16(wav_fixtures::ramp(22050, 1));
    second.riff_size = 36 + 44100 + 8 + int64_t{FIVE_MINUTES};
    std::vector<uint8_t> second_then_chunk = wav_fixtures::encode(second);
    wav_fixtures::put_chunk(second_then_chunk, "LIST", {}, FIVE_MINUTES);
    std::vector<uint8_t> claims_4_gib = stating(22050, 1, FIVE_MINUTES);
    claims_4_gib[40] = claims_4_gib[41] = claims_4_gib[42] = claims_4_gib[43] = 0xFF;  // the data chunk's size
    const Case cases[] = {
        {"five minutes at 22,050 Hz", stating(22050, 1, FIVE_MINUTES), FIVE_MINUTES, LOAD_TOO_LARGE},
        {"a second, then a 13 MB chunk", second_then_chunk, FIVE_MINUTES, LOAD_TOO_LARGE},
        {"a data chunk stating 4 GiB over 13 MB", claims_4_gib, FIVE_MINUTES, LOAD_TRUNCATED},
        {"a data chunk stating 13 MB over 1 MB", stating(22050, 1, FIVE_MINUTES), 1024 * 1024, LOAD_TRUNCATED},
        {"a minute at 192,000 Hz in stereo", stating(192000, 2, LARGEST), LARGEST, nullptr},
    };
    if (bytes_read_so_far() < 0) std::printf("bytes read are not counted here: no /proc/self/io\n");
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.at("sound.wav");
        write_wav(path, c.head, c.bytes);
        const int64_t file_bytes = static_cast<int64_t>(c.head.size() + c.bytes);
        const int64_t read_before = bytes_read_so_far();
        int sound = -1;
        {
            CountedHeap counted;
            sound = sound_load_wav(path.c_str());
        }
        const int64_t read = read_before >= 0 ? bytes_read_so_far() - read_before : -1;
        if (c.reason != nullptr) {
            EXPECT_EQ(sound, -1);
            EXPECT_STREQ(load_failure_reason(), c.reason);
            EXPECT_LE(heap_count.total, size_t{HEAD}) << "allocated for what it refused";
            if (read >= 0) {
                EXPECT_LE(read, HEAD) << "read what it refused";
            }
        } else {
            ASSERT_GE(sound, 0) << load_failure_reason();
            EXPECT_EQ(sound_frames(sound), AUDIO_SOUND_MAX_FRAMES);
            EXPECT_LT(heap_count.total, size_t{64} * 1024 * 1024);
            if (read >= 0) {
                EXPECT_LE(read, file_bytes + HEAD - 1024 * 1024) << "read more than once";
            }
            sound_free(sound);
        }
    }
}

// Music: opening a stream takes the decoder's one block (and, for a faster stream, the low-pass's
// weights), whatever the stream says of itself; playing it takes nothing more, so the mix may run in
// the device's callback. Hostile streams (cut, garbled, lying about their comments) stay inside the
// same bound, and music_load adds only the file's own bytes.
TEST_F(DecoderBoundsTest, MusicTakesOneBlockAndNothingWhileItPlays) {
    const std::vector<uint8_t> tune = test_support::file_bytes("assets/sounds/tune_play.ogg");
    const std::vector<uint8_t> fast = test_support::file_bytes("tests/fuzz/corpus/ogg_fuzz/mono_48000.ogg");
    ASSERT_FALSE(tune.empty());
    ASSERT_FALSE(fast.empty());
    constexpr size_t OPEN_MOST = MUSIC_DECODER_BYTES + 64 * 1024;  // the block, and the weights at 48 kHz
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {{"the tune", tune}, {"a 48 kHz stream", fast},
                               {"the tune cut in half", {tune.begin(), tune.begin() + tune.size() / 2}}};
    Case garbled{"the tune's second half garbled", tune};
    for (size_t i = tune.size() / 2; i < tune.size(); ++i) garbled.bytes[i] = static_cast<uint8_t>(i * 131);
    cases.push_back(garbled);
    Case comments{"two billion comments", tune};
    comments.bytes[165] = 0x7F;  // the comment count's top byte
    cases.push_back(comments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        {
            CountedHeap counted;
            opened = music_open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
            EXPECT_LE(heap_count.total, OPEN_MOST);
        }
        if (!opened) continue;
        music_play(0, 100);
        std::vector<int16_t> out(2 * 512);
        CountedHeap counted;
        for (int buffer = 0; buffer < 5 * AUDIO_RATE / 512; ++buffer) audio_mix(out.data(), 512);
        music_fade_out(50);
        audio_mix(out.data(), 512);
        EXPECT_EQ(heap_count.total, 0u) << "the mix allocated while the music played";
    }
    music_close();
    CountedHeap counted;
    ASSERT_TRUE(music_load("assets/sounds/tune_play.ogg"));
    EXPECT_LE(heap_count.total, OPEN_MOST + tune.size());
    music_close();
}

}  // namespace
