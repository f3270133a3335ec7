// capture.h: the screenshot key (F12) and the recording key (F9), writing
// into the program's save folder.
//
// capture_keys_start turns both keys on for a program: from then on F12
// writes a PNG of the screen, and F9 starts an animated GIF recording of
// every frame shown until F9 is pressed again. Files go to the folder
// save_folder_open would choose for the program (for "mygame":
// $XDG_DATA_HOME/mygame/ on Linux, %APPDATA%\mygame\ on Windows), made when
// the first file is written; save_prefix is not changed. In the browser each finished file is
// offered to the player as a download, and then leaves the page's folder.
//
// Names hold the program, the local date and time and a counter:
// mygame-20270104-091500-1.png, then mygame-20270104-091500-2.png for a
// second shot within the same second; a name already taken is skipped, so no file is ever overwritten.
//
// A screenshot is the ScreenBuffer as the frame showed it (SCREEN_WIDTH x
// screen_height, image/png_write.h's screen_save_png, which gives back the
// screen's pixels exactly). A recording starts with the frame in which F9
// went down and ends before the one in which it goes down again; each frame
// is encoded and written as it is shown (image/gif_write.h, a colour table
// per frame), so memory stays flat however long it runs. Frames are shown for
// the frame period of the game's rate, in GIF's hundredths of a second: at
// 40 frames per second 2 and 3 hundredths by turns. A recording stops by
// itself at CAPTURE_MAX_FRAMES frames or once its file passes
// CAPTURE_MAX_BYTES, whichever comes first.
//
// Switches: capture_screenshot_key and capture_record_key start at 1; a game
// that uses F12 or F9 itself, or wants no files written, sets them to 0 (a
// recording running then still ends with capture_record_stop). The keys still
// reach the game's keyboard table either way (platform/input.h).
//
// Failures: a folder that cannot be made or a file that cannot be written
// writes nothing more (a recording whose write fails is stopped and its file
// removed); the calls return false and capture_last_file keeps the last file
// that was written whole. Nothing is printed. Calls run on the game thread,
// inside frame_sync for the keys.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr uint32_t CAPTURE_MAX_FRAMES = 40 * 60 * 2;       // two minutes at 40 frames per second
constexpr uint64_t CAPTURE_MAX_BYTES = 64ull * 1024 * 1024;  // a recording stops once its file passes this

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Turn the keys on for program (a name save_folder_open takes); false for a refused name.
bool capture_keys_start(const char* program);
// Write the ScreenBuffer as a new PNG file now; true once it is written whole.
bool capture_screenshot();
// Start recording with the ScreenBuffer as its first frame; false when one is
// running or the file cannot be made.
bool capture_record_start();
// End the recording running and close its file; true once it is complete.
bool capture_record_stop();
// Whether a recording is running.
bool capture_recording();
// Stop a recording (its file closed), turn the keys off and both switches back to 1, for tests.
void capture_reset();

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern uint8_t capture_screenshot_key;  // 1 = F12 takes a screenshot (the default)
extern uint8_t capture_record_key;      // 1 = F9 starts and stops a recording (the default)
extern const char* capture_last_file;   // the last file written whole, "" before the first

}  // namespace handheld
