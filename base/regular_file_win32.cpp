// regular_file_win32.cpp: the path's attributes before the open, the handle's
// type after it, both through the path's long form (a save folder can be
// longer than MAX_PATH).
#include <handheld/base/regular_file.h>

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

#include <handheld/base/path.h>

namespace handheld {

namespace {

// True when the path names an existing file that is neither a folder nor a device.
bool names_plain_file(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace

// Pipes and devices (\\.\pipe\..., CON) have no attributes or report none of a
// plain file; the handle's type confirms it is a disk file.
std::FILE* regular_file_open(const char* path) {
    const std::wstring wide = path_long_form(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!names_plain_file(wide, data)) return nullptr;
    std::FILE* stream = _wfopen(wide.c_str(), L"rb");
    if (stream == nullptr) return nullptr;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

int64_t regular_file_size(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!names_plain_file(path_long_form(path), data)) return -1;
    return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

}  // namespace handheld
