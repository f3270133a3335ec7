// utf8_paths_win32_test.cpp: paths outside the system's code page on Windows.
// The engine takes and gives UTF-8; the user's folder, the files in it and
// the names listed are those the system holds in UTF-16, whatever the code
// page (1252 under the tests).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <handheld/base/command_line.h>
#include <handheld/base/path.h>
#include <handheld/image/file.h>
#include <handheld/image/png_write.h>
#include <handheld/save/save.h>
#include "support/engine_reset.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

// A user folder named in Cyrillic and one in Chinese, each with a name no
// Western code page holds.
struct UserFolder {
    const char* utf8;
    const wchar_t* wide;
};
const UserFolder USER_FOLDERS[] = {{"Роаминг\\Юля", L"Роаминг\\Юля"}, {"用户\\数据", L"用户\\数据"}};

bool exists_wide(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Make the folders of path (UTF-16) one by one.
void make_folders(const std::wstring& path) {
    for (size_t at = path.find(L'\\', 3); ; at = path.find(L'\\', at + 1)) {
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
        if (at == std::wstring::npos) return;
    }
}

// A fresh temporary folder, in both spellings, and APPDATA put back after the test.
class Utf8Paths : public test_support::EngineTest {
protected:
    TempFolder temp;
    std::string base;
    std::wstring base_wide;
    void SetUp() override {
        EngineTest::SetUp();
        base = temp.path();
        std::replace(base.begin(), base.end(), '/', '\\');
        base_wide = path_wide(base.c_str());
        ASSERT_FALSE(base_wide.empty());
    }
    void TearDown() override {
        _wputenv_s(L"APPDATA", L"");
        EngineTest::TearDown();
    }
};

// The user's application data folder as Windows sets it, in UTF-16: the save
// folder is made there, saves and backups are written and read back.
TEST_F(Utf8Paths, SavesGoToAUserFolderOutsideTheCodePage) {
    for (const UserFolder& user : USER_FOLDERS) {
        SCOPED_TRACE(user.utf8);
        const std::wstring app_data = base_wide + L"\\" + user.wide;
        make_folders(app_data);
        ASSERT_EQ(_wputenv_s(L"APPDATA", app_data.c_str()), 0);
        ASSERT_EQ(save_folder_open("mygame"), 1);
        EXPECT_EQ(std::string(save_prefix), base + "\\" + user.utf8 + "\\mygame\\");
        int32_t score = 1234;
        save_open("scores", &score, sizeof score);
        ASSERT_EQ(save_write(), 1);
        ASSERT_EQ(save_write_backup(), 1);
        EXPECT_TRUE(exists_wide(app_data + L"\\mygame\\scores.sav"));
        EXPECT_TRUE(exists_wide(app_data + L"\\mygame\\scores.sav.bak"));
        EXPECT_FALSE(exists_wide(app_data + L"\\mygame\\scores.sav.tmp"));
        int32_t read_back = 0;
        EXPECT_EQ(save_open("scores", &read_back, sizeof read_back), 1);
        EXPECT_EQ(read_back, 1234);
    }
}

// Files named outside the code page are listed by their UTF-8 names, read and
// written by them.
TEST_F(Utf8Paths, NamesAreListedReadAndWrittenAsUtf8) {
    const std::wstring folder = base_wide + L"\\Картинки";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (const wchar_t* name : {L"Юля.gif", L"数据.gif", L"plain.gif", L"notes.txt"}) {
        const HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, "GIF", 3, &written, nullptr);
        CloseHandle(file);
    }
    const std::string pictures = base + "\\Картинки";
    ASSERT_EQ(find_files((pictures + "/*.gif").c_str()), 3);
    EXPECT_STREQ(FOUND_FILE_NAMES[0], "plain.gif");
    EXPECT_STREQ(FOUND_FILE_NAMES[1], "Юля.gif");
    EXPECT_STREQ(FOUND_FILE_NAMES[2], "数据.gif");

    FileBuffer buffer{};
    ASSERT_EQ(file_read_all(&buffer, (pictures + "\\数据.gif").c_str()), 1);
    EXPECT_EQ(buffer.size, 3);
    file_release(&buffer);
    EXPECT_EQ(file_size_at((pictures + "/Юля.gif").c_str()), 3);

    ASSERT_TRUE(png_write_file((pictures + "\\снимок.png").c_str(), {1, 2, 3, 4}));
    EXPECT_TRUE(exists_wide(folder + L"\\снимок.png"));
}

// Text that is no UTF-8 names no file: refused, never turned into another name.
TEST_F(Utf8Paths, BytesThatAreNoUtf8NameNoFile) {
    const std::string latin1 = base + "\\caf\xE9.sav";  // "café" in code page 1252
    EXPECT_TRUE(path_long_form(latin1.c_str()).empty());
    EXPECT_EQ(path_open(latin1.c_str(), "wb"), nullptr);
    EXPECT_EQ(path_utf8(L"a\xD800z"), "") << "an unpaired surrogate";
    EXPECT_EQ(path_utf8(path_wide("Юля 数据").c_str()), "Юля 数据");
}

// The program's own arguments as UTF-8, from the system's command line.
TEST(Utf8CommandLine, ArgumentsComeFromTheSystemsCommandLine) {
    int argc = 0;
    char* none[] = {nullptr};
    char** argv = none;
    command_line_utf8(&argc, &argv);
    ASSERT_GE(argc, 1);
    EXPECT_NE(std::string(argv[0]).find("engine_tests"), std::string::npos) << argv[0];
    EXPECT_EQ(argv[argc], nullptr);
}

}  // namespace
