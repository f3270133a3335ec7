// save_saved_desktop.cpp: on the desktop a synced save file is already kept,
// and a screenshot or recording is in the save folder for the user to find.
#include "save/backend_impl.h"

namespace handheld {

void save_fs_saved(const char*) {}

void save_fs_offer(const char*) {}

}  // namespace handheld
