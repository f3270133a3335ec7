// save_folder_win32.cpp: the save folder under the user's roaming application
// data folder, named in UTF-16 by the system and made through the path's
// long form.
#include "save/backend_impl.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include <filesystem>
#include <system_error>

#include <handheld/base/path.h>

namespace handheld {

namespace {

// APPDATA as the process holds it (UTF-16, so a user name outside the code
// page stays whole); "" when it is not set.
std::string app_data_variable() {
    const DWORD count = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (count == 0) return {};
    std::wstring value(count, L'\0');
    const DWORD written = GetEnvironmentVariableW(L"APPDATA", value.data(), count);
    if (written == 0 || written >= count) return {};
    value.resize(written);
    return path_utf8(value.c_str());
}

// The roaming application data folder the system keeps for the user.
std::string app_data_known() {
    PWSTR known = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known)))
        folder = path_utf8(known);
    CoTaskMemFree(known);
    return folder;
}

}  // namespace

// APPDATA first, as the user (or a test) set it; the system's own folder
// when it is not set.
std::string save_folder_for(const char* program) {
    std::string app_data = app_data_variable();
    if (app_data.empty()) app_data = app_data_known();
    if (app_data.empty()) return {};
    return app_data + "\\" + program + "\\";
}

bool save_folder_make(const std::string& path) {
    const std::filesystem::path made(path_long_form(path.c_str()));
    if (made.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(made, error);
    return std::filesystem::is_directory(made, error);
}

}  // namespace handheld
