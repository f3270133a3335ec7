// saved.cpp: the tour's save slot, checked before it is trusted.
#include "tour/saved.h"

#include <cstring>
#include <string>

#include <handheld/image/file.h>
#include <handheld/save/save.h>
#include "tour/tour.h"

namespace tour {

using namespace handheld;

TourSave tour_save;

namespace {

void set_defaults() {
    std::memset(&tour_save, 0, sizeof tour_save);
    tour_save.magic = TOUR_SAVE_MAGIC;
    tour_save.version = TOUR_SAVE_VERSION;
    tour_save.page = PAGE_TILES;
}

// A taught row as the recognizer stores it: A..Z and 15 codes "0".."O".
bool row_valid(const StrokeTemplate& row) {
    if (row.letter < 'A' || row.letter > 'Z' || row.codes[STROKE_CODES] != 0) return false;
    for (int i = 0; i < STROKE_CODES; ++i)
        if (row.codes[i] < '0' || row.codes[i] > 'O') return false;
    return true;
}

bool block_valid() {
    if (tour_save.magic != TOUR_SAVE_MAGIC || tour_save.version != TOUR_SAVE_VERSION) return false;
    if (tour_save.page >= PAGE_COUNT || tour_save.taught_count > TOUR_TAUGHT_MAX) return false;
    for (int i = 0; i < tour_save.taught_count; ++i)
        if (!row_valid(tour_save.taught[i])) return false;
    return true;
}

// The file at path is a regular file of exactly the block's size (looked up, nothing read).
bool size_fits(const std::string& path) { return file_size_at(path.c_str()) == static_cast<int64_t>(sizeof tour_save); }

}  // namespace

int tour_save_load() {
    set_defaults();
    save_folder_open("enginetour");  // the user's folder, made when missing; save_prefix names it
    const std::string save_folder = save_prefix;
    // Sizes are looked at before anything is read; save_open then reads at most the block's bytes.
    const bool main_fits = size_fits(save_folder + "tour.sav");
    const bool backup_fits = size_fits(save_folder + "tour.sav.bak");
    save_open("tour", &tour_save, sizeof tour_save);
    if (!save_slot.bound) {
        set_defaults();
        return 0;
    }
    if (!(main_fits && block_valid())) {
        // tour.sav is damaged or missing: go on from the backup when it is sound.
        set_defaults();
        if (!(backup_fits && save_read_backup() && block_valid())) {
            set_defaults();
            return 0;
        }
    }
    for (int i = 0; i < tour_save.taught_count; ++i) stroke_add_template(tour_save.taught[i].letter, tour_save.taught[i].codes);
    return 1;
}

int tour_save_store() {
    const int saved = save_write();
    const int backed_up = save_write_backup();
    return saved && backed_up;
}

TeachResult tour_save_teach(uint8_t letter, const uint8_t* codes) {
    if (tour_save.taught_count >= TOUR_TAUGHT_MAX || !stroke_add_template(letter, codes)) return TEACH_FULL;
    StrokeTemplate& row = tour_save.taught[tour_save.taught_count++];
    row = user_templates[user_template_count - 1];  // as the recognizer stored it (upper case)
    return tour_save_store() ? TEACH_SAVED : TEACH_UNSAVED;
}

}  // namespace tour
