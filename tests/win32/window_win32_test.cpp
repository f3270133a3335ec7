// window_win32_test.cpp: the Windows window layer and directory search that
// work without a window: the caption from the executable's path, the message
// drain's quit request, and the directory search over a folder of our own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "image/backend_impl.h"
#include "platform/backend_impl.h"

using namespace handheld;

namespace {

struct CaptionCase {
    const char* path;
    const char* caption;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case as "path
// -> caption"; without it the struct would show as raw bytes, mostly pointer values.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.path << " -> " << c.caption; }

class Win32Caption : public ::testing::TestWithParam<CaptionCase> {};

// The cases pin where the extension starts: at the last dot of the file name, so "virus.flood.exe"
// keeps its first dot. A dot in a folder name does not count, and a leading dot is part of the
// name, so ".hidden" stays whole. Both slash kinds end a folder.
TEST_P(Win32Caption, FileNameWithoutItsExtension) {
    char caption[64];
    window_caption_from_path(GetParam().path, caption, sizeof caption);
    EXPECT_STREQ(caption, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Paths, Win32Caption,
                         ::testing::Values(CaptionCase{"C:\\games\\puzzle.exe", "puzzle"},
                                           CaptionCase{"C:\\games\\virus.flood.exe", "virus.flood"},
                                           CaptionCase{"C:\\dotted.dir\\plain", "plain"},
                                           CaptionCase{"C:\\games\\.hidden", ".hidden"},
                                           CaptionCase{"Z:/work/mixed\\slashes.exe", "slashes"},
                                           CaptionCase{"bare.exe", "bare"}));

// Four bytes hold three characters and the terminator, so "puzzle" comes out as "puz".
TEST(Win32Caption, CutToTheBuffer) {
    char caption[4];
    window_caption_from_path("C:\\games\\puzzle.exe", caption, sizeof caption);
    EXPECT_STREQ(caption, "puz");
}

TEST(Win32Window, ExecutablePathNamesThisProgram) {
    char path[1024];
    ASSERT_TRUE(window_executable_path(path, sizeof path));
    const std::string p = path;
    EXPECT_NE(p.find("engine_tests.exe"), std::string::npos) << p;
    char small[4];
    EXPECT_FALSE(window_executable_path(small, sizeof small)) << "a cut path is no path";
    // After a failure the buffer holds an empty string, not the first characters of the path.
    EXPECT_STREQ(small, "");
}

// A waiting quit request ends the drain and stays queued for the next reader.
TEST(Win32Window, DrainLeavesTheQuitRequestQueued) {
    // Starts from a queue without a quit request, so the nonzero result below can only come from
    // the one posted here.
    EXPECT_EQ(window_drain_messages(), 0);
    PostQuitMessage(0);
    EXPECT_NE(window_drain_messages(), 0);
    MSG message;
    // Takes the request off the thread's queue; left there, it would also end the drains of later
    // tests on this thread.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(window_drain_messages(), 0);
}

class Win32DirSearch : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
        // GetTempPathA ends its result with a backslash, so none is added. The process id keeps
        // test runs going on at the same time out of each other's folder.
        dir = std::string(temp) + "dir_search_test_" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
        for (const char* name : {"a.gif", "b.gif", "c.GIF", "notes.txt", "ab.gif.bak"}) {
            std::FILE* f = std::fopen((dir + "\\" + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        ASSERT_TRUE(CreateDirectoryA((dir + "\\sub").c_str(), nullptr));
    }

    void TearDown() override {
        // Keep this list equal to the one in SetUp: RemoveDirectoryA removes only empty folders,
        // so a forgotten file would leave the folder behind.
        for (const char* name : {"a.gif", "b.gif", "c.GIF", "notes.txt", "ab.gif.bak"})
            DeleteFileA((dir + "\\" + name).c_str());
        RemoveDirectoryA((dir + "\\sub").c_str());
        RemoveDirectoryA(dir.c_str());
    }

    // The names found for a pattern inside the folder, sorted; -1 in status when the search failed.
    std::vector<std::string> find(const std::string& last, int* status, char separator = '/') {
        std::vector<std::string> names;
        *status = dir_search((dir + separator + last).c_str(),
                             [](const char* name, void* user) {
                                 // The lambda captures nothing so that it can convert to a plain
                                 // function pointer; the vector travels through the user pointer
                                 // instead.
                                 static_cast<std::vector<std::string>*>(user)->push_back(name);
                             },
                             &names);
        // Sorting frees the expectations from the order in which the file system lists names.
        std::sort(names.begin(), names.end());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(Win32DirSearch, WildcardsMatchNamesByteForByte) {
    int status = 0;
    EXPECT_EQ(find("*.gif", &status), (Names{"a.gif", "b.gif"})) << "case counts, no .bak";
    EXPECT_EQ(status, 1);
    // "?" stands for one character, so "ab.gif.bak" stays out; this call also covers the backslash
    // as separator.
    EXPECT_EQ(find("?.gif", &status, '\\'), (Names{"a.gif", "b.gif"}));
    EXPECT_EQ(find("a*", &status), (Names{"a.gif", "ab.gif.bak"}));
    EXPECT_EQ(find("*", &status), (Names{"a.gif", "ab.gif.bak", "b.gif", "c.GIF", "notes.txt", "sub"}))
        << ". and .. are never visited";
}

// Both searches give no names; the status tells them apart, 1 for a folder searched without a
// match and 0 for a folder that is not there.
TEST_F(Win32DirSearch, NoMatchIsEmptyAMissingFolderFails) {
    int status = 0;
    EXPECT_EQ(find("*.png", &status), Names{});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(find("missing/*.gif", &status), Names{});
    EXPECT_EQ(status, 0);
}

}  // namespace
