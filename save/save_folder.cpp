// save_folder.cpp: the user's save folder, chosen by the platform's rule and created.
#include <handheld/save/save.h>

#include <cstring>
#include <string>

#include "save/backend_impl.h"

namespace handheld {

namespace {

// Room left in a save path for the name and ".sav.bak.tmp" after the folder.
constexpr size_t SAVE_NAME_ROOM = 64;

std::string folder;  // what save_prefix points at after a call, of any length

bool name_usable(const char* program) {
    if (program == nullptr || *program == '\0') return false;
    if (std::strcmp(program, ".") == 0 || std::strcmp(program, "..") == 0) return false;
    return std::strpbrk(program, "/\\") == nullptr;
}

}  // namespace

// A folder too long for a save name after it is named but not made: save_open
// then refuses its paths, and the system refuses what is longer than it takes.
int save_folder_open(const char* program) {
    if (!name_usable(program)) return 0;
    folder = save_folder_for(program);
    save_prefix = folder.c_str();
    if (folder.empty()) return 1;  // the working folder
    if (folder.size() + SAVE_NAME_ROOM > static_cast<size_t>(SAVE_PATH_SIZE)) return 0;
    return save_folder_make(folder) ? 1 : 0;
}

}  // namespace handheld
