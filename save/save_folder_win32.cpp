// save_folder_win32.cpp: the save folder under APPDATA, made through the
// path's long form.
#include "save/backend_impl.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <handheld/base/path.h>

namespace handheld {

std::string save_folder_for(const char* program) {
    const char* app_data = std::getenv("APPDATA");
    if (app_data && *app_data) return std::string(app_data) + "\\" + program + "\\";
    return {};
}

bool save_folder_make(const std::string& path) {
    const std::filesystem::path made(path_long_form(path.c_str()));
    if (made.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(made, error);
    return std::filesystem::is_directory(made, error);
}

}  // namespace handheld
