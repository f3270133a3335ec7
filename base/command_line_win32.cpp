// command_line_win32.cpp: the arguments from the system's UTF-16 command line,
// split by the system's own rules (CommandLineToArgvW) and kept as UTF-8.
#include <handheld/base/command_line.h>

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <string>
#include <vector>

#include <handheld/base/path.h>

namespace handheld {

namespace {

// The converted arguments and the argv over them, for the process's life.
std::vector<std::string> kept_arguments;
std::vector<char*> kept_argv;

}  // namespace

void command_line_utf8(int* argc, char*** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return;
    std::vector<std::string> arguments;
    bool converted = count > 0;
    for (int i = 0; i < count && converted; ++i) {
        arguments.push_back(path_utf8(wide[i]));
        converted = wide[i][0] == L'\0' || !arguments.back().empty();
    }
    LocalFree(wide);
    if (!converted) return;
    kept_arguments = std::move(arguments);
    kept_argv.clear();
    for (std::string& argument : kept_arguments) kept_argv.push_back(argument.data());
    kept_argv.push_back(nullptr);
    *argc = count;
    *argv = kept_argv.data();
}

}  // namespace handheld
