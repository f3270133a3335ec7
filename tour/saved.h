// saved.h: what the tour keeps between runs: the page it was on and every
// letter taught on the Letters page, in one save slot.
//
// The slot's file is tour.sav (and the backup tour.sav.bak) in
// $XDG_DATA_HOME/enginetour/, or ~/.local/share/enginetour/ without it; the
// folder is created when missing. A file is trusted only when its size is
// exactly that of TourSave and its magic and version match, the page is a
// page and every taught row is a letter with 15 direction codes; anything
// else is ignored and the tour starts from the defaults.
#pragma once

#include <cstdint>

#include "stroke/stroke.h"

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

// Bind the slot and load it; 1 when a save file was accepted, 0 when the
// defaults are used (no file, a damaged or foreign one, no folder).
int tour_save_load();
// Write the slot and its backup; 1 when both are in place.
int tour_save_store();
// Teach `letter` the codes of the last stroke: a user template and a saved
// row. 0 when the table of taught letters is full.
int tour_save_teach(uint8_t letter, const uint8_t* codes);
