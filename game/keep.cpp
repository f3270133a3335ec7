// keep.cpp: the game's record, its checks, and the calls that keep it.
#include "game/keep.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "game/game.h"
#include "game/marks.h"
#include "game/series.h"
#include "game/solver.h"
#include "game/tunes.h"
#include <handheld/audio/audio.h>
#include <handheld/base/screen.h>
#include <handheld/image/file.h>
#include <handheld/platform/frame.h>
#include <handheld/save/save.h>

namespace virusflood {

using namespace handheld;

// Turns the game's live state into a fixed block of bytes and back, and passes that block through
// the engine's save slot. On the way out, the game's calls copy live globals into keep,
// keep_encode lays it out in keep_bytes, and the slot writes those bytes as the save or the
// backup. On the way in, the slot fills keep_bytes and keep_decode builds a record only after
// every check has passed. keep_load binds the slot, so it has to run before a write; keep_start
// runs it first. With keep_enabled at 0, neither direction touches the slot.
KeepRecord keep;
uint8_t keep_bytes[KEEP_BYTES];
uint8_t keep_enabled = 1;

namespace {

// This is 0x04C11DB7 with its bits reversed, which suits the right shifts in keep_checksum.
constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320;  // reflected
constexpr const char* KEEP_NAME = "game";

// Writing byte by byte fixes the order and needs no alignment, which matters because KEEP_AT_PAR
// is odd (29 + 352 = 381). A height of 320 is 0x0140 and is stored as 40 01.
void put16(uint8_t* out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* out, size_t at, uint32_t v) {
    put16(out, at, static_cast<uint16_t>(v));
    put16(out, at + 2, static_cast<uint16_t>(v >> 16));
}

uint16_t get16(const uint8_t* in, size_t at) { return static_cast<uint16_t>(in[at] | in[at + 1] << 8); }

// The upper half is widened before the shift: as a plain int, 0x8000 << 16 would run into the sign
// bit.
uint32_t get32(const uint8_t* in, size_t at) { return get16(in, at) | static_cast<uint32_t>(get16(in, at + 2)) << 16; }

bool is_flag(uint8_t v) { return v <= 1; }

// Every cell a colour; the region joined to the start cell in its colour,
// closed (no unflooded neighbour of its colour) and not the whole board.
bool board_valid(const uint8_t* cells, uint8_t colour) {
    if (colour >= COLOUR_COUNT) return false;
    const uint8_t flooded = static_cast<uint8_t>(colour | ACTIVATED);
    int flagged = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        // Two tests: no bit outside the flag and the colour, then a colour in range. The mask
        // alone would let 7 through, one more than the last of the seven colours.
        if ((cells[i] & ~(ACTIVATED | COLOUR_MASK)) != 0 || (cells[i] & COLOUR_MASK) >= COLOUR_COUNT) return false;
        if (cells[i] & ACTIVATED) {
            if (cells[i] != flooded) return false;
            ++flagged;
        }
    }
    // A board flooded all over is already won, so it cannot be one waiting for a move.
    if (cells[START_CELL] != flooded || flagged == CELL_COUNT) return false;
    // A breadth-first walk from the start cell. joined lets a cell into the queue once at most, so
    // CELL_COUNT places are enough.
    std::array<int16_t, CELL_COUNT> queue{};
    std::array<uint8_t, CELL_COUNT> joined{};
    int count = 1;
    queue[0] = START_CELL;
    joined[START_CELL] = 1;
    for (int k = 0; k < count; ++k) {
        const CellNeighbours& n = cell_neighbours(queue[k]);
        for (int j = 0; j < n.count; ++j) {
            const int16_t next = n.cells[j];
            if ((cells[next] & COLOUR_MASK) != colour) continue;
            if (!(cells[next] & ACTIVATED)) return false;  // it would have joined
            if (joined[next]) continue;
            joined[next] = 1;
            queue[count++] = next;
        }
    }
    // The walk reaches flagged cells only, so equal counts mean that no flagged cell lies apart
    // from the region. With 12 flagged and 10 reached, two are cut off and the board is refused.
    return count == flagged;
}

// The series part: what each state needs, the allowance what the boards won leave.
bool series_valid(const KeepRecord& r) {
    if (r.series > KEEP_SERIES_BOARD) return false;
    if (r.series == KEEP_SERIES_NONE) return true;
    // The sum is worked out as int, so it cannot wrap: bytes of 200 and 100 compare as 300, not
    // 44.
    if (r.series_won > SERIES_MOVES || r.allowance + r.series_won != SERIES_MOVES) return false;
    if (r.series == KEEP_SERIES_BETWEEN) return true;
    if (r.par < -1 || r.par > SOLVER_MOVE_MAX || r.lower_bound < 0 || r.lower_bound > SOLVER_MOVE_MAX) return false;
    // A board cannot need more moves than a known par: par 3 with a lower bound of 5 is refused. A
    // par of -1 skips this test.
    if (r.par >= 0 && r.lower_bound > r.par) return false;
    return r.moves_left >= 1 && r.moves_left <= r.allowance && board_valid(r.cells, r.colour);
}

// The fields as the game can take them.
bool record_valid(const KeepRecord& r) {
    // The limit of 33 is the top volume of 32 plus one. The window's size is not judged here, so
    // an odd size does not cost the player the rest of the record; keep_start passes over it.
    return is_flag(r.muted) && is_flag(r.marks_shown) && is_flag(r.music_off) && r.music_volume <= 33 &&
           r.last_series <= r.best_series && series_valid(r);
}

KeepRecord record_from_bytes(const uint8_t* in) {
    // Starting from the defaults leaves zeros in the fields that the series' state does not use,
    // whatever the file holds there.
    KeepRecord r = keep_defaults();
    r.muted = in[KEEP_AT_MUTED];
    r.marks_shown = in[KEEP_AT_MARKS];
    r.music_volume = in[KEEP_AT_MUSIC_VOLUME];
    r.music_off = in[KEEP_AT_MUSIC_OFF];
    r.window_width = get16(in, KEEP_AT_WINDOW_WIDTH);
    r.window_height = get16(in, KEEP_AT_WINDOW_HEIGHT);
    r.series_played = get32(in, KEEP_AT_SERIES_PLAYED);
    r.boards_won = get32(in, KEEP_AT_BOARDS_WON);
    r.last_series = in[KEEP_AT_LAST_SERIES];
    r.best_series = in[KEEP_AT_BEST_SERIES];
    r.series = in[KEEP_AT_SERIES];
    // The series' fields only as far as its state uses them.
    if (r.series != KEEP_SERIES_NONE) {
        r.series_won = in[KEEP_AT_SERIES_WON];
        r.allowance = in[KEEP_AT_ALLOWANCE];
    }
    if (r.series == KEEP_SERIES_BOARD) {
        r.moves_left = in[KEEP_AT_MOVES_LEFT];
        r.colour = in[KEEP_AT_COLOUR];
        std::memcpy(r.cells, in + KEEP_AT_CELLS, CELL_COUNT);
        // The cast brings the sign back: 0xFFFF in the file becomes a par of -1.
        r.par = static_cast<int16_t>(get16(in, KEEP_AT_PAR));
        r.lower_bound = static_cast<int16_t>(get16(in, KEEP_AT_LOWER_BOUND));
    }
    return r;
}

// A file's length as keep_decode is to judge it: up to the block's size, which is all that was read.
KeepCheck file_check(int64_t file_size, KeepRecord* out) {
    const size_t read = file_size <= 0 ? 0 : static_cast<size_t>(std::min<int64_t>(file_size, KEEP_BYTES));
    KeepRecord r;
    const KeepCheck check = keep_decode(keep_bytes, read, &r);
    // The length is judged after decoding so that a longer file of a later version is still
    // reported as KEEP_FUTURE. A file of 400 bytes whose first 389 decode well ends here.
    if (check == KEEP_OK && file_size != static_cast<int64_t>(KEEP_BYTES)) return KEEP_SIZE;  // longer than ours
    if (check == KEEP_OK) *out = r;
    return check;
}

// The series figures the record holds: the statistics, and the boards won by the series in progress.
void stats_take() {
    keep.series_played = series_stats.series_played;
    keep.boards_won = series_stats.boards_won_all;
    keep.last_series = series_stats.last_series;
    keep.best_series = series_stats.best_series;
    // Mind the names: the record's boards_won is the total over all series, while
    // series_stats.boards_won is the current series' count and goes into series_won.
    keep.series_won = series_stats.boards_won;
}

// par and lower_bound stay as they were; record_from_bytes reads them only for a board in play.
void board_forget() {
    keep.moves_left = 0;
    keep.colour = 0;
    std::memset(keep.cells, 0, sizeof keep.cells);
}

}  // namespace

