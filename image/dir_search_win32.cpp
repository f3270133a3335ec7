// dir_search_win32.cpp: the directory search over FindFirstFileW and
// FindNextFileW: the pattern converted from UTF-8, each name found back to it.
#include "image/backend_impl.h"

#include <windows.h>

#include <cstring>
#include <string>

#include <handheld/base/path.h>

namespace handheld {

namespace {

// The last part of the pattern: after its last '/' or '\'.
const char* last_part(const char* pattern) {
    const char* last = pattern;
    for (const char* c = pattern; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') last = c + 1;
    return last;
}

// `*` any run, `?` one character, anything else itself, byte for byte. The
// platform's own matching ignores case and also matches short 8.3 aliases, so
// every name it reports is checked again here.
bool matches(const char* pattern, const char* name) {
    const char* star = nullptr;  // position after the last '*' seen
    const char* resume = nullptr;  // name position that '*' currently absorbs up to
    while (*name != '\0') {
        if (*pattern == '*') {
            star = ++pattern;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool is_dot_or_dot_dot(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

// Visit every matching name of the pattern's directory; 0 also when the search fails part-way.
// A name UTF-8 cannot carry (an unpaired surrogate) could not be opened by
// its UTF-8 name either: it is skipped.
int dir_search(const char* pattern, DirVisit visit, void* user) {
    const char* last = last_part(pattern);
    const std::wstring wide = path_long_form(pattern);
    if (wide.empty()) return 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide.c_str(), &found);
    // No match in a directory that exists is an empty result, not a failure.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
    do {
        const std::string name = path_utf8(found.cFileName);
        if (!name.empty() && !is_dot_or_dot_dot(name.c_str()) && matches(last, name.c_str())) visit(name.c_str(), user);
    } while (FindNextFileW(search, &found));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    return complete ? 1 : 0;
}

}  // namespace handheld
