// save_fixture.h: the save tests' fixture: a fresh folder as the save prefix,
// an empty slot and the default file operations around every test.
#pragma once

#include <gtest/gtest.h>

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
