// save_saved_desktop.cpp: on the desktop a synced save file is already kept.
#include "save/backend_impl.h"

namespace handheld {

void save_fs_saved(const char*) {}

}  // namespace handheld
