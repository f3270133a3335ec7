// main.cpp: the program's entry. The command line is read before the engine
// starts, so --help and --version answer with no window and no display.
#include <handheld/base/command_line.h>

#include "game/game.h"

#ifndef PROGRAM_VERSION
// Answers the command line's printing options and otherwise hands over to virusflood::game_main,
// whose result becomes the exit status. The program's names, version and texts travel to the
// engine in one ProgramAbout, and command_line_read does the parsing, so no option is examined
// here. A build may define PROGRAM_VERSION itself, as a string; this value stands in when it does
// not.
#define PROGRAM_VERSION "unknown"
#endif

using namespace handheld;

namespace {

// Kept apart from HELP and handed over beside it, so a new option has to be added to both texts.
constexpr const char* USAGE = "Usage: virusflood [--help | --version]\n";

// The texts agree with the manual page, docs/man/virusflood.6.
constexpr const char* HELP =
    "Virus Flood: flood a board of 352 cute viruses in seven colours.\n"
    "\n"
    "Options:\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the name and version and exit\n"
    "\n"
    "Keys (the mouse is the stylus: a click of the left button is a tap):\n"
    "  1 to 7          play the colour buttons from left to right (main row or\n"
    "                  keypad)\n"
    "  Left, Right     show the cursor (gold corners) over the colour buttons,\n"
    "                  then move it along them; a tap hides it again\n"
    "  Return          play the colour under the cursor; on the rules screen,\n"
    "                  show the rules whole, then start the game (as do a tap\n"
    "                  and the other buttons: the cursor keys, right Shift, the\n"
    "                  number keys)\n"
    "  right Shift     end the game (as does the red cross at the top right); the\n"
    "                  next start goes on with the same board and moves left\n"
    "  M               turn the sound off and on (as does the speaker at the\n"
    "                  bottom right); kept for the next start\n"
    "  C               show and hide the colours' marks, a shape of its own on\n"
    "                  every cell and colour button (as does the switch left of\n"
    "                  the speaker)\n"
    "  Alt+Enter, F11  switch between the window and the whole screen\n"
    "  F12             write a screenshot (PNG) into the game's folder\n"
    "  F9              start and stop recording an animated GIF there\n"
    "  Escape          quit at once (as does the window's close box)\n"
    "  A gamepad plays too: its d-pad and first stick are the cursor keys, any of\n"
    "  its buttons is Return.\n"
    "\n"
    "Files:\n"
#ifdef _WIN32
    "  %APPDATA%\\virusflood\\game.sav      the settings, the series figures and\n"
    "                                     the board in play\n"
    "  %APPDATA%\\virusflood\\game.sav.bak  its backup, written as each board starts\n"
    "  %APPDATA%\\virusflood\\virusflood-<date>-<time>-<n>.png, .gif\n"
    "                                     the screenshots (F12) and recordings (F9)\n";
#else
    "  $XDG_DATA_HOME/virusflood/game.sav      the settings, the series figures\n"
    "                                          and the board in play\n"
    "  $XDG_DATA_HOME/virusflood/game.sav.bak  its backup, written as each board\n"
    "                                          starts\n"
    "  $XDG_DATA_HOME/virusflood/virusflood-<date>-<time>-<n>.png, .gif\n"
    "                                          the screenshots (F12) and\n"
    "                                          recordings (F9)\n"
    "  (~/.local/share without XDG_DATA_HOME)\n";
#endif

}  // namespace

int main(int argc, char** argv) {
    // The strings are matched to the fields by position. Swapping two of them would still compile
    // and would show up only in the printed text.
    const ProgramAbout about{"virusflood", "Virus Flood", PROGRAM_VERSION, USAGE, HELP, 0};
    CommandLine line{};
    // This takes both arguments by address so that it can replace them, and therefore has to come
    // before command_line_read looks at them.
    command_line_utf8(&argc, &argv);  // UTF-8, whatever the system's code page
    const int status = command_line_read(argc, argv, &about, &line);
    // Any status but COMMAND_LINE_RUN is already the exit code, for a printed answer as for a
    // refused option. Returning it here, ahead of game_main, is what keeps such a run from opening
    // the game.
    if (status != COMMAND_LINE_RUN) return status;
    return virusflood::game_main();
}
