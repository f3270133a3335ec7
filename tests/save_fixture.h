// save_fixture.h: the save tests' fixture: a fresh folder as the save prefix,
// an empty slot and the default file operations around every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <handheld/save/save.h>
#include "temp_folder.h"

using namespace handheld;

class Save : public ::testing::Test {
protected:
    TempFolder folder;
    std::string prefix;
    void SetUp() override {
        prefix = folder.path() + "/";
        save_prefix = prefix.c_str();
        save_slot = SaveSlot{};
        save_seams_reset();
    }
    void TearDown() override {
        save_seams_reset();
        save_slot = SaveSlot{};
        save_prefix = "";
    }
};
