// keep_test.cpp: the game's kept record: its bytes, every kind of damage,
// the fall back to the backup and to the defaults, and whole runs of the
// game ended in each way a player ends one and started again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/keep.h"
#include "game/solver.h"
#include "game/tunes.h"
#include "game/series.h"
#include "support/file_bytes.h"
#include "support/game_player.h"
#include "support/save_fixture.h"
#include <handheld/audio/audio.h>

using namespace handheld;
using namespace virusflood;

namespace {

using Bytes = std::vector<uint8_t>;

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A board played from a deal of `seed` through the given colours, by the game's own rule.
Board played_board(unsigned seed, const std::vector<uint8_t>& moves) {
    const Board saved = board;
    std::srand(seed);
    for (uint8_t& v : board.cell_colour) v = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
    board_take_start();
    board_recolour(board.cell_colour[START_CELL] & COLOUR_MASK);
    for (uint8_t colour : moves) board_recolour(colour);
    const Board out = board;
    board = saved;
    return out;
}

// A series on its fourth board with every field set.
KeepRecord board_record() {
    KeepRecord r = keep_defaults();
    r.muted = 1;
    r.marks_shown = 1;
    r.series_played = 0x01020304;
    r.boards_won = 0x0A0B0C0D;
    r.last_series = 2;
    r.best_series = 5;
    r.series = KEEP_SERIES_BOARD;
    r.series_won = 3;
    r.allowance = 27;
    r.moves_left = 19;
    const Board b = played_board(11, {1, 4, 2, 6, 0});
    r.colour = b.current_colour;
    std::memcpy(r.cells, b.cell_colour, CELL_COUNT);
    r.par = 23;
    r.lower_bound = 21;
    return r;
}

Bytes encoded(const KeepRecord& r) {
    Bytes out(KEEP_BYTES);
    keep_encode(r, out.data());
    return out;
}

// The checksum made right again after a change, so only the fields' own checks can refuse.
void reseal(Bytes& b) {
    const uint32_t crc = keep_checksum(b.data(), KEEP_AT_CHECKSUM);
    for (int k = 0; k < 4; ++k) b[KEEP_AT_CHECKSUM + k] = static_cast<uint8_t>(crc >> (8 * k));
}

// The first cell outside the record's region for which `fits` holds, or -1.
int cell_outside(const Bytes& b, const std::function<bool(int cell, bool touches_region)>& fits) {
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (b[KEEP_AT_CELLS + i] & ACTIVATED) continue;
        bool touches = false;
        const CellNeighbours& n = cell_neighbours(static_cast<int16_t>(i));
        for (int j = 0; j < n.count; ++j) touches = touches || (b[KEEP_AT_CELLS + n.cells[j]] & ACTIVATED);
        if (fits(i, touches)) return i;
    }
    return -1;
}

}  // namespace

// Every field comes back; the bytes lie where the header says, little-endian.
TEST(KeepRecord, RoundTripsEveryFieldInTheStatedByteOrder) {
    const KeepRecord r = board_record();
    const Bytes b = encoded(r);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{'V', 'F', 'K', 'P', 1, 0}));
    EXPECT_EQ(Bytes(b.begin() + KEEP_AT_SERIES_PLAYED, b.begin() + KEEP_AT_SERIES_PLAYED + 4), (Bytes{4, 3, 2, 1}));
    for (size_t at = KEEP_AT_MUSIC_VOLUME; at < KEEP_AT_SERIES_PLAYED; ++at) EXPECT_EQ(b[at], 0) << "unset byte " << at;
    KeepRecord back = keep_defaults();
    ASSERT_EQ(keep_decode(b.data(), b.size(), &back), KEEP_OK);
    EXPECT_EQ(encoded(back), b);
    EXPECT_EQ(back.series_played, 0x01020304u);
    EXPECT_EQ(back.boards_won, 0x0A0B0C0Du);
    EXPECT_EQ(back.moves_left, 19);
    EXPECT_EQ(std::memcmp(back.cells, r.cells, CELL_COUNT), 0);
    EXPECT_EQ(Bytes(b.begin() + KEEP_AT_PAR, b.begin() + KEEP_AT_PAR + 4), (Bytes{23, 0, 21, 0}));
    // The other states: no series, and between two boards.
    for (uint8_t state : {KEEP_SERIES_NONE, KEEP_SERIES_BETWEEN}) {
        KeepRecord s = keep_defaults();
        s.series = state;
        if (state == KEEP_SERIES_BETWEEN) s.series_won = 4, s.allowance = 26;
        const Bytes sb = encoded(s);
        ASSERT_EQ(keep_decode(sb.data(), sb.size(), &back), KEEP_OK) << int{state};
        EXPECT_EQ(encoded(back), sb);
    }
}