// Value initialisation makes every field zero, so a field added to the record needs zero to be a
// fitting default.
KeepRecord keep_defaults() { return KeepRecord{}; }

uint32_t keep_checksum(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (CRC_POLYNOMIAL & (0u - (crc & 1)));
    }
    return ~crc;
}

void keep_encode(const KeepRecord& r, uint8_t* out) {
    std::memset(out, 0, KEEP_BYTES);
    put32(out, KEEP_AT_MAGIC, KEEP_MAGIC);
    put16(out, KEEP_AT_VERSION, KEEP_VERSION);
    out[KEEP_AT_MUTED] = r.muted;
    out[KEEP_AT_MARKS] = r.marks_shown;
    out[KEEP_AT_MUSIC_VOLUME] = r.music_volume;
    out[KEEP_AT_MUSIC_OFF] = r.music_off;
    put16(out, KEEP_AT_WINDOW_WIDTH, r.window_width);
    put16(out, KEEP_AT_WINDOW_HEIGHT, r.window_height);
    put32(out, KEEP_AT_SERIES_PLAYED, r.series_played);
    put32(out, KEEP_AT_BOARDS_WON, r.boards_won);
    out[KEEP_AT_LAST_SERIES] = r.last_series;
    out[KEEP_AT_BEST_SERIES] = r.best_series;
    out[KEEP_AT_SERIES] = r.series;
    out[KEEP_AT_SERIES_WON] = r.series_won;
    out[KEEP_AT_ALLOWANCE] = r.allowance;
    out[KEEP_AT_MOVES_LEFT] = r.moves_left;
    out[KEEP_AT_COLOUR] = r.colour;
    std::memcpy(out + KEEP_AT_CELLS, r.cells, CELL_COUNT);
    put16(out, KEEP_AT_PAR, static_cast<uint16_t>(r.par));
    put16(out, KEEP_AT_LOWER_BOUND, static_cast<uint16_t>(r.lower_bound));
    // The checksum goes in last because it covers the 385 bytes before it; a field written after
    // this line would make the block fail its own check.
    put32(out, KEEP_AT_CHECKSUM, keep_checksum(out, KEEP_AT_CHECKSUM));
}

