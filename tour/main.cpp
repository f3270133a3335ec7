// main.cpp: the tour's entry. The command line is read before the engine
// starts, so --help and --version answer with no window and no display; the
// folder, if any, goes on to tour_main as its one argument.
#include <handheld/base/command_line.h>

#include "tour/tour.h"

#ifndef PROGRAM_VERSION
// A build may define this itself; the value has to be a quoted string, since it goes into
// ProgramAbout beside the other texts.
#define PROGRAM_VERSION "unknown"
#endif

using namespace handheld;

namespace {

constexpr const char* USAGE = "Usage: enginetour [--help | --version] [--] [folder]\n";

// The texts agree with the manual page, docs/man/enginetour.6.
constexpr const char* HELP =
    "The Virus Flood engine tour: one page per feature of the engine.\n"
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
    "  Alt+Enter, F11  switch between the window and the whole screen\n"
    "  F12             write a screenshot (PNG) into the tour's folder\n"
    "  F9              start and stop recording an animated GIF there\n"
    "  Escape          quit (as does the window's close box)\n"
    "  A gamepad's d-pad and first stick are the cursor keys, any of its buttons\n"
    "  Return; the Sound page shows the pads plugged in, live.\n"
    "\n"
    "Files:\n"
#ifdef _WIN32
    "  %APPDATA%\\enginetour\\tour.sav      the page the tour was on and the\n"
    "                                     letters taught\n"
    "  %APPDATA%\\enginetour\\tour.sav.bak  its backup, written with every save\n"
    "  %APPDATA%\\enginetour\\enginetour-<date>-<time>-<n>.png, .gif\n"
    "                                     the screenshots and recordings\n";
#else
    "  $XDG_DATA_HOME/enginetour/tour.sav      the page the tour was on and the\n"
    "                                          letters taught\n"
    "  $XDG_DATA_HOME/enginetour/tour.sav.bak  its backup, written with every save\n"
    "  $XDG_DATA_HOME/enginetour/enginetour-<date>-<time>-<n>.png, .gif\n"
    "                                          the screenshots and recordings\n"
    "  Without XDG_DATA_HOME the folder is ~/.local/share/enginetour/.\n";
#endif

}  // namespace

// The order is fixed: convert the arguments, read them, then either exit with the reader's status
// or run the tour and exit with its result.
int main(int argc, char** argv) {
    const ProgramAbout about{"enginetour", "Virus Flood", PROGRAM_VERSION, USAGE, HELP, 1};
    // Value-initialised, so no field holds a stray value if the reader leaves it alone.
    CommandLine line{};
    // Takes both by address and may replace them, so it comes before everything that looks at argc
    // or argv, including argv[0] below.
    command_line_utf8(&argc, &argv);  // on Windows the folder argument may name any file
    const int status = command_line_read(argc, argv, &about, &line);
    // Any other status becomes the exit code and tour_main is not reached; --help and --version
    // end here.
    if (status != COMMAND_LINE_RUN) return status;
    // Laid out like main's own argv, ended by a null pointer. It has room for the program name and
    // one folder, so line.count must not exceed 1. The const_cast only fits the char* element
    // type; the strings are borrowed, not copied.
    char* tour_argv[] = {argv[0], const_cast<char*>(line.arguments[0]), nullptr};
    // The count includes the program name: 1 without a folder, 2 with one.
    return tour::tour_main(line.count + 1, tour_argv);
}
