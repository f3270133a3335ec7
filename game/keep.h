// keep.h: what the game keeps between runs: its settings, the series in
// progress and the statistics, as one record in the engine's save slot.
//
// The file is game.sav (and the backup game.sav.bak) in the user's save
// folder for "virusflood" (save_folder_open, save/save.h): $XDG_DATA_HOME/
// virusflood/, or ~/.local/share/virusflood/ without it; on Windows
// %APPDATA%\virusflood\; in the browser the same folder, which the page keeps
// in the browser's storage.
//
// The record is KEEP_BYTES bytes, every multi-byte field little-endian
// whatever the machine, laid out as the KEEP_AT_* offsets say: the magic
// "VFKP", the version (KEEP_VERSION), the settings, the statistics, the
// series and a CRC-32 of every byte before it. A later version keeps every
// field at its offset and adds after them; it raises the version, so this
// one reads such a file as not its own. The window's size is the size it
// had when the settings were last written (240 x 320 or 480 x 640; the next
// run opens at it), 0 x 0 when not set; another size is read as not set.
// The music's volume is kept as the volume plus one (0 = not set: the
// music's own start volume), with a flag for the music switched off.
//
// keep_decode trusts bytes only when all of this holds: exactly KEEP_BYTES of
// them, the magic, this version, the checksum, every flag 0 or 1, and a
// series in play that the game can go on with (every cell a colour, the
// region flooded from the start cell in its colour and closed, moves left
// within the allowance, the allowance what the boards won leave). Anything
// else is refused with the reason, and nothing of it is taken.
//
// keep_load reads game.sav and, when it is refused (missing, damaged,
// foreign, of a later version), the backup; when that too is refused, the
// defaults: sound on, marks hidden, no statistics, no series. The next write
// mends game.sav. keep_write writes game.sav; keep_write_backup writes the
// backup, which the game does when a board starts and when a setting
// changes, so one crash never spoils both (each write is whole or not at
// all, save.h). Nothing is read past KEEP_BYTES of a file (its length is
// looked up first); a write that fails returns 0 and the game plays on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/board.h"

