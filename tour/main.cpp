// main.cpp: the tour's entry. The command line is read before the engine
// starts, so --help and --version answer with no window and no display; the
// folder, if any, goes on to tour_main as its one argument.
#include <cstdio>
#include <cstring>

#include "tour/tour.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#ifndef PROGRAM_VERSION
#define PROGRAM_VERSION "unknown"
#endif

namespace {

constexpr const char* USAGE = "Usage: enginetour [--help | --version] [--] [folder]\n";

// The texts agree with the manual page, docs/man/enginetour.6.
constexpr const char* ABOUT = "The Virus Flood engine tour: one page per feature of the engine.\n";
constexpr const char* HELP =
    "\n"
    "With a folder the tour opens on its Pictures page, which lists the files of\n"
    "that folder and shows every picture among them. Write -- before a folder\n"
    "whose name starts with a dash.\n"
    "\n"
    "Options:\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the name and version and exit\n"
    "\n"
    "Keys (the mouse is the stylus: a click is a tap, a drag a stroke):\n"
    "  Left, Right     change the page (as do the arrows at the bottom corners)\n"
    "  Up, Down        Letters page: choose the letter to teach; Pictures page:\n"
    "                  move through the files; Sound page: the volume\n"
    "  Return          Letters page: teach the chosen letter the last stroke;\n"
    "                  Sound page: mute or unmute all sound\n"
    "  1 to 7          Sound page: play the buttons in order (7: the drone)\n"
#ifndef _WIN32  // Windows keeps its window
    "  Alt+Enter, F11  switch between the window and the whole screen\n"
#endif
    "  Escape          quit (as does the window's close box)\n"
    "\n"
    "Files:\n"
#ifdef _WIN32
    "  %APPDATA%\\enginetour\\tour.sav      the page the tour was on and the\n"
    "                                     letters taught\n"
    "  %APPDATA%\\enginetour\\tour.sav.bak  its backup, written with every save\n";
#else
    "  $XDG_DATA_HOME/enginetour/tour.sav      the page the tour was on and the\n"
    "                                          letters taught\n"
    "  $XDG_DATA_HOME/enginetour/tour.sav.bak  its backup, written with every save\n"
    "  Without XDG_DATA_HOME the folder is ~/.local/share/enginetour/.\n";
#endif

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
    std::fputs("enginetour (Virus Flood) " PROGRAM_VERSION "\n", stdout);
    return written();
}

// Usage on standard error and status 2, for a command line the tour does not take.
int refuse(const char* why, const char* argument) {
    console_attach();
    std::fprintf(stderr, "enginetour: %s '%s'\n", why, argument);
    std::fputs(USAGE, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    char* folder = nullptr;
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
        } else if (folder) {
            return refuse("takes one folder, not also", argument);
        } else {
            folder = argv[i];
        }
    }
    char* tour_argv[] = {argv[0], folder, nullptr};
    return tour::tour_main(folder ? 2 : 1, tour_argv);
}