// Each kind of damage is refused with its reason, and the record given is left as it was.
TEST(KeepRecord, DamageIsRefusedWithItsReason) {
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> make;
        KeepCheck expected;
    };
    const uint8_t colour = board_record().colour;
    const auto cell = [](Bytes& b, int i) -> uint8_t& { return b[KEEP_AT_CELLS + i]; };
    const Damage cases[] = {
        {"no bytes", [](Bytes& b) { b.clear(); }, KEEP_MISSING},
        {"three bytes", [](Bytes& b) { b.resize(3); }, KEEP_SIZE},
        {"one byte short", [](Bytes& b) { b.pop_back(); }, KEEP_SIZE},
        {"one byte long", [](Bytes& b) { b.push_back(0); }, KEEP_SIZE},
        {"a picture's bytes", [](Bytes& b) { std::memcpy(b.data(), "\x89PNG\r\n\x1a\n", 8); }, KEEP_FOREIGN},
        {"another magic", [](Bytes& b) { b[3] = 'Q'; reseal(b); }, KEEP_FOREIGN},
        {"version 2", [](Bytes& b) { b[KEEP_AT_VERSION] = 2; reseal(b); }, KEEP_FUTURE},
        {"version 2, longer", [](Bytes& b) { b[KEEP_AT_VERSION] = 2; b.resize(900, 7); }, KEEP_FUTURE},
        {"version 256", [](Bytes& b) { b[KEEP_AT_VERSION] = 0; b[KEEP_AT_VERSION + 1] = 1; reseal(b); }, KEEP_FUTURE},
        {"version 0", [](Bytes& b) { b[KEEP_AT_VERSION] = 0; reseal(b); }, KEEP_FUTURE},
        {"one cell's bit flipped", [&](Bytes& b) { cell(b, 200) ^= 1; }, KEEP_DAMAGED},
        {"the moves left changed", [](Bytes& b) { b[KEEP_AT_MOVES_LEFT] = 20; }, KEEP_DAMAGED},
        {"the checksum changed", [](Bytes& b) { b[KEEP_AT_CHECKSUM + 3] ^= 0x40; }, KEEP_DAMAGED},
        {"all zero but the header", [](Bytes& b) { std::memset(b.data() + 6, 0, b.size() - 6); }, KEEP_DAMAGED},
        {"mute 2", [](Bytes& b) { b[KEEP_AT_MUTED] = 2; reseal(b); }, KEEP_INVALID},
        {"marks 255", [](Bytes& b) { b[KEEP_AT_MARKS] = 255; reseal(b); }, KEEP_INVALID},
        {"last series above the best", [](Bytes& b) { b[KEEP_AT_LAST_SERIES] = 6; reseal(b); }, KEEP_INVALID},
        {"series state 3", [](Bytes& b) { b[KEEP_AT_SERIES] = 3; reseal(b); }, KEEP_INVALID},
        {"allowance not what the boards won leave",
         [](Bytes& b) { b[KEEP_AT_ALLOWANCE] = 30; reseal(b); }, KEEP_INVALID},
        {"no moves left", [](Bytes& b) { b[KEEP_AT_MOVES_LEFT] = 0; reseal(b); }, KEEP_INVALID},
        {"more moves left than dealt", [](Bytes& b) { b[KEEP_AT_MOVES_LEFT] = 28; reseal(b); }, KEEP_INVALID},
        {"region colour 7", [](Bytes& b) { b[KEEP_AT_COLOUR] = 7; reseal(b); }, KEEP_INVALID},
        {"a cell of colour 7", [&](Bytes& b) { cell(b, 100) = 7; reseal(b); }, KEEP_INVALID},
        {"a cell with a stray bit", [&](Bytes& b) { cell(b, 100) |= 0x10; reseal(b); }, KEEP_INVALID},
        {"the start cell not flooded", [&](Bytes& b) { cell(b, START_CELL) &= COLOUR_MASK; reseal(b); }, KEEP_INVALID},
        {"a flooded cell of another colour",
         [&](Bytes& b) { cell(b, START_CELL) = static_cast<uint8_t>(((colour + 1) % 7) | ACTIVATED); reseal(b); },
         KEEP_INVALID},
        {"the region not closed",
         [&](Bytes& b) {
             const int i = cell_outside(b, [](int, bool touches) { return touches; });
             ASSERT_GE(i, 0);
             cell(b, i) = colour;
             reseal(b);
         },
         KEEP_INVALID},
        {"a flooded cell apart from the region",
         [&](Bytes& b) {
             const int i = cell_outside(b, [&](int c, bool touches) {
                 const CellNeighbours& n = cell_neighbours(static_cast<int16_t>(c));
                 for (int j = 0; j < n.count; ++j)
                     if ((cell(b, n.cells[j]) & COLOUR_MASK) == colour) return false;
                 return !touches;
             });
             ASSERT_GE(i, 0);
             cell(b, i) = static_cast<uint8_t>(colour | ACTIVATED);
             reseal(b);
         },
         KEEP_INVALID},
        {"music off 2", [](Bytes& b) { b[KEEP_AT_MUSIC_OFF] = 2; reseal(b); }, KEEP_INVALID},
        {"music volume 34", [](Bytes& b) { b[KEEP_AT_MUSIC_VOLUME] = 34; reseal(b); }, KEEP_INVALID},
        {"par below -1", [](Bytes& b) { b[KEEP_AT_PAR] = 0xFE, b[KEEP_AT_PAR + 1] = 0xFF; reseal(b); }, KEEP_INVALID},
        {"a proven bound above par",
         [](Bytes& b) { b[KEEP_AT_LOWER_BOUND] = static_cast<uint8_t>(b[KEEP_AT_PAR] + 1); reseal(b); }, KEEP_INVALID},
        {"the whole board flooded",
         [&](Bytes& b) {
             for (int i = 0; i < CELL_COUNT; ++i) cell(b, i) = static_cast<uint8_t>(colour | ACTIVATED);
             reseal(b);
         },
         KEEP_INVALID},
    };
    const Bytes good = encoded(board_record());
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        Bytes b = good;
        d.make(b);
        KeepRecord out = keep_defaults();
        out.best_series = 99;  // a mark that nothing was taken
        EXPECT_EQ(keep_decode(b.data(), b.size(), &out), d.expected);
        EXPECT_EQ(out.best_series, 99);
        EXPECT_EQ(out.series, KEEP_SERIES_NONE);
    }
}

