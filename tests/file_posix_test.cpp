// file_posix_test.cpp: whole-file reads of streams without a size: a folder,
// and a pipe opened through its /proc name (left out where neither exists).
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "image/file.h"
#include "image/file_impl.h"
#include "temp_folder.h"

// Streams whose size cannot be found fail, and the record is released after the failure.
TEST(FileRead, NoSizeFails) {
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
    }
    close(fds[0]);
    close(fds[1]);
}
