// save_fs_win32.cpp: the durable save on Windows: the C runtime's commit of a
// file to the disk, a move that replaces an existing file, and no folder sync.
#include "save/save_fs_impl.h"

#include <io.h>
#include <windows.h>

#include <string>

namespace handheld {

namespace {

// The path in the wide form that is not cut at MAX_PATH: absolute, backslashed,
// behind the "\\?\" prefix (a save path and its ".bak.tmp" can pass 260 bytes).
// Empty when the path cannot be converted.
std::wstring long_path(const char* path) {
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
    // A network path (\\server\share) takes the prefix as \\?\UNC\server\share.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

// _commit hands the descriptor's file to FlushFileBuffers: written through to the disk.
int save_fs_sync(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return -1;
    return _commit(fd) == 0 ? 0 : -1;
}

// rename fails on Windows when the target exists; MoveFileEx replaces it in one
// step, and with MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
int save_fs_replace(const char* from, const char* to) {
    const std::wstring source = long_path(from), target = long_path(to);
    if (source.empty() || target.empty()) return -1;
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

// Windows has no call to sync a folder's entries: the write-through move above
// stands in for it.
int save_fs_sync_folder(const char*) { return 0; }

}  // namespace handheld
