// save_test.cpp: the save slot's cases, its refusals, every failing file
// operation and a full device (a writer killed mid-save: save_posix_test.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <handheld/save/save.h>
#include "support/save_fixture.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

using Bytes = std::vector<uint8_t>;

// Refill a bound block in place (assigning a new vector would move the block away from the slot).
void refill(Bytes& block, uint8_t seed) {
    const Bytes bytes = pattern_bytes(block.size(), seed);
    std::copy(bytes.begin(), bytes.end(), block.begin());
}

}  // namespace

TEST_F(Save, WriteBeforeOpenCreatesNothing) {
    EXPECT_EQ(save_write(), 0);
    EXPECT_EQ(save_write_backup(), 0);
    EXPECT_EQ(save_read(), 0);
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(Save, OpenWithoutFileThenWrite) {
    Bytes block = pattern_bytes(16, 1);
    const Bytes before = block;
    EXPECT_EQ(save_open("scores", block.data(), 16), 0);
    EXPECT_EQ(block, before);
    EXPECT_EQ(std::string(save_slot.path), prefix + "scores.sav");
    EXPECT_EQ(save_write(), 1);
    EXPECT_EQ(folder.read("scores.sav"), block);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"scores.sav"});  // no temporary file left
}

// A shorter file fills the start of the block, a longer one is read up to its size; both count as read.
TEST_F(Save, OpenReadsUpToTheBlockSize) {
    for (size_t file_size : {0, 10, 16, 20}) {
        SCOPED_TRACE(file_size);
        const Bytes file = pattern_bytes(file_size, 100);
        folder.write("scores.sav", file);
        Bytes block = pattern_bytes(16, 1);
        Bytes want = block;
        std::copy_n(file.begin(), std::min<size_t>(file_size, 16), want.begin());
        EXPECT_EQ(save_open("scores", block.data(), 16), 1);
        EXPECT_EQ(block, want);
    }
}

TEST_F(Save, WriteReplacesALongerFile) {
    folder.write("scores.sav", pattern_bytes(64, 9));
    Bytes block = pattern_bytes(16, 1);
    ASSERT_EQ(save_open("scores", block.data(), 16), 1);
    refill(block, 2);
    ASSERT_EQ(save_write(), 1);
    EXPECT_EQ(folder.read("scores.sav"), block);
}

TEST_F(Save, BackupLeavesTheSaveFileAlone) {
    const Bytes old = pattern_bytes(16, 50);
    folder.write("scores.sav", old);
    Bytes block(16);
    ASSERT_EQ(save_open("scores", block.data(), 16), 1);
    refill(block, 7);
    EXPECT_EQ(save_write_backup(), 1);
    EXPECT_EQ(folder.read("scores.sav.bak"), block);
    EXPECT_EQ(folder.read("scores.sav"), old);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"scores.sav", "scores.sav.bak"}));
}

// A save name reaching through made folders of 200 bytes each (a folder name
// holds at most 255) such that prefix, name and ".sav" are length bytes.
std::string nested_name(const std::string& prefix, size_t length) {
    std::string name;
    size_t left = length - prefix.size() - 4;
    for (; left > 220; left -= 201) {
        name += std::string(200, 'd') + "/";
        std::filesystem::create_directory(prefix + name);
    }
    return name + std::string(left, 'n');
}

// The longest path that fits is taken and written, with its backup; one byte
// more is refused, unbinding the slot and writing nothing.
TEST_F(Save, PathLongerThanTheBufferIsRefused) {
    Bytes block(8, 0x5A);
    const std::string name = nested_name(prefix, SAVE_PATH_SIZE - 1);
    EXPECT_EQ(save_open(name.c_str(), block.data(), 8), 0);
    EXPECT_EQ(save_slot.bound, 1);
    EXPECT_EQ(std::string(save_slot.path).size(), static_cast<size_t>(SAVE_PATH_SIZE - 1));
#ifndef _WIN32  // Windows takes a path this long only in its "\\?\" form, which the test's own file calls lack
    EXPECT_EQ(save_write(), 1);
    EXPECT_EQ(save_write_backup(), 1);
    EXPECT_EQ(folder.read(name + ".sav"), block);
    EXPECT_EQ(folder.read(name + ".sav.bak"), block);
#endif

    const std::string too_long = name + "n";
    EXPECT_EQ(save_open(too_long.c_str(), block.data(), 8), 0);
    EXPECT_EQ(save_slot.bound, 0);
    EXPECT_EQ(save_write(), 0);
#ifndef _WIN32
    const std::string deepest = name.substr(0, name.rfind('/'));
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.at(deepest))) written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    const std::string last = name.substr(name.rfind('/') + 1);
    EXPECT_EQ(written, (std::vector<std::string>{last + ".sav", last + ".sav.bak"}));