namespace {

// game.sav and its backup in a fresh user data folder; the keep switched on.
class KeepFile : public DataFolderTest {
protected:
    std::string folder;
    void SetUp() override {
        DataFolderTest::SetUp();
        keep_enabled = 1;
        keep = keep_defaults();
        folder = data.at("virusflood");
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        keep_enabled = 1;
        keep = keep_defaults();
        DataFolderTest::TearDown();
    }
    std::string file(const char* name) const { return folder + "/" + name; }
    void put(const char* name, const Bytes& bytes) const {
        write_file(file(name), bytes);
    }
    Bytes on_disk(const char* name) const { return test_support::file_bytes(file(name)); }
};

// What can stand in game.sav's place.
struct MainFile {
    const char* what;
    std::function<void(const std::string& path, const Bytes& good)> make;
};

const MainFile BAD_MAINS[] = {
    {"missing", [](const std::string&, const Bytes&) {}},
    {"empty", [](const std::string& p, const Bytes&) { write_file(p, {}); }},
    {"cut short", [](const std::string& p, const Bytes& g) { write_file(p, Bytes(g.begin(), g.begin() + 100)); }},
    {"longer", [](const std::string& p, Bytes g) { g.push_back(1); write_file(p, g); }},
    {"foreign", [](const std::string& p, const Bytes&) { write_file(p, pattern_bytes(KEEP_BYTES, 3)); }},
    {"a later version",
     [](const std::string& p, Bytes g) {
         g[KEEP_AT_VERSION] = 2;
         reseal(g);
         write_file(p, g);
     }},
    {"a byte flipped", [](const std::string& p, Bytes g) { g[KEEP_AT_CELLS + 9] ^= 4; write_file(p, g); }},
    {"a folder", [](const std::string& p, const Bytes&) { std::filesystem::create_directory(p); }},
};

}  // namespace

