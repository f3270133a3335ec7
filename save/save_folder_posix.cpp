// save_folder_posix.cpp: the save folder under XDG_DATA_HOME or ~/.local/share.
#include "save/backend_impl.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace handheld {

std::string save_folder_for(const char* program) {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset: used as it is, it would give "/mygame/" at the root.
    if (data_home && *data_home) return std::string(data_home) + "/" + program + "/";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/" + program + "/";
    // Callers take "" as the working folder and skip save_folder_make.
    return {};
}

bool save_folder_make(const std::string& path) {
    const std::filesystem::path made(path);
    std::error_code error;
    std::filesystem::create_directories(made, error);
    // create_directories also returns false for a folder already there, so the result is whether
    // one exists now.
    return std::filesystem::is_directory(made, error);
}

}  // namespace handheld