KeepCheck keep_decode(const uint8_t* bytes, size_t size, KeepRecord* out) {
    if (size == 0) return KEEP_MISSING;
    // Six bytes are enough to read the magic and the version, so a file of another kind or version
    // is named as such before its full length is judged.
    if (size < KEEP_AT_VERSION + 2) return KEEP_SIZE;
    if (get32(bytes, KEEP_AT_MAGIC) != KEEP_MAGIC) return KEEP_FOREIGN;
    if (get16(bytes, KEEP_AT_VERSION) != KEEP_VERSION) return KEEP_FUTURE;
    if (size != KEEP_BYTES) return KEEP_SIZE;
    if (get32(bytes, KEEP_AT_CHECKSUM) != keep_checksum(bytes, KEEP_AT_CHECKSUM)) return KEEP_DAMAGED;
    const KeepRecord r = record_from_bytes(bytes);
    // A matching checksum shows only that the bytes are as written, not that the game can play on
    // from them.
    if (!record_valid(r)) return KEEP_INVALID;
    *out = r;
    return KEEP_OK;
}

KeepSource keep_load() {
    keep = keep_defaults();
    if (!keep_enabled) return KEEP_FROM_DEFAULTS;
    save_folder_open("virusflood");  // the user's folder, made when missing; save_prefix names it
    const std::string folder = save_prefix;
    // Sizes are looked at before anything is read; the slot then reads at most the block's bytes.
    const int64_t save_size = file_size_at((folder + KEEP_NAME + ".sav").c_str());
    const int64_t backup_size = file_size_at((folder + KEEP_NAME + ".sav.bak").c_str());
    std::memset(keep_bytes, 0, sizeof keep_bytes);
    // This hands keep_bytes to the slot; the later backup read and the writes name no buffer and
    // work on this same block.
    const int read = save_open(KEEP_NAME, keep_bytes, sizeof keep_bytes);
    if (!save_slot.bound) return KEEP_FROM_DEFAULTS;
    if (read && file_check(save_size, &keep) == KEEP_OK) return KEEP_FROM_SAVE;
    // Cleared again so that nothing of the refused save is left under a shorter backup.
    std::memset(keep_bytes, 0, sizeof keep_bytes);
    if (save_read_backup() && file_check(backup_size, &keep) == KEEP_OK) return KEEP_FROM_BACKUP;
    keep = keep_defaults();
    return KEEP_FROM_DEFAULTS;
}

