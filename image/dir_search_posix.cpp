// dir_search_posix.cpp: the directory search over opendir, readdir and fnmatch.
#include "image/backend_impl.h"

#include <dirent.h>
#include <fnmatch.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <handheld/base/path.h>

namespace handheld {

namespace {

constexpr size_t DIRECTORY_MAX = 4096;  // bytes of the directory part, terminator included

// The last part as an fnmatch pattern in which only `*` and `?` are wildcards:
// every other character that fnmatch treats specially is escaped.
std::string literal_except_wildcards(const char* last) {
    std::string out;
    for (const char* c = last; *c != '\0'; ++c) {
        if (*c == '[' || *c == ']' || *c == '\\') out.push_back('\\');
        out.push_back(*c);
    }
    return out;
}

bool is_dot_or_dot_dot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

// Visit every matching name of the pattern's directory; 0 also when reading it fails part-way.
int dir_search(const char* pattern, DirVisit visit, void* user) {
    const char* slash = std::strrchr(pattern, '/');
    char dir[DIRECTORY_MAX];
    if (!path_folder(pattern, dir, sizeof dir)) return 0;
    const std::string last = literal_except_wildcards(slash == nullptr ? pattern : slash + 1);
    DIR* stream = opendir(dir);
    if (stream == nullptr) return 0;
    errno = 0;  // readdir's null means the end when errno stays 0, a failed search otherwise
    while (const dirent* entry = readdir(stream)) {
        if (!is_dot_or_dot_dot(entry->d_name) && fnmatch(last.c_str(), entry->d_name, 0) == 0)
            visit(entry->d_name, user);
        errno = 0;
    }
    const bool complete = errno == 0;
    closedir(stream);
    return complete ? 1 : 0;
}

}  // namespace handheld
