// save_fixture.h: the save tests' fixtures: a fresh folder as the save prefix,
// an empty slot and the default file operations around every test; and a
// fresh folder as the user's data folder, where save_folder_open makes a
// program's save folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <handheld/save/save.h>
#include "engine_reset.h"
#include "temp_folder.h"

using namespace handheld;

// The engine reset (an empty slot, no prefix, the default file operations) around each test.
class Save : public test_support::EngineTest {
protected:
    TempFolder folder;
    std::string prefix;
    void SetUp() override {
        EngineTest::SetUp();
        prefix = folder.path() + "/";
        save_prefix = prefix.c_str();
    }
};

// The engine reset around each test, and a fresh folder, data, as the parent
// of the save folders: XDG_DATA_HOME, and APPDATA where Windows looks instead.
// HOME is put back as it was, for a test that changes it.
class DataFolderTest : public test_support::EngineTest {
protected:
    TempFolder data;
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
};