int keep_write() {
    if (!keep_enabled) return 0;
    keep_encode(keep, keep_bytes);
    return save_write();
}

int keep_write_backup() {
    if (!keep_enabled) return 0;
    keep_encode(keep, keep_bytes);
    return save_write_backup();
}

void keep_start() {
    keep_load();
    if (keep_enabled) {
        audio_set_muted(keep.muted != 0);
        marks_set(keep.marks_shown);
        if (keep.music_volume != 0) tunes_set_volume(keep.music_volume - 1);
        tunes_set_on(keep.music_off == 0);
        // The window opens at the size it was left at (a size it cannot take is not asked for).
        if (keep.window_width != 0 && keep.window_width * SCREEN_HEIGHT_MAX == keep.window_height * SCREEN_WIDTH)
            window_request_scale(static_cast<uint8_t>(keep.window_width / SCREEN_WIDTH));
    } else {  // a scripted run keeps the settings it was given
        keep.muted = audio_muted() ? 1 : 0;
        keep.marks_shown = marks_shown;
        keep.music_volume = static_cast<uint8_t>(tunes_volume() + 1);
        keep.music_off = tunes_on() ? 0 : 1;
    }
    // Cleared as a whole first, so figures the record does not hold start at zero.
    series_stats = SeriesStats{};
    series_stats.series_played = keep.series_played;
    series_stats.boards_won_all = keep.boards_won;
    series_stats.last_series = keep.last_series;
    series_stats.best_series = keep.best_series;
    series_stats.boards_won = keep.series_won;
}

void keep_board(bool started) {
    stats_take();
    keep.series = KEEP_SERIES_BOARD;
    keep.allowance = board_allowance;
    keep.moves_left = moves_left;
    keep.colour = static_cast<uint8_t>(board.current_colour & COLOUR_MASK);
    std::memcpy(keep.cells, board.cell_colour, CELL_COUNT);
    keep.par = solver_par();
    keep.lower_bound = solver_lower_bound();
    // The backup follows only a successful save of a new board. Later moves leave it alone, so it
    // can lag behind the save.
    if (keep_write() && started) keep_write_backup();
}

void keep_board_ended(bool won) {
    // series_stats and move_allowance must agree by now: if they do not add up to SERIES_MOVES
    // after a win, series_valid refuses the file at the next load.
    stats_take();
    board_forget();
    keep.series = won ? KEEP_SERIES_BETWEEN : KEEP_SERIES_NONE;
    keep.allowance = won ? move_allowance : 0;
    // This has to follow stats_take, which has just copied the series' count in.
    if (!won) keep.series_won = 0;
    keep_write();
}

void keep_settings_check() {
    const uint8_t muted = audio_muted() ? 1 : 0;
    const auto width = static_cast<uint16_t>(window_scale() * SCREEN_WIDTH);
    const auto height = static_cast<uint16_t>(window_scale() * SCREEN_HEIGHT_MAX);
    const auto music_volume = static_cast<uint8_t>(tunes_volume() + 1);
    const uint8_t music_off = tunes_on() ? 0 : 1;
    // Without this early return, the call would write both files every frame.
    if (muted == keep.muted && marks_shown == keep.marks_shown && width == keep.window_width &&
        height == keep.window_height && music_volume == keep.music_volume && music_off == keep.music_off)
        return;
    // keep takes the new values before the write, so a failed write is not tried again each frame;
    // they go out with the next one.
    keep.music_volume = music_volume;
    keep.music_off = music_off;
    keep.muted = muted;
    keep.marks_shown = marks_shown;
    keep.window_width = width;
    keep.window_height = height;
    if (keep_write()) keep_write_backup();
}

}  // namespace virusflood