#endif
    EXPECT_EQ(save_open(std::string(5000, 'x').c_str(), block.data(), 8), 0);
    EXPECT_EQ(save_slot.bound, 0);
    EXPECT_EQ(save_open("scores", block.data(), -1), 0);
    EXPECT_EQ(save_slot.bound, 0);
}

namespace {

// Each file operation of a write made to fail in turn.
struct Fault {
    const char* name;
    void (*inject)(SaveSeams& seams);
};

const Fault FAULTS[] = {
    {"Open", [](SaveSeams& s) { s.open = [](const char*) -> std::FILE* { return nullptr; }; }},
    {"ShortWrite",
     [](SaveSeams& s) {
         s.write = [](const void* data, size_t size, std::FILE* f) { return std::fwrite(data, 1, size - 1, f); };
     }},
    {"Flush", [](SaveSeams& s) { s.flush = [](std::FILE*) { return EOF; }; }},
    {"Sync", [](SaveSeams& s) { s.sync = [](std::FILE*) { return -1; }; }},
    {"Close",
     [](SaveSeams& s) {
         s.close = [](std::FILE* f) {
             std::fclose(f);
             return EOF;
         };
     }},
    {"Rename", [](SaveSeams& s) { s.rename = [](const char*, const char*) { return -1; }; }},
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class SaveFault : public Save, public ::testing::WithParamInterface<std::tuple<Fault, bool>> {};

}  // namespace

// Every failure returns 0, leaves both files byte for byte as they were and no temporary file behind.
TEST_P(SaveFault, FailureKeepsThePreviousFile) {
    const auto& [fault, backup] = GetParam();
    const Bytes old_save = pattern_bytes(300, 1), old_backup = pattern_bytes(200, 2);
    folder.write("scores.sav", old_save);
    folder.write("scores.sav.bak", old_backup);
    Bytes block(256);
    ASSERT_EQ(save_open("scores", block.data(), 256), 1);
    refill(block, 3);
    fault.inject(save_seams);
    EXPECT_EQ(backup ? save_write_backup() : save_write(), 0);
    EXPECT_EQ(folder.read("scores.sav"), old_save);
    EXPECT_EQ(folder.read("scores.sav.bak"), old_backup);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"scores.sav", "scores.sav.bak"}));
    save_seams_reset();
    EXPECT_EQ(backup ? save_write_backup() : save_write(), 1);
    EXPECT_EQ(folder.read(backup ? "scores.sav.bak" : "scores.sav"), block);
}
INSTANTIATE_TEST_SUITE_P(Save, SaveFault, ::testing::Combine(::testing::ValuesIn(FAULTS), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Backup" : "Save");
                         });

// A save that failed holds the backup back until a save succeeds: the backup is
// never newer than the save file, which a game reads first.
TEST_F(Save, BackupWaitsForAFailedSave) {
    folder.write("scores.sav", pattern_bytes(16, 1));
    folder.write("scores.sav.bak", pattern_bytes(16, 2));
    Bytes block(16);
    ASSERT_EQ(save_open("scores", block.data(), 16), 1);
    refill(block, 3);
    save_seams.rename = [](const char*, const char*) { return -1; };
    EXPECT_EQ(save_write(), 0);
    save_seams_reset();
    EXPECT_EQ(save_write_backup(), 0);
    EXPECT_EQ(folder.read("scores.sav"), pattern_bytes(16, 1));
    EXPECT_EQ(folder.read("scores.sav.bak"), pattern_bytes(16, 2)) << "the backup is not written past the save file";
    ASSERT_EQ(save_write(), 1);
    EXPECT_EQ(save_write_backup(), 1);
    EXPECT_EQ(folder.read("scores.sav.bak"), block);

    save_seams.rename = [](const char*, const char*) { return -1; };
    EXPECT_EQ(save_write(), 0);
    save_seams_reset();
    save_open("scores", block.data(), 16);
    EXPECT_EQ(save_write_backup(), 1) << "binding the slot again starts afresh";
}

