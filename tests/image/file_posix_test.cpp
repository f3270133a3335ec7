// file_posix_test.cpp: whole-file reads and the save slot on things that are
// not regular files (a folder, a pipe, a named pipe with no writer) and on a
// sparse file whose size is true but huge.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <handheld/image/file.h>
#include "image/file_impl.h"
#include <handheld/save/save.h>
#include "support/save_fixture.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

// Run call; if it has not returned in a long while it is stuck in an open of
// the FIFO at fifo, which a writer's open then releases, and the test fails.
// A call that never blocks returns at once and nothing waits.
int returns_without_blocking(const std::function<int()>& call, const std::string& fifo) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on the FIFO " << fifo;
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    return result.get();
}

// A sparse file of size bytes: its length is real, its blocks never written.
void make_sparse(const std::string& path, off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

}  // namespace

// Streams that are not regular files fail, and the record is released after the failure.
TEST(FileRead, NotARegularFileFails) {
    TempFolder folder;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "abc", 3), 3);
    const std::string pipe_path = "/proc/self/fd/" + std::to_string(fds[0]);
    for (const std::string& path : {folder.path(), pipe_path}) {
        SCOPED_TRACE(path);
        FileBuffer buffer{};
        EXPECT_EQ(file_read_all(&buffer, path.c_str()), 0);
        file_release(&buffer);
        EXPECT_EQ(buffer.file, nullptr);
        EXPECT_EQ(file_size_at(path.c_str()), -1);
    }
    close(fds[0]);
    close(fds[1]);
}

// A named pipe nobody writes to is refused at once: no read, size or save call waits for a writer.
TEST(FileRead, NamedPipeNeverBlocks) {
    TempFolder folder;
    const std::string fifo = folder.at("tour.sav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(returns_without_blocking([&] {
        FileBuffer buffer{};
        const int read = file_read_all(&buffer, fifo.c_str());
        file_release(&buffer);
        return read;
    }, fifo), 0);
    EXPECT_EQ(file_size_at(fifo.c_str()), -1);

    const std::string prefix = folder.path() + "/";
    save_prefix = prefix.c_str();
    uint8_t block[16] = {7};
    EXPECT_EQ(returns_without_blocking([&] { return save_open("tour", block, sizeof block); }, fifo), 0)
        << "a FIFO in the save file's place counts as no file";
    EXPECT_EQ(save_slot.bound, 1);
    EXPECT_EQ(block[0], 7);
    ASSERT_EQ(mkfifo((fifo + ".bak").c_str(), 0644), 0);
    EXPECT_EQ(returns_without_blocking([] { return save_read(); }, fifo), 0);
    EXPECT_EQ(returns_without_blocking([] { return save_read_backup(); }, fifo + ".bak"), 0);
    save_slot = SaveSlot{};
    save_prefix = "";
}

// Sizes come from the file system without reading: a sparse file's true size,
// and file_read_all refuses 2 GiB or more before allocating anything.
TEST(FileRead, HugeSparseFileIsSizedNotRead) {
    TempFolder folder;
    struct Case {
        const char* name;
        off_t size;
    };
    const Case cases[] = {{"one_gigabyte", off_t{1} << 30}, {"three_gigabytes", off_t{3} << 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.at(c.name);
        make_sparse(path, c.size);
        EXPECT_EQ(file_size_at(path.c_str()), static_cast<int64_t>(c.size));
    }
    FileBuffer buffer{};
    EXPECT_EQ(file_read_all(&buffer, folder.at("three_gigabytes").c_str()), 0);
    EXPECT_EQ(buffer.data, nullptr) << "nothing allocated for a file too large to read";
    file_release(&buffer);
    EXPECT_EQ(file_size_at(folder.at("missing").c_str()), -1);
}

// The backup is read only by save_read_backup, into the block, the save file untouched.
TEST_F(Save, BackupIsReadBack) {
    uint8_t block[4] = {1, 2, 3, 4};
    save_open("slot", block, sizeof block);
    ASSERT_EQ(save_write_backup(), 1);
    block[0] = 9;
    ASSERT_EQ(save_write(), 1);
    EXPECT_EQ(save_read_backup(), 1);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(folder.read("slot.sav")[0], 9);
    std::remove(folder.at("slot.sav.bak").c_str());
    EXPECT_EQ(save_read_backup(), 0);
}
