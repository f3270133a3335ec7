// tour.h: the engine tour, a program of seven pages, each showing engine
// features the game does not use, written as an outside game would write
// them: only the engine's public headers, one page per file.
//
// tour_main runs the whole program: it starts the engine and the sound
// device (silent without one), puts the console and its frame-rate overlay in
// front of everything, draws the bars and the page arrows, opens the page the
// last run was on, and then calls the page's frame function once per frame. The left and right arrows (tapped, or the
// cursor keys) change the page; Escape or the window's close box quit. With
// a folder on the command line (`enginetour DIR`) it opens on the Pictures
// page, whose browser lists that folder; the browser's page has no command
// line and its Pictures page lists the sample pictures shipped with it.
#pragma once

#include <cstdint>

namespace tour {

// ---------------------------------------------------------------------------
// Layers, sprites and the page area every page shares
// ---------------------------------------------------------------------------
constexpr uint8_t LAYER_CONSOLE = 0;      // in front of everything (depth 0)
constexpr uint8_t LAYER_CHROME_TEXT = 1;  // the title
constexpr uint8_t LAYER_CHROME_BARS = 2;  // the top and bottom bars, the page dots
constexpr uint8_t LAYER_PAGE_FIRST = 3;   // layers 3..15 belong to the page shown
constexpr int SPRITE_ARROW_LEFT = 0;
constexpr int SPRITE_ARROW_RIGHT = 1;
constexpr int SPRITE_PAGE_FIRST = 16;     // sprites from 16 on belong to the page shown
constexpr int SPRITE_PAGE_LAST = 63;
constexpr uint8_t CLIP_PAGE = 1;          // the page area between the bars
constexpr int16_t PAGE_TOP = 22, PAGE_BOTTOM = 295;  // inclusive rows of the page area
constexpr uint16_t DEPTH_PAGE_FRONT = 10;  // pages draw at depths 10 and further back

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------
enum PageId : uint8_t { PAGE_TILES, PAGE_SPRITES, PAGE_VECTOR, PAGE_TEXT, PAGE_LETTERS, PAGE_PICTURES, PAGE_SOUND, PAGE_COUNT };

// One page: enter sets up its layers and sprites, frame runs once per frame
// (after frame_sync, with that frame's input; t counts frames since enter),
// leave releases what enter made beyond layers and sprites, which the tour
// frees itself.
struct Page {
    const char* title;
    void (*enter)();
    void (*frame)(uint32_t t);
    void (*leave)();
};

extern const Page TILES_PAGE, SPRITES_PAGE, VECTOR_PAGE, TEXT_PAGE, LETTERS_PAGE, PICTURES_PAGE, SOUND_PAGE;
extern const Page* const PAGES[PAGE_COUNT];

// ---------------------------------------------------------------------------
// The program
// ---------------------------------------------------------------------------

// Run the tour; returns only through the frame loop's exit (Escape, close box).
int tour_main(int argc, char** argv);

// The page shown.
extern uint8_t tour_page;
// The folder of the picture browser: the one named on the command line, in
// the browser the page's folder of sample pictures, or null.
extern const char* tour_browse_folder;

// Print text at console cell (x, y) in console colour `colour`, cut or filled
// with spaces to exactly `width` cells, so a shorter value leaves nothing of
// the longer one printed there before.
void tour_print_field(uint16_t x, uint16_t y, uint8_t colour, int width, const char* text);
// Show page `page`, leaving the one shown; the choice is saved.
void tour_show_page(uint8_t page);
// Leave the page shown, free every layer, sprite and font the tour made and
// close the sound device, back to the state before tour_main (for tests and
// tools that run it again).
void tour_shutdown();

}  // namespace tour