// A folder at the save's temporary name (and one at the backup's, with a file
// in it) is left alone and stepped round; a stray temporary file a crash left
// is replaced. The saves land, and the next start reads them.
TEST_F(Save, FolderOrStrayAtTheTemporaryNames) {
    std::filesystem::create_directory(folder.at("scores.sav.tmp"));
    std::filesystem::create_directory(folder.at("scores.sav.bak.tmp"));
    folder.write("scores.sav.bak.tmp/inside", pattern_bytes(10, 5));
    folder.write("scores.sav.bak.tmp.1", pattern_bytes(3000, 6));
    Bytes block = pattern_bytes(64, 9);
    save_open("scores", block.data(), 64);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(save_write(), 1);
        EXPECT_EQ(save_write_backup(), 1);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"scores.sav", "scores.sav.bak", "scores.sav.bak.tmp", "scores.sav.tmp"}));
        EXPECT_EQ(folder.read("scores.sav.bak.tmp/inside"), pattern_bytes(10, 5));
        Bytes restarted(64);
        ASSERT_EQ(save_open("scores", restarted.data(), 64), 1);
        EXPECT_EQ(restarted, block);
        EXPECT_EQ(save_read_backup(), 1);
        EXPECT_EQ(restarted, block);
        save_open("scores", block.data(), 64);
    }
}

// A folder in the save file's own place: the save fails, and so does the
// backup after it, so the backup never holds newer bytes than the save file
// (a restart reading the save file first would take the stale one).
TEST_F(Save, FolderAtTheSaveFileStopsTheBackupToo) {
    std::filesystem::create_directory(folder.at("scores.sav"));
    folder.write("scores.sav.bak", pattern_bytes(64, 2));
    Bytes block = pattern_bytes(64, 9);
    EXPECT_EQ(save_open("scores", block.data(), 64), 0);
    EXPECT_EQ(save_write(), 0);
    EXPECT_EQ(save_write_backup(), 0) << "the backup is not written past a failed save";
    EXPECT_TRUE(std::filesystem::is_directory(folder.at("scores.sav")));
    EXPECT_EQ(folder.read("scores.sav.bak"), pattern_bytes(64, 2));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"scores.sav", "scores.sav.bak"}));

    std::filesystem::remove(folder.at("scores.sav"));
    ASSERT_EQ(save_write(), 1);
    EXPECT_EQ(save_write_backup(), 1) << "once the save file is written, so is the backup";
    EXPECT_EQ(folder.read("scores.sav.bak"), block);
}

// The rename is done when the folder sync fails: the file is whole and new, but the call reports that it may not last.
TEST_F(Save, FailedFolderSyncIsReported) {
    Bytes block = pattern_bytes(32, 4);
    save_open("scores", block.data(), 32);
    save_seams.sync_folder = [](const char*) { return -1; };
    EXPECT_EQ(save_write(), 0);
    EXPECT_EQ(folder.read("scores.sav"), block);
}

TEST_F(Save, FullDeviceFails) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const Bytes old = pattern_bytes(64, 8);
    folder.write("scores.sav", old);
    for (int32_t size : {64, 256 * 1024}) {  // within the stream's buffer (the flush fails) and beyond (the write)
        SCOPED_TRACE(size);
        Bytes block = pattern_bytes(static_cast<size_t>(size), 9);
        save_open("scores", block.data(), size);
        save_seams.open = [](const char*) { return std::fopen("/dev/full", "wb"); };
        EXPECT_EQ(save_write(), 0);
        EXPECT_EQ(folder.read("scores.sav"), old);
        save_seams_reset();
    }
}
