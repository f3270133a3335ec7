// command_line.h: the options every program answers before it starts the
// engine, --help and --version, read from its command line.
//
// A program describes itself in a ProgramAbout record and hands its
// arguments to command_line_read before engine_start, so these options answer
// with no window and no display. --help (or -h) prints the usage line and the
// help text on standard output; --version prints "name (title) version". An
// argument starting with '-' that is neither (a lone "-" too) is refused with
// the usage on standard error; so is an argument beyond the number the
// program takes. "--" ends the options: what follows is taken as arguments,
// whatever it starts with. Options are read in order, so the first one that
// ends the program decides.
//
// The arguments are UTF-8 text, as every path the engine takes (path.h). On
// Windows the program's argv is in the system's code page, which cannot hold
// every file name: command_line_utf8 gives the command line the system keeps
// in UTF-16, converted, to hand to command_line_read in its place.
//
// Bounds: at most `max_arguments` (0..COMMAND_LINE_MAX_ARGUMENTS) arguments
// are taken; the strings stay argv's own, nothing is copied or allocated.
// Failures: a refused command line returns COMMAND_LINE_MISUSE (2, the status
// a program exits with for a usage error); --help and --version return 0, or
// 1 when standard output could not be written. On Windows, where a window
// program has no console, the output goes to the console the program was
// started from (an output redirected to a file or pipe is kept as it is).
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int COMMAND_LINE_MAX_ARGUMENTS = 8;
constexpr int COMMAND_LINE_RUN = -1;     // command_line_read: start the program
constexpr int COMMAND_LINE_MISUSE = 2;   // the exit status of a refused command line

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// What a program says of itself. Every text is the program's own and must
// stay valid for the call; usage and help end with a newline.
struct ProgramAbout {
    const char* name;     // the program's file name: "mygame"; begins every refusal
    const char* title;    // the game's title, printed by --version
    const char* version;  // "1.0.0"
    const char* usage;    // "Usage: mygame [--help | --version]\n"
    const char* help;     // what --help prints after the usage: options, keys, files
    int max_arguments;    // how many arguments (not options) the program takes
};

// The arguments taken, in order.
struct CommandLine {
    int count;
    const char* arguments[COMMAND_LINE_MAX_ARGUMENTS];
};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Read argv[1..argc-1]. COMMAND_LINE_RUN when the program should start, with
// its arguments in *out; otherwise the status the program exits with, the
// help, version or refusal already printed.
int command_line_read(int argc, char** argv, const ProgramAbout* about, CommandLine* out);
// Put the program's own arguments as UTF-8 in *argc and *argv. On Windows they
// are read from the system's UTF-16 command line and converted once; the
// strings stay valid until the process ends. Elsewhere, and when the system's
// command line cannot be read or converted, *argc and *argv are left as main
// got them.
void command_line_utf8(int* argc, char*** argv);

}  // namespace handheld
