// save_folder_test.cpp: the user's save folder, chosen by the platform's rule,
// created when missing and made the save prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <handheld/save/save.h>
#include "support/engine_reset.h"
#include "temp_folder.h"

using namespace handheld;

namespace {

// Runs save_folder_open against a real temporary folder: set-up points the data folder variables
// there, and each test checks the result together with save_prefix, the disk or a later
// save_write. The environment and save_prefix belong to the whole process, so tear-down has to
// undo what a test changed.
class SaveFolderTest : public test_support::EngineTest {
protected:
    TempFolder data;
    // Copied before a test body can change HOME, since a later setenv may invalidate the pointer
    // getenv returned.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    void SetUp() override {
        EngineTest::SetUp();
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        setenv("APPDATA", data.path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("APPDATA");
        if (!home.empty()) setenv("HOME", home.c_str(), 1);
        EngineTest::TearDown();  // the save prefix back to none
    }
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
    // SetUp has set this variable, and HOME counts only without it.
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
    // The prefix moves to the folder even though making it failed, so the save below fails too
    // instead of landing under an earlier prefix.
    EXPECT_EQ(std::string(save_prefix), data.at("blocked") + "/mygame/");
    int score = 1;
    save_open("scores", &score, sizeof score);
    EXPECT_EQ(save_write(), 0);
}
#endif

TEST_F(SaveFolderTest, NamesThatAreNoFolderNameAreRefused) {
    save_prefix = "kept/";
    // Fills SAVE_PATH_SIZE by itself, leaving no room for a parent folder or the ending zero.
    const std::string too_long(SAVE_PATH_SIZE, 'a');
    for (const char* name : {static_cast<const char*>(nullptr), "", ".", "..", "a/b", "a\\b", too_long.c_str()}) {
        EXPECT_EQ(save_folder_open(name), 0) << (name ? name : "null");
        // Unlike a folder that cannot be made, a refused name leaves the earlier prefix in place.
        EXPECT_STREQ(save_prefix, "kept/");
    }
}

}  // namespace