namespace virusflood {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr uint32_t KEEP_MAGIC = 0x504B4656;  // "VFKP" in the file's byte order
constexpr uint16_t KEEP_VERSION = 1;

// Byte offsets in the file.
constexpr size_t KEEP_AT_MAGIC = 0;            // u32
constexpr size_t KEEP_AT_VERSION = 4;          // u16
constexpr size_t KEEP_AT_MUTED = 6;            // u8: 1 = the sound is off
constexpr size_t KEEP_AT_MARKS = 7;            // u8: 1 = the colours' marks are shown
constexpr size_t KEEP_AT_MUSIC_VOLUME = 8;     // u8: the music's volume (0..32) plus one; 0 = not set
constexpr size_t KEEP_AT_MUSIC_OFF = 9;        // u8: 1 = the music is switched off
constexpr size_t KEEP_AT_WINDOW_WIDTH = 10;    // u16: the window's width (0 = not set)
constexpr size_t KEEP_AT_WINDOW_HEIGHT = 12;   // u16: the window's height (0 = not set)
constexpr size_t KEEP_AT_SERIES_PLAYED = 14;   // u32
constexpr size_t KEEP_AT_BOARDS_WON = 18;      // u32: every board won, in every series
constexpr size_t KEEP_AT_LAST_SERIES = 22;     // u8
constexpr size_t KEEP_AT_BEST_SERIES = 23;     // u8
constexpr size_t KEEP_AT_SERIES = 24;          // u8: KeepSeries
constexpr size_t KEEP_AT_SERIES_WON = 25;      // u8: boards won by the series in progress
constexpr size_t KEEP_AT_ALLOWANCE = 26;       // u8: the moves the board was (or will be) dealt with
constexpr size_t KEEP_AT_MOVES_LEFT = 27;      // u8
constexpr size_t KEEP_AT_COLOUR = 28;          // u8: the flooded region's colour
constexpr size_t KEEP_AT_CELLS = 29;           // CELL_COUNT u8: colour in bits 0-2, bit 7 = flooded
// i16: the board's par as dealt (-1 = not known), and the least number of
// moves it was proven to need (0 = none proven): a kept board has lost the
// colours under its region, so neither can be worked out again.
constexpr size_t KEEP_AT_PAR = KEEP_AT_CELLS + CELL_COUNT;
constexpr size_t KEEP_AT_LOWER_BOUND = KEEP_AT_PAR + 2;
constexpr size_t KEEP_AT_CHECKSUM = KEEP_AT_LOWER_BOUND + 2;  // u32: CRC-32 of the bytes before
constexpr size_t KEEP_BYTES = KEEP_AT_CHECKSUM + 4;           // 389

// Where a series stood when it was kept.
enum KeepSeries : uint8_t {
    KEEP_SERIES_NONE,     // none in progress: the next run starts on the rules screen
    KEEP_SERIES_BETWEEN,  // a board was won: the next one is dealt with the allowance
    KEEP_SERIES_BOARD,    // a board in play: it goes on with its cells and moves left
};

// What keep_decode made of some bytes.
enum KeepCheck : uint8_t {
    KEEP_OK,
    KEEP_MISSING,   // no bytes at all
    KEEP_SIZE,      // not KEEP_BYTES of them
    KEEP_FOREIGN,   // not our magic
    KEEP_FUTURE,    // a later version (or version 0, which was never written)
    KEEP_DAMAGED,   // the checksum does not match
    KEEP_INVALID,   // a field the game cannot take
};

// Where keep_load found the record.
enum KeepSource : uint8_t { KEEP_FROM_SAVE, KEEP_FROM_BACKUP, KEEP_FROM_DEFAULTS };

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct KeepRecord {
    // Settings.
    uint8_t muted;
    uint8_t marks_shown;
    uint8_t music_volume;   // the music's volume plus one; 0 = not set
    uint8_t music_off;      // 1 = switched off
    uint16_t window_width;  // the window's size at the last write; 0 = not set
    uint16_t window_height;
    // Statistics.
    uint32_t series_played;
    uint32_t boards_won;    // every board won
    uint8_t last_series;
    uint8_t best_series;
    // The series in progress.
    uint8_t series;         // KeepSeries
    uint8_t series_won;
    uint8_t allowance;
    uint8_t moves_left;
    uint8_t colour;
    uint8_t cells[CELL_COUNT];
    int16_t par;            // the board's par as dealt; -1 = not known
    int16_t lower_bound;    // the moves it was proven to need; 0 = none proven
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern KeepRecord keep;                  // what was loaded, and what the next write writes
extern uint8_t keep_bytes[KEEP_BYTES];   // the block bound to the save slot
extern uint8_t keep_enabled;             // 0 = the game neither reads nor writes its file (scripted runs)

// ---------------------------------------------------------------------------
// Functions: the record
// ---------------------------------------------------------------------------

// The defaults: sound on, marks hidden, no statistics, no series.
KeepRecord keep_defaults();
// Write the record's KEEP_BYTES bytes into out.
void keep_encode(const KeepRecord& record, uint8_t* out);
// Read size bytes; KEEP_OK and the record in *out, or the reason and *out untouched.
KeepCheck keep_decode(const uint8_t* bytes, size_t size, KeepRecord* out);
// CRC-32 (the polynomial of zlib and PNG) of size bytes.
uint32_t keep_checksum(const uint8_t* bytes, size_t size);

// ---------------------------------------------------------------------------
// Functions: the file
// ---------------------------------------------------------------------------

// Open the save folder, bind the slot and load keep from game.sav, else the backup, else the defaults.
KeepSource keep_load();
// Encode keep and write game.sav; 1 once it is in place.
int keep_write();
// Encode keep and write the backup; 1 once it is in place (0 after a failed keep_write, save.h).
int keep_write_backup();

// ---------------------------------------------------------------------------
// Functions: the game's calls
// ---------------------------------------------------------------------------

// At start-up: load, then put back the mute, the marks and the statistics.
// The KeepSeries loaded says whether a series goes on (keep.series).
void keep_start();
// A board waits for its next move: keep its cells, colour and moves left.
// started: the board has just been dealt, so the backup is written too.
void keep_board(bool started);
// A board ended: after a win the series goes on with the next board, after a loss it is over.
void keep_board_ended(bool won);
// Once a frame: when M or C changed a setting, write it (and the backup).
void keep_settings_check();

}  // namespace virusflood