TEST_F(KeepFile, ASoundSaveIsTakenAndTheBackupLeftAlone) {
    KeepRecord other = board_record();
    other.muted = 0;
    put("game.sav", encoded(board_record()));
    put("game.sav.bak", encoded(other));
    EXPECT_EQ(keep_load(), KEEP_FROM_SAVE);
    EXPECT_EQ(encoded(keep), encoded(board_record()));
}

// A save refused in any way: the backup's record, settings and all; with the
// backup refused too, the defaults. Either way the next write mends game.sav.
TEST_F(KeepFile, ARefusedSaveFallsBackToTheBackupThenToTheDefaults) {
    const Bytes good = encoded(board_record());
    for (const MainFile& m : BAD_MAINS) {
        for (bool backup_sound : {true, false}) {
            SCOPED_TRACE(std::string(m.what) + (backup_sound ? ", backup sound" : ", backup damaged"));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            m.make(file("game.sav"), good);
            Bytes backup = good;
            if (!backup_sound) backup[KEEP_AT_MOVES_LEFT] ^= 1;
            put("game.sav.bak", backup);
            const KeepSource source = keep_load();
            if (backup_sound) {
                EXPECT_EQ(source, KEEP_FROM_BACKUP);
                EXPECT_EQ(encoded(keep), good);
            } else {
                EXPECT_EQ(source, KEEP_FROM_DEFAULTS);
                EXPECT_EQ(encoded(keep), encoded(keep_defaults()));
            }
            if (std::string(m.what) == "a folder") continue;  // nothing is written over a folder
            const KeepRecord loaded = keep;
            ASSERT_EQ(keep_write(), 1);
            EXPECT_EQ(on_disk("game.sav"), encoded(loaded));
            EXPECT_EQ(on_disk("game.sav.bak"), backup) << "the backup is written only when the game says so";
        }
    }
}

TEST_F(KeepFile, NoFileAtAllGivesTheDefaultsAndWritesNothingUntilAsked) {
    EXPECT_EQ(keep_load(), KEEP_FROM_DEFAULTS);
    EXPECT_EQ(encoded(keep), encoded(keep_defaults()));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    keep_enabled = 0;  // a scripted run: nothing read, nothing written
    put("game.sav", encoded(board_record()));
    EXPECT_EQ(keep_load(), KEEP_FROM_DEFAULTS);
    EXPECT_EQ(keep_write(), 0);
    EXPECT_EQ(on_disk("game.sav"), encoded(board_record()));
}

namespace {

// Whole runs of the game keeping its file in a fresh data folder, as a
// player starts and ends it. Each run starts as a fresh process would: the
// sound on, the marks hidden, the statistics empty.
class KeepGame : public KeepFile {
protected:
    std::vector<Phase> phases;  // the phase at every frame of the last run
    int rules_taps = 0;

    int run(const std::function<void(GamePlayer&)>& script) {
        audio_set_muted(false);
        series_stats = SeriesStats{};
        phases.clear();
        rules_taps = 0;
        GamePlayer player;
        player.keeps = true;
        player.frame_budget = 3000;
        player.on_frame = [&](GamePlayer& p) {
            phases.push_back(game_phase());
            if (game_phase() == Phase::Rules) {
                if (p.frame % 4 == 0 && rules_taps++ < 2) p.tap(120, 200);
                return;
            }
            script(p);
        };
        return player.run(game_main);
    }
    bool saw(Phase phase) const { return std::find(phases.begin(), phases.end(), phase) != phases.end(); }
};

// A colour that is not the region's and does not fill the board.
int colour_to_play() {
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        if (c == board.current_colour) continue;
        Board probe = board;
        std::swap(probe, board);
        board_recolour(static_cast<uint8_t>(c));
        const bool fills = board_full();
        std::swap(probe, board);
        if (!fills) return c;
    }
    return -1;
}

