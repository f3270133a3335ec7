// console_attach_win32.cpp: a window program writes to the console it was
// started from.
#include "base/backend_impl.h"

#include <cstdio>

#include <windows.h>

namespace handheld {

void console_attach() {
    const bool out_free = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN;
    const bool err_free = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN;
    if ((!out_free && !err_free) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (out_free) std::freopen("CONOUT$", "w", stdout);
    if (err_free) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace handheld
