// save_folder.cpp: the user's save folder, chosen by the platform's rule and created.
#include <handheld/save/save.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <handheld/base/path.h>
#endif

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

// The folder by the platform's rule, with its trailing separator; "" with no home at all.
std::string folder_for(const char* program) {
#ifdef _WIN32
    const char* app_data = std::getenv("APPDATA");
    if (app_data && *app_data) return std::string(app_data) + "\\" + program + "\\";
#else
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home) return std::string(data_home) + "/" + program + "/";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/" + program + "/";
#endif
    return {};
}

// Make the folder and its parents; true when it is there. On Windows through
// the path's long form, which is not cut at MAX_PATH.
bool make_folders(const std::string& path) {
#ifdef _WIN32
    const std::filesystem::path made(path_long_form(path.c_str()));
    if (made.empty()) return false;
#else
    const std::filesystem::path made(path);
#endif
    std::error_code error;
    std::filesystem::create_directories(made, error);
    return std::filesystem::is_directory(made, error);
}

}  // namespace

// A folder too long for a save name after it is named but not made: save_open
// then refuses its paths, and the system refuses what is longer than it takes.
int save_folder_open(const char* program) {
    if (!name_usable(program)) return 0;
    folder = folder_for(program);
    save_prefix = folder.c_str();
    if (folder.empty()) return 1;  // the working folder
    if (folder.size() + SAVE_NAME_ROOM > static_cast<size_t>(SAVE_PATH_SIZE)) return 0;
    return make_folders(folder) ? 1 : 0;
}

}  // namespace handheld