// The ways a player ends a run, in the program.
struct QuitWay {
    const char* name;
    void (*quit)(GamePlayer& p);
    int status;  // what the run returns: game_main's 0, or 1000 + the process's exit status
    bool in_flight;  // also heard during a move's flight (a press of right Shift then goes by)
};

const QuitWay QUIT_WAYS[] = {
    {"the close button", [](GamePlayer& p) { p.tap_close(); }, 0, true},
    {"right Shift", [](GamePlayer& p) { p.press_key(KEY_RSHIFT); }, 0, false},
    {"Escape", [](GamePlayer& p) { p.tap_key(KEY_ESCAPE); }, 1000, true},
    {"the window's close box",
     [](GamePlayer& p) {
         Event e{};
         e.kind = EVENT_QUIT;
         p.queue(e);
     },
     1000, true},
};

}  // namespace

// Two moves, then the run ended in each way (on the play screen, and during
// a third move's flight): the next run shows the same board, region and
// moves left as the last wait for a move, without the rules screen.
TEST_F(KeepGame, EveryWayOfQuittingGoesOnWithTheSameBoardAndMovesLeft) {
    for (const QuitWay& way : QUIT_WAYS) {
        for (bool in_flight : {false, true}) {
            if (in_flight && !way.in_flight) continue;
            SCOPED_TRACE(std::string(way.name) + (in_flight ? " during a move" : " on the play screen"));
            std::filesystem::remove_all(folder);
            Board waited{};
            uint8_t left = 0;
            int16_t par = -1, bound = 0;
            int moves = 0;
            bool quit = false;
            const int status = run([&](GamePlayer& p) {
                const Phase now = game_phase();
                if (quit || (now != Phase::Play && now != Phase::Flight)) return;
                if (now == Phase::Flight) {
                    if (in_flight && moves == 3) way.quit(p), quit = true;
                    return;
                }
                if (moves == 2) waited = board, left = moves_left, par = solver_par(), bound = solver_lower_bound();
                if (moves == 2 && !in_flight) {
                    way.quit(p);
                    quit = true;
                    return;
                }
                if (p.frame % 5) return;
                ++moves;
                p.tap_key(static_cast<uint16_t>(KEY_1 + colour_to_play()));
            });
            EXPECT_EQ(status, way.status);
            ASSERT_TRUE(quit);
            ASSERT_EQ(left, 28);

            bool checked = false;
            EXPECT_EQ(run([&](GamePlayer& p) {
                          if (checked || game_phase() != Phase::Play) return;
                          checked = true;
                          EXPECT_EQ(moves_left, left);
                          EXPECT_EQ(board_allowance, 30);
                          EXPECT_EQ(board.current_colour, waited.current_colour);
                          EXPECT_EQ(board.activated_count, waited.activated_count);
                          EXPECT_EQ(std::memcmp(board.cell_colour, waited.cell_colour, CELL_COUNT), 0);
                          // Par and the bound as worked out for the board when it was dealt (the
                          // region's first colours are gone, so they cannot be worked out again).
                          EXPECT_EQ(solver_par(), par);
                          EXPECT_LE(solver_lower_bound(), bound);
                          EXPECT_GT(solver_lower_bound(), 0);
                          // The cells show it: flooded ones awake in the region's colour.
                          EXPECT_EQ(sprites[SPR_CELL_BASE + START_CELL]->frame, waited.current_colour + 8);
                          p.tap_close();
                      }),
                      0);
            EXPECT_TRUE(checked);
            EXPECT_FALSE(saw(Phase::Rules)) << "the rules screen came back";
        }
    }
}

// M and C in one run: the next run starts muted with the marks shown, and
// both switched back are kept too.
TEST_F(KeepGame, TheMuteAndTheMarksAreKept) {
    for (uint8_t on : {1, 0}) {
        SCOPED_TRACE(on ? "switched on" : "switched back");
        int step = 0;
        run([&](GamePlayer& p) {
            if (game_phase() != Phase::Play || p.frame % 3) return;
            if (step == 0) p.tap_key(KEY_M), p.tap_key(KEY_C);
            if (step == 1) p.tap_close();
            ++step;
        });
        ASSERT_EQ(step, 2);
        bool checked = false;
        run([&](GamePlayer& p) {
            if (!checked) {
                EXPECT_EQ(audio_muted(), on == 1);
                EXPECT_EQ(marks_shown, on);
                EXPECT_EQ(sprites[SPR_SPEAKER]->frame, on);
                checked = true;
            }
            if (game_phase() == Phase::Play) p.tap_close();
        });
        EXPECT_TRUE(checked);
    }
}

