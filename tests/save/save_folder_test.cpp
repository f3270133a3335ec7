// save_folder_test.cpp: the user's save folder, chosen by the platform's rule,
// created when missing and made the save prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <handheld/save/save.h>
#include "support/save_fixture.h"

using namespace handheld;

namespace {

class SaveFolderTest : public DataFolderTest {
protected:
    static bool is_folder(const std::string& path) { return std::filesystem::is_directory(path); }
};

TEST_F(SaveFolderTest, TheFolderIsMadeAndSavesGoThere) {
    ASSERT_EQ(save_folder_open("mygame"), 1);
    EXPECT_TRUE(is_folder(data.at("mygame")));
#ifdef _WIN32
    EXPECT_EQ(std::string(save_prefix), data.path() + "\\mygame\\");
#else
    EXPECT_EQ(std::string(save_prefix), data.path() + "/mygame/");
#endif
    int score = 1234;
    save_open("scores", &score, sizeof score);
    ASSERT_EQ(save_write(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(data.at("mygame/scores.sav")));
    EXPECT_EQ(save_folder_open("mygame"), 1) << "an existing folder is used as it is";
}

#ifndef _WIN32
TEST_F(SaveFolderTest, WithoutXdgDataHomeTheFolderIsUnderHome) {
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", data.path().c_str(), 1);
    ASSERT_EQ(save_folder_open("mygame"), 1);
    EXPECT_TRUE(is_folder(data.at(".local/share/mygame")));
    EXPECT_EQ(std::string(save_prefix), data.path() + "/.local/share/mygame/");
}

TEST_F(SaveFolderTest, AFolderThatCannotBeMadeIsReported) {
    data.write("blocked", {1});  // a file where the folder's parent would go
    setenv("XDG_DATA_HOME", data.at("blocked").c_str(), 1);
    EXPECT_EQ(save_folder_open("mygame"), 0);
    EXPECT_EQ(std::string(save_prefix), data.at("blocked") + "/mygame/");
    int score = 1;
    save_open("scores", &score, sizeof score);
    EXPECT_EQ(save_write(), 0);
}
#endif

TEST_F(SaveFolderTest, NamesThatAreNoFolderNameAreRefused) {
    save_prefix = "kept/";
    for (const char* name : {static_cast<const char*>(nullptr), "", ".", "..", "a/b", "a\\b"}) {
        EXPECT_EQ(save_folder_open(name), 0) << (name ? name : "null");
        EXPECT_STREQ(save_prefix, "kept/");
    }
}

// A path of length bytes below base: folders of 100 bytes, none made.
std::string long_path_below(const std::string& base, size_t length) {
    std::string path = base;
    while (path.size() + 102 < length) path.append("/").append(100, 'd');
    const size_t last = length - path.size() - 1;  // the last folder's name after its '/'
    path.append("/").append(last, 'e');
    return path;
}

// Data folders far longer than a save name, under XDG_DATA_HOME or HOME (on
// Windows APPDATA): made, saved in, and read again on the next start.
TEST_F(SaveFolderTest, LongDataFoldersAreUsed) {
#ifdef _WIN32
    const bool places[] = {false};
    const char* sub = "\\mygame\\";
#else
    const bool places[] = {false, true};
    const char* sub = "/mygame/";
#endif
    for (const bool under_home : places)
        for (const size_t length : {300, 1000, 3900}) {
            SCOPED_TRACE(std::string(under_home ? "HOME " : "XDG_DATA_HOME ") + std::to_string(length));
            const std::string parent = long_path_below(data.path() + "/" + std::to_string(length), length);
            ASSERT_EQ(parent.size(), length);
            const std::string expected = parent + (under_home ? "/.local/share/mygame/" : sub);
            if (under_home) unsetenv("XDG_DATA_HOME");
            setenv(under_home ? "HOME" : "XDG_DATA_HOME", parent.c_str(), 1);
            setenv("APPDATA", parent.c_str(), 1);
            ASSERT_EQ(save_folder_open("mygame"), 1);
            EXPECT_EQ(std::string(save_prefix), expected);
            int score = static_cast<int>(length);
            save_open("scores", &score, sizeof score);
            EXPECT_EQ(save_write(), 1);
            EXPECT_EQ(save_write_backup(), 1);
#ifndef _WIN32  // the test's own file calls lack the long form Windows needs past 260 characters
            EXPECT_TRUE(std::filesystem::is_regular_file(expected + "scores.sav"));
            EXPECT_TRUE(std::filesystem::is_regular_file(expected + "scores.sav.bak"));
#endif

            save_prefix = "";
            int restarted = 0;
            ASSERT_EQ(save_folder_open("mygame"), 1);
            EXPECT_EQ(save_open("scores", &restarted, sizeof restarted), 1);
            EXPECT_EQ(restarted, score);
            restarted = 0;
            EXPECT_EQ(save_read_backup(), 1);
            EXPECT_EQ(restarted, score);
        }
}

// A folder the system cannot take (a path longer than any it takes, a folder
// name longer than one may be) is said to have failed, and no save lands
// anywhere else: not in the working folder, not in the data folder.
TEST_F(SaveFolderTest, AFolderTooLongSavesNothingAnywhere) {
    TempFolder working;
    const std::filesystem::path started_in = std::filesystem::current_path();
    std::filesystem::current_path(working.path());
    const std::string too_long_a_name(300, 'a');
    struct Case {
        const char* what;
        std::string data_home, program;
    };
    const Case cases[] = {{"path", long_path_below(data.path(), 5000), "mygame"},
                          {"folder name", data.path(), too_long_a_name}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("XDG_DATA_HOME", c.data_home.c_str(), 1);
        setenv("APPDATA", c.data_home.c_str(), 1);
        EXPECT_EQ(save_folder_open(c.program.c_str()), 0);
        int score = 1;
        save_open("scores", &score, sizeof score);
        EXPECT_EQ(save_write(), 0);
        EXPECT_EQ(save_write_backup(), 0);
        EXPECT_TRUE(working.names().empty()) << "nothing written in the working folder";
        EXPECT_TRUE(data.names().empty()) << "nothing written in the data folder";
    }
    std::filesystem::current_path(started_in);
}

}  // namespace
