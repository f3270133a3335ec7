// audio_wav_posix_test.cpp: WAV files loaded from paths that are not what a
// sound file should be: missing, a folder, a named pipe with no writer (which
// must not block), and a file whose header claims more than it holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/base/load_failure.h>
#include "support/engine_reset.h"
#include "support/temp_folder.h"
#include "support/wav_fixtures.h"

using namespace handheld;

namespace {

class AudioWavFile : public test_support::EngineTest {};

// A file it holds is loaded; missing paths, folders and files that claim more than they hold are not.
TEST_F(AudioWavFile, PathsThatHoldNoSoundAreRefused) {
    TempFolder folder;
    const std::vector<uint8_t> good = wav_fixtures::encode(wav_fixtures::pcm16(wav_fixtures::ramp(50)));
    folder.write("good.wav", good);
    wav_fixtures::Wav claims = wav_fixtures::pcm16(wav_fixtures::ramp(50));
    claims.data_size = 4000;  // 100 bytes held
    folder.write("claims_more.wav", wav_fixtures::encode(claims));
    std::vector<uint8_t> cut = good;
    cut.resize(good.size() - 7);
    folder.write("cut.wav", cut);
    ASSERT_EQ(mkdir(folder.at("folder.wav").c_str(), 0755), 0);

    const int sound = sound_load_wav(folder.at("good.wav").c_str());
    ASSERT_GE(sound, 0) << load_failure_reason();
    EXPECT_EQ(sound_frames(sound), 50);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.wav", LOAD_UNREADABLE},
        {"folder.wav", LOAD_UNREADABLE},
        {"claims_more.wav", LOAD_TRUNCATED},
        {"cut.wav", LOAD_TRUNCATED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound_load_wav(folder.at(c.name).c_str()), -1) << c.name;
        EXPECT_STREQ(load_failure_reason(), c.reason) << c.name;
    }
    EXPECT_EQ(sound_load_wav(nullptr), -1);
    EXPECT_STREQ(load_failure_reason(), LOAD_UNREADABLE);
    EXPECT_EQ(sound_frames(sound), 50) << "refusals leave the loaded sound alone";
}

// A named pipe with no writer would hold an open that waits: the load is refused at once.
TEST_F(AudioWavFile, NamedPipeIsRefusedAtOnce) {
    TempFolder folder;
    const std::string path = folder.at("pipe.wav");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    auto result = std::async(std::launch::async, [&] {
        const int loaded = sound_load_wav(path.c_str());
        return std::make_pair(loaded, std::string(load_failure_reason()));
    });
    if (result.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on the pipe";
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    const auto [loaded, reason] = result.get();
    EXPECT_EQ(loaded, -1);
    EXPECT_EQ(reason, LOAD_UNREADABLE);
}

}  // namespace
