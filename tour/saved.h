// saved.h: what the tour keeps between runs: the page it was on and every
// letter taught on the Letters page, in one save slot.
//
// The slot's file is tour.sav (and the backup tour.sav.bak) in the user's
// save folder for "enginetour" (save_folder_open, save/save.h), created when
// missing: $XDG_DATA_HOME/enginetour/, or ~/.local/share/enginetour/ without
// it; on Windows %APPDATA%\enginetour\; in the browser the same folder, which
// the page keeps in the browser's storage.
//
// A file is trusted only when it is a regular file whose size (looked at
// before anything is read) is exactly that of TourSave and its magic and
// version match, the page is a page and every taught row is a letter with 15
// direction codes. When tour.sav is not trusted the backup is tried the same
// way, and the tour goes on from it (its next write mends tour.sav); only when
// neither is trusted does it start from the defaults, and then nothing good is
// lost by writing them.
#pragma once

#include <cstdint>

#include <handheld/stroke/stroke.h>

namespace tour {

using namespace handheld;

constexpr uint32_t TOUR_SAVE_MAGIC = 0x52554F54;  // "TOUR" in a little-endian file
constexpr uint16_t TOUR_SAVE_VERSION = 1;
constexpr int TOUR_TAUGHT_MAX = 64;               // letters kept; teaching refuses more

struct TourSave {
    uint32_t magic;
    uint16_t version;
    uint8_t page;
    uint8_t taught_count;
    StrokeTemplate taught[TOUR_TAUGHT_MAX];
};

extern TourSave tour_save;

enum TeachResult : uint8_t {
    TEACH_SAVED,     // taught and written to the save file and its backup
    TEACH_UNSAVED,   // taught for this run, but the save could not be written
    TEACH_FULL,      // refused: the table of taught letters is full
};

// Bind the slot and load it; 1 when tour.sav or, failing it, its backup was
// accepted, 0 when the defaults are used (no file, damaged or foreign ones, no folder).
int tour_save_load();
// Write the slot and its backup; 1 when both are in place.
int tour_save_store();
// Teach `letter` the codes of the last stroke: a user template and a saved row.
TeachResult tour_save_teach(uint8_t letter, const uint8_t* codes);

}  // namespace tour
