// save_folder.cpp: the user's save folder, chosen by the platform's rule and created.
#include <handheld/save/save.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace handheld {

namespace {

// Room left in a save path for the name and ".sav.bak.tmp" after the folder.
constexpr size_t SAVE_NAME_ROOM = 64;

char folder[SAVE_PATH_SIZE];  // what save_prefix points at after a call

bool name_usable(const char* program) {
    if (program == nullptr || *program == '\0') return false;
    if (std::strcmp(program, ".") == 0 || std::strcmp(program, "..") == 0) return false;
    return std::strpbrk(program, "/\\") == nullptr;
}

// The folder by the platform's rule, with its trailing separator; "" with no home at all.
int folder_for(const char* program, char* out, size_t size) {
#ifdef _WIN32
    const char* app_data = std::getenv("APPDATA");
    if (app_data && *app_data) return std::snprintf(out, size, "%s\\%s\\", app_data, program);
#else
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home) return std::snprintf(out, size, "%s/%s/", data_home, program);
    const char* home = std::getenv("HOME");
    if (home && *home) return std::snprintf(out, size, "%s/.local/share/%s/", home, program);
#endif
    return std::snprintf(out, size, "%s", "");
}

}  // namespace

int save_folder_open(const char* program) {
    if (!name_usable(program)) return 0;
    char chosen[SAVE_PATH_SIZE];
    const int length = folder_for(program, chosen, sizeof chosen);
    if (length < 0 || static_cast<size_t>(length) + SAVE_NAME_ROOM > sizeof chosen) return 0;
    std::memcpy(folder, chosen, static_cast<size_t>(length) + 1);
    save_prefix = folder;
    if (length == 0) return 1;  // the working folder
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) ? 1 : 0;
}

}  // namespace handheld
