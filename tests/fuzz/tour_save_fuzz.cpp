// tour_save_fuzz.cpp: the tour's check of the save file it reads back, over
// arbitrary file contents.
//
// Each input is written as the slot's file (tour.sav in a folder of its own
// under the temporary directory, given to the tour as XDG_DATA_HOME) and loaded
// with tour_save_load. A file it accepts must leave a block every page can
// trust (a page, at most TOUR_TAUGHT_MAX rows, each a letter with its codes)
// and one user template per taught row; a file it refuses must leave the
// defaults. The sanitizers report any slip.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <handheld/stroke/stroke.h>
#include "tour/saved.h"
#include "tour/tour.h"

using namespace handheld;
using namespace tour;

namespace {

std::string data_home;
std::string slot_file;

void remove_folder() {
    std::error_code error;
    std::filesystem::remove_all(data_home, error);
}

// The folder the tour saves in, made once (<tmp>/tour_save_fuzz.XXXXXX/enginetour/) and
// removed when the fuzzer exits.
void bind_folder() {
    const char* tmp = std::getenv("TMPDIR");
    data_home = std::string(tmp && *tmp ? tmp : "/tmp") + "/tour_save_fuzz.XXXXXX";
    if (mkdtemp(data_home.data()) == nullptr) std::abort();
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    slot_file = data_home + "/enginetour/tour.sav";
    std::atexit(remove_folder);
}

bool row_trusted(const StrokeTemplate& row) {
    if (row.letter < 'A' || row.letter > 'Z' || row.codes[STROKE_CODES] != 0) return false;
    for (int i = 0; i < STROKE_CODES; ++i)
        if (row.codes[i] < '0' || row.codes[i] > 'O') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    static bool ready = false;
    if (!ready) {
        bind_folder();
        tour_save_load();  // makes the folder
        ready = true;
    }
    std::FILE* file = std::fopen(slot_file.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    stroke_reset_templates();
    const int accepted = tour_save_load();
    if (accepted) {
        if (size != sizeof tour_save || std::memcmp(&tour_save, data, size) != 0) std::abort();
        if (tour_save.page >= PAGE_COUNT || tour_save.taught_count > TOUR_TAUGHT_MAX) std::abort();
        for (int i = 0; i < tour_save.taught_count; ++i)
            if (!row_trusted(tour_save.taught[i])) std::abort();
        if (user_template_count != tour_save.taught_count) std::abort();
    } else {
        if (tour_save.magic != TOUR_SAVE_MAGIC || tour_save.version != TOUR_SAVE_VERSION ||
            tour_save.page != PAGE_TILES || tour_save.taught_count != 0 || user_template_count != 0)
            std::abort();
    }
    stroke_reset_templates();
    return 0;
}
