// path_win32.cpp: UTF-8 paths converted for the wide calls, and the "\\?\"
// form those take past MAX_PATH.
#include <handheld/base/path.h>

#include <windows.h>

#include <cwchar>

namespace handheld {

std::wstring path_wide(const char* text) {
    // MB_ERR_INVALID_CHARS: a byte sequence that is no UTF-8 fails instead of
    // turning into U+FFFD, which would name another file.
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (count <= 0) return {};
    std::wstring wide(static_cast<size_t>(count), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), count) != count) return {};
    wide.resize(static_cast<size_t>(count) - 1);  // the terminator the call counted
    return wide;
}

std::string path_utf8(const wchar_t* text) {
    const int count = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string utf8(static_cast<size_t>(count), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8.data(), count, nullptr, nullptr) != count)
        return {};
    utf8.resize(static_cast<size_t>(count) - 1);
    return utf8;
}

std::wstring path_long_form(const char* path) {
    const std::wstring wide = path_wide(path);
    if (wide.empty()) return {};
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

std::FILE* path_open(const char* path, const char* mode) {
    const std::wstring wide = path_long_form(path);
    const std::wstring wide_mode = path_wide(mode);
    if (wide.empty() || wide_mode.empty()) return nullptr;
    return _wfopen(wide.c_str(), wide_mode.c_str());
}

int path_remove(const char* path) {
    const std::wstring wide = path_long_form(path);
    return !wide.empty() && DeleteFileW(wide.c_str()) ? 0 : -1;
}

}  // namespace handheld
