// save_fs_win32.cpp: the durable save on Windows: a new file that follows no
// link, the C runtime's commit of a file to the disk, a move that replaces an
// existing file, and no folder sync.
#include "save/backend_impl.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include <handheld/base/path.h>

namespace handheld {

namespace {

// CREATE_NEW opens nothing that exists; FILE_FLAG_OPEN_REPARSE_POINT keeps it
// from following a link at the name (which CREATE_NEW alone would, creating the
// file the link names).
HANDLE create_new(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Remove what holds path when a save may: a file or a file's link (DeleteFileW
// removes the link itself). False, errno EEXIST, for a folder (or a folder's
// link) or what cannot be removed; false, errno left, when nothing is there.
bool remove_stale(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0 && DeleteFileW(path.c_str())) return true;
    errno = EEXIST;
    return false;
}

// The C runtime's stream over the new file's handle; the file removed when there is none.
std::FILE* stream_over(HANDLE handle, const std::wstring& path) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (stream == nullptr) {
        if (fd < 0)
            CloseHandle(handle);
        else
            _close(fd);
        DeleteFileW(path.c_str());
    }
    return stream;
}

}  // namespace

// One removal of a stale entry, then one more try.
std::FILE* save_fs_create(const char* path) {
    const std::wstring wide = path_long_form(path);
    if (wide.empty()) return nullptr;
    HANDLE handle = create_new(wide);
    if (handle == INVALID_HANDLE_VALUE && remove_stale(wide)) handle = create_new(wide);
    if (handle == INVALID_HANDLE_VALUE) {
        if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) errno = EEXIST;
        return nullptr;
    }
    return stream_over(handle, wide);
}

// _commit hands the descriptor's file to FlushFileBuffers: written through to the disk.
int save_fs_sync(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return -1;
    return _commit(fd) == 0 ? 0 : -1;
}

// rename fails on Windows when the target exists; MoveFileEx replaces it in one
// step, and with MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
int save_fs_replace(const char* from, const char* to) {
    const std::wstring source = path_long_form(from), target = path_long_form(to);
    if (source.empty() || target.empty()) return -1;
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

// Windows has no call to sync a folder's entries: the write-through move above
// stands in for it.
int save_fs_sync_folder(const char*) { return 0; }

}  // namespace handheld