// The music switched off and set quieter in one run (the switch and the
// tour's slider call these) is off and as quiet in the next; switched back
// on, on again.
TEST_F(KeepGame, TheMusicSwitchAndVolumeAreKept) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched back on" : "switched off");
        int step = 0;
        run([&](GamePlayer& p) {
            if (game_phase() != Phase::Play || p.frame % 3) return;
            if (step == 0) tunes_set_on(on), tunes_set_volume(on ? 9 : 20);
            if (step == 1) p.tap_close();
            ++step;
        });
        ASSERT_EQ(step, 2);
        bool checked = false;
        run([&](GamePlayer& p) {
            if (!checked) {
                EXPECT_EQ(tunes_on(), on);
                EXPECT_EQ(tunes_volume(), on ? 9 : 20);
                checked = true;
            }
            if (game_phase() == Phase::Play) p.tap_close();
        });
        EXPECT_TRUE(checked);
    }
}

// The window dragged to 480 x 640 in one run opens at that size in the
// next, and dragged back to 240 x 320, at that size again.
TEST_F(KeepGame, TheWindowOpensAtTheSizeItWasLeftAt) {
    for (uint8_t scale : {2, 1}) {
        SCOPED_TRACE(scale == 2 ? "doubled" : "back to 240 x 320");
        int step = 0;
        run([&](GamePlayer& p) {
            if (game_phase() != Phase::Play || p.frame % 3) return;
            if (step == 0) {
                Event e{};
                e.kind = EVENT_RESIZE;
                e.width = scale == 2 ? 470 : 250;  // near the size: the window snaps to it
                e.height = scale == 2 ? 630 : 330;
                p.queue(e);
            }
            if (step == 2) p.press_key(KEY_RSHIFT);  // a tap would need the window's scale
            ++step;
        });
        ASSERT_GE(step, 3);
        EXPECT_EQ(keep.window_width, 240 * scale);
        EXPECT_EQ(keep.window_height, 320 * scale);
        uint8_t opened = 0;
        run([&](GamePlayer& p) {
            if (opened == 0) opened = window_scale();
            if (game_phase() == Phase::Play) p.press_key(KEY_RSHIFT);
        });
        EXPECT_EQ(opened, scale);
    }
}

// A won board, the run ended on the won screen: the next run deals the next
// board with one move fewer. A lost board: the next run starts a fresh
// series on the rules screen, which tells the series just lost.
TEST_F(KeepGame, AWonBoardGoesOnWithTheNextAndALostSeriesStartsFresh) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        std::filesystem::remove_all(folder);
        bool played = false;
        run([&](GamePlayer& p) {
            const Phase now = game_phase();
            if (now == Phase::Play && !played && p.frame % 5 == 0) {
                played = true;
                const int next = (board.current_colour + 1) % COLOUR_COUNT;
                if (win) {
                    for (uint8_t& v : board.cell_colour)
                        if (!(v & ACTIVATED)) v = static_cast<uint8_t>(next);
                    p.tap_button(next);
                } else {
                    moves_left = 1;
                    p.tap_button(colour_to_play());
                }
            }
            if (now == Phase::Circling) p.tap_close();
        });
        ASSERT_TRUE(played);
        int allowance = -1;
        uint32_t series_played = 99;
        run([&](GamePlayer& p) {
            if (game_phase() != Phase::Play) return;
            allowance = moves_left;
            series_played = series_stats.series_played;
            EXPECT_EQ(series_stats.boards_won, win ? 1 : 0);
            EXPECT_EQ(series_stats.boards_won_all, win ? 1u : 0u);
            p.tap_close();
        });
        EXPECT_EQ(saw(Phase::Rules), !win);
        EXPECT_EQ(allowance, win ? 29 : 30);
        EXPECT_EQ(series_played, win ? 0u : 1u);
    }
}
