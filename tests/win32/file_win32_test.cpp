// file_win32_test.cpp: whole-file reads on Windows names that are no regular
// file: a device, a named pipe with no client waiting, a folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include <handheld/image/file.h>
#include "support/temp_folder.h"

using namespace handheld;

namespace {

// Devices and pipes are refused at once; the record stays empty.
TEST(FileReadWin32, DevicesPipesAndFoldersAreRefused) {
    TempFolder folder;
    const std::string pipe_name = "\\\\.\\pipe\\engine-test-" + std::to_string(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeA(pipe_name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 64, 64, 0,
                                         nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    for (const std::string& path : {std::string("NUL"), std::string("CON"), pipe_name, folder.path()}) {
        SCOPED_TRACE(path);
        FileBuffer buffer{};
        EXPECT_EQ(file_read_all(&buffer, path.c_str()), 0);
        file_release(&buffer);
        EXPECT_EQ(file_size_at(path.c_str()), -1);
    }
    CloseHandle(pipe);
    folder.write("plain.bin", {1, 2, 3});
    EXPECT_EQ(file_size_at(folder.at("plain.bin").c_str()), 3);
}

}  // namespace
