// main.cpp: the program's entry. The command line is read before the engine
// starts, so --help and --version answer with no window and no display.
#include <cstdio>
#include <cstring>

#include "game/game.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#ifndef PROGRAM_VERSION
#define PROGRAM_VERSION "unknown"
#endif

namespace {

constexpr const char* USAGE = "Usage: virusflood [--help | --version]\n";

// The texts agree with the manual page, docs/man/virusflood.6.
constexpr const char* ABOUT = "Virus Flood: flood a board of 352 cute viruses in seven colours.\n";
constexpr const char* HELP =
    "\n"
    "Options:\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the name and version and exit\n"
    "\n"
    "Keys (the mouse is the stylus: a click of the left button is a tap):\n"
    "  1 to 7          play the colour buttons from left to right (main row or\n"
    "                  keypad)\n"
    "  Return          on the rules screen, show the rules whole, then start the\n"
    "                  game (as do a tap and the other buttons: the cursor keys,\n"
    "                  right Shift, the number keys)\n"
    "  right Shift     end the game (as does the red cross at the top right)\n"
    "  M               turn the sound off and on (as does the speaker at the\n"
    "                  bottom right)\n"
#ifndef _WIN32  // Windows keeps its window
    "  Alt+Enter, F11  switch between the window and the whole screen\n"
#endif
    "  Escape          quit at once (as does the window's close box)\n"
    "\n"
    "Files:\n"
    "  The game keeps no file.\n";

#ifdef _WIN32
// A window program has no console of its own. Started from one, it writes to
// the console it was started from; an output redirected to a file or a pipe
// is kept as it is.
void console_attach() {
    const bool out_free = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN;
    const bool err_free = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN;
    if ((!out_free && !err_free) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (out_free) std::freopen("CONOUT$", "w", stdout);
    if (err_free) std::freopen("CONOUT$", "w", stderr);
}
#else
void console_attach() {}
#endif

// 0 when everything written to standard output reached it, else 1.
int written() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

int help() {
    console_attach();
    std::fputs(USAGE, stdout);
    std::fputs(ABOUT, stdout);
    std::fputs(HELP, stdout);
    return written();
}

int version() {
    console_attach();
    std::fputs("virusflood (Virus Flood) " PROGRAM_VERSION "\n", stdout);
    return written();
}

// Usage on standard error and status 2, for a command line the game does not take.
int refuse(const char* why, const char* argument) {
    console_attach();
    std::fprintf(stderr, "virusflood: %s '%s'\n", why, argument);
    std::fputs(USAGE, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (options && std::strcmp(argument, "--") == 0) {
            options = false;
        } else if (options && (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)) {
            return help();
        } else if (options && std::strcmp(argument, "--version") == 0) {
            return version();
        } else if (options && argument[0] == '-') {
            return refuse("unknown option", argument);
        } else {
            return refuse("unexpected argument", argument);
        }
    }
    return virusflood::game_main();
}
