// save_posix_test.cpp: a writer process killed mid-save, and what a user can
// leave at a temporary file's name: a named pipe, links (they need fork,
// mkfifo and symlink, so they are left out where those are missing; a folder
// and a stray file there: save_test.cpp).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <handheld/save/save.h>
#include "support/save_fixture.h"
#include "support/temp_folder.h"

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

namespace {

// The save call run in a child process that an alarm ends if it waits (on a
// named pipe, say): its result, or -1 when it did not return.
int returned_in_child(int (*write)()) {
    const pid_t child = fork();
    if (child < 0) return -2;
    if (child == 0) {
        signal(SIGALRM, SIG_DFL);  // an alarm ends the child even where the parent catches alarms
        alarm(10);
        _exit(write());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a user left at the temporary file's name, and what must hold of it after a save.
struct LeftThere {
    const char* name;
    void (*arrange)(const TempFolder& folder, const std::string& temp);  // temp: the name in the folder
    void (*check)(const TempFolder& folder, const std::string& temp);
};

const Bytes OUTSIDE = pattern_bytes(40, 77);  // the bytes of a file a link names

const LeftThere LEFT_THERE[] = {
    {"NamedPipe",
     [](const TempFolder& f, const std::string& temp) { ASSERT_EQ(mkfifo(f.at(temp).c_str(), 0644), 0); },
     [](const TempFolder& f, const std::string& temp) {
         struct stat info {};
         ASSERT_EQ(lstat(f.at(temp).c_str(), &info), 0);
         EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is left as it was";
     }},
    {"LinkToAFile",
     [](const TempFolder& f, const std::string& temp) {
         f.write("outside", OUTSIDE);
         ASSERT_EQ(symlink(f.at("outside").c_str(), f.at(temp).c_str()), 0);
     },
     [](const TempFolder& f, const std::string& temp) {
         EXPECT_EQ(f.read("outside"), OUTSIDE) << "the linked file keeps its bytes";
         EXPECT_FALSE(std::filesystem::is_symlink(f.at(temp))) << "the link is removed, not followed";
     }},
    {"LinkToNothing",
     [](const TempFolder& f, const std::string& temp) {
         ASSERT_EQ(symlink(f.at("made_through_the_link").c_str(), f.at(temp).c_str()), 0);
     },
     [](const TempFolder& f, const std::string&) {
         EXPECT_FALSE(std::filesystem::exists(f.at("made_through_the_link"))) << "nothing is created through the link";
     }},
};

void PrintTo(const LeftThere& c, std::ostream* os) { *os << c.name; }

class SaveLeftThere : public Save, public ::testing::WithParamInterface<std::tuple<LeftThere, bool>> {};

}  // namespace

// The save (or its backup) returns at once and is in place; what was at the
// temporary name is neither written through nor waited on; the next start reads the new bytes.
TEST_P(SaveLeftThere, SaveReturnsAndTheRestartReadsIt) {
    const auto& [left, backup] = GetParam();
    const std::string target = backup ? "scores.sav.bak" : "scores.sav";
    const std::string temp = target + ".tmp";
    folder.write("scores.sav", pattern_bytes(64, 1));
    folder.write("scores.sav.bak", pattern_bytes(64, 2));
    left.arrange(folder, temp);
    Bytes block(64);
    ASSERT_EQ(save_open("scores", block.data(), 64), 1);
    const Bytes newer = pattern_bytes(64, 9);
    std::copy(newer.begin(), newer.end(), block.begin());
    EXPECT_EQ(returned_in_child(backup ? save_write_backup : save_write), 1);
    left.check(folder, temp);
    EXPECT_EQ(folder.read(target), newer);
    EXPECT_FALSE(std::filesystem::is_symlink(folder.at(target)));
    for (const std::string& name : folder.names())
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name << ": no temporary file is left behind";

    Bytes restarted(64);
    ASSERT_EQ(save_open("scores", restarted.data(), 64), 1);
    if (backup) {
        ASSERT_EQ(save_read_backup(), 1);
    }
    EXPECT_EQ(restarted, newer);
    EXPECT_EQ(returned_in_child(backup ? save_write_backup : save_write), 1) << "and so does every later save";
}
INSTANTIATE_TEST_SUITE_P(Save, SaveLeftThere, ::testing::Combine(::testing::ValuesIn(LEFT_THERE), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "AtTheBackup" : "AtTheSave");
                         });
