// path_win32.cpp: the "\\?\" form of a path, which the wide file calls take past MAX_PATH.
#include <handheld/base/path.h>

#include <windows.h>

namespace handheld {

std::wstring path_long_form(const char* path) {
    const int count = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (count <= 0) return {};
    std::wstring wide(static_cast<size_t>(count), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), count) != count) return {};
    const DWORD full_count = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (full_count == 0) return {};
    std::wstring full(full_count, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), full_count, full.data(), nullptr);
    if (written == 0 || written >= full_count) return {};
    full.resize(written);
    // Already in the long form, or a device's name (\\.\CON, \\.\pipe\...): as it is.
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace handheld
