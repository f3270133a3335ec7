// save_posix_test.cpp: a writer process killed mid-save (it needs fork, so it
// is left out where a process cannot be forked).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <handheld/save/save.h>
#include "save_fixture.h"
#include "temp_folder.h"

using namespace handheld;

using Bytes = std::vector<uint8_t>;

// A child saves blocks A and B in turn and is killed at random moments: the save file is always exactly one of them.
TEST_F(Save, KilledWriterLeavesOneWholeBlock) {
    constexpr size_t SIZE = 64 * 1024;
    const Bytes a = pattern_bytes(SIZE, 0x11), b = pattern_bytes(SIZE, 0x99);
    Bytes block = a;
    save_open("crash", block.data(), SIZE);
    ASSERT_EQ(save_write(), 1);
    std::mt19937 random(16);
    std::uniform_int_distribution<useconds_t> moment(500, 30000);
    for (int round = 0; round < 16; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (uint32_t i = 0;; ++i) {
                std::memcpy(block.data(), (i & 1) ? b.data() : a.data(), SIZE);
                save_write();
            }
        }
        usleep(moment(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        SCOPED_TRACE(round);
        const Bytes on_disk = folder.read("crash.sav");
        EXPECT_TRUE(on_disk == a || on_disk == b);
        Bytes loaded(SIZE);
        ASSERT_EQ(save_open("crash", loaded.data(), SIZE), 1);
        EXPECT_EQ(loaded, on_disk);
        for (const std::string& name : folder.names()) EXPECT_TRUE(name == "crash.sav" || name == "crash.sav.tmp") << name;
        save_open("crash", block.data(), SIZE);
    }
    ASSERT_EQ(save_write(), 1);  // a stray temporary file is replaced and renamed away
    EXPECT_EQ(folder.names(), std::vector<std::string>{"crash.sav"});
}
