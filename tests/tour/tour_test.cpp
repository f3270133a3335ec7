// Engine tour tests: a scripted run through every page on the virtual clock,
// the saved page and taught letters (and save files that are not trusted),
// and the picture browser on a folder of good and bad files.
// (Named pipes, sparse files and read-only folders: tour_posix_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/image/image.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include <handheld/save/save.h>
#include <handheld/stroke/stroke.h>
#include <handheld/text/font.h>
#include "support/png_fixtures.h"
#include "support/tour_fixture.h"
#include <handheld/text/text.h>
#include "tour/browser.h"
#include "tour/saved.h"
#include "tour/tour.h"

using namespace handheld;
using namespace tour;

namespace {

// The characters the console row y shows from column x to the row's end, trailing spaces cut.
std::string console_row_text(uint16_t x, uint16_t y) {
    constexpr uint32_t CHARACTER = (1u << 27) - 1;  // the cell's tile and mirror bits, below the palette
    std::string out;
    for (uint16_t column = x; column < console_columns; ++column) {
        const uint32_t cell = console_cells[y * console_columns + column] & CHARACTER;
        char c = cell == 0 ? ' ' : '?';
        for (int code = 32; code < 127; ++code)
            if ((console_charmap[code] & CHARACTER) == cell) {
                c = static_cast<char>(code);
                break;
            }
        out.push_back(c);
    }
    return out.erase(out.find_last_not_of(' ') + 1);
}

// ---------------------------------------------------------------------------
// A run through every page
// ---------------------------------------------------------------------------

TEST_F(TourTest, ScriptedRunThroughEveryPage) {
    TourScript s;
    int32_t paused_x = 0;
    uint8_t recognised[3] = {};
    int shapes_before = 0;
    // Tiles: the console shows the frame rate; a tap on the scene stops the scroll.
    s.at(3, [](GamePlayer& p) {
        EXPECT_EQ(tour_page, PAGE_TILES);
        EXPECT_EQ(show_fps, 1);
        p.tap(120, 100);
    });
    s.at(6, [&](GamePlayer&) { paused_x = layers[5].x; });
    s.at(9, [&](GamePlayer& p) {
        EXPECT_EQ(layers[5].x, paused_x) << "a tap on the scene pauses the near map";
        p.tap(RIGHT_ARROW_X, ARROW_Y);
    });
    // Sprites: the donut is dragged by a pixel of its icing.
    s.at(11, [](GamePlayer&) {
        ASSERT_EQ(tour_page, PAGE_SPRITES);
        EXPECT_EQ(sprites[DONUT]->x, 178);
    });
    s.stroke(12, {{178, 197}, {170, 190}, {160, 180}, {150, 170}, {150, 170}});
    s.at(20, [](GamePlayer& p) {
        EXPECT_EQ(sprites[DONUT]->x, 150);
        EXPECT_EQ(sprites[DONUT]->y, 185);
        EXPECT_NE(sprites[SPRITE_PAGE_FIRST]->scale, SCALE_ONE) << "the turning rocket breathes";
        p.press_key(KEY_RIGHT);
    });
    // Vector: a tap on a circle removes it, a tap on the sand adds one.
    s.at(23, [&](GamePlayer& p) {
        ASSERT_EQ(tour_page, PAGE_VECTOR);
        shapes_before = nodes_of(VECTOR_SHAPES);
        p.tap(24, 244);
    });
    s.at(25, [&](GamePlayer& p) {
        EXPECT_EQ(nodes_of(VECTOR_SHAPES), shapes_before - 1);
        p.tap(120, 280);
    });
    s.at(27, [&](GamePlayer& p) {
        EXPECT_EQ(nodes_of(VECTOR_SHAPES), shapes_before);
        p.press_key(KEY_RIGHT);
    });
    // Text: the typed item grows a glyph a frame.
    s.at(35, [](GamePlayer& p) {
        ASSERT_EQ(tour_page, PAGE_TEXT);
        EXPECT_GT(text_items[TEXT_LAYER][20].glyph_count, 3);
        EXPECT_LT(text_items[TEXT_LAYER][20].glyph_count, 12);
        p.press_key(KEY_RIGHT);
    });
    // Letters: a stroke down is an "i"; a rising stroke taught as Z is then read as Z.
    const int after_i = s.stroke(38, DOWN_STROKE);
    s.at(after_i, [&](GamePlayer&) { recognised[0] = stroke_result.best_letter; });
    const int after_rise = s.stroke(after_i + 1, RISING_STROKE);
    s.at(after_rise, [&](GamePlayer& p) {
        recognised[1] = stroke_result.best_letter;
        p.press_key(KEY_DOWN);  // A -> Z
    });
    s.at(after_rise + 2, [](GamePlayer& p) { p.tap(194, 207); });  // teach
    const int after_again = s.stroke(after_rise + 4, RISING_STROKE);
    s.at(after_again, [&](GamePlayer& p) {
        recognised[2] = stroke_result.best_letter;
        p.press_key(KEY_RIGHT);
    });
    // Pictures: the JPEG layer is up, the GIF strip turns.
    s.at(after_again + 20, [](GamePlayer& p) {
        ASSERT_EQ(tour_page, PAGE_PICTURES);
        EXPECT_TRUE(layers[3].active);
        EXPECT_EQ(layers[3].width, 240);
        EXPECT_NE(sprites[SPINNER]->frame, 0);
        p.tap(RIGHT_ARROW_X, ARROW_Y);
    });
    // Sound: a tap on "won" plays it (1.6 s: still playing a frame later); the left arrow goes back twice.
    s.at(after_again + 22, [](GamePlayer& p) {
        ASSERT_EQ(tour_page, PAGE_SOUND);
        EXPECT_EQ(audio_voices_in_use(), 0);
        p.tap(207, 52);
    });
    s.at(after_again + 24, [](GamePlayer& p) {
        EXPECT_EQ(audio_voices_in_use(), 1);
        p.tap(LEFT_ARROW_X, ARROW_Y);
    });
    s.at(after_again + 26, [](GamePlayer& p) {
        EXPECT_EQ(tour_page, PAGE_PICTURES);
        EXPECT_EQ(audio_voices_in_use(), 0) << "the Sound page's voices stop when it is left";
        p.tap(LEFT_ARROW_X, ARROW_Y);
    });
    s.at(after_again + 28, [](GamePlayer&) { EXPECT_EQ(tour_page, PAGE_LETTERS); });
    EXPECT_EQ(s.run(), 1000) << "the tour ends with status 0";

    EXPECT_EQ(recognised[0], 'i');
    EXPECT_NE(recognised[1], 'Z');
    EXPECT_EQ(recognised[2], 'Z');
    EXPECT_EQ(tour_save.page, PAGE_LETTERS);
    ASSERT_EQ(tour_save.taught_count, 1);
    EXPECT_EQ(tour_save.taught[0].letter, 'Z');
    EXPECT_EQ(file_bytes(save_file()).size(), sizeof(TourSave));
    EXPECT_EQ(file_bytes(save_file() + ".bak"), file_bytes(save_file()));
}

// ---------------------------------------------------------------------------
// Saved state
// ---------------------------------------------------------------------------

TEST_F(TourTest, SecondRunOpensOnTheSavedPageWithTheTaughtLetters) {
    TourScript teach;
    teach.at(3, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // wraps round to Sound
    teach.at(5, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Pictures
    teach.at(7, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Letters
    const int after = teach.stroke(10, RISING_STROKE);
    teach.at(after + 1, [](GamePlayer& p) { p.press_key(KEY_RETURN); });  // teach it as A
    EXPECT_EQ(teach.run(), 1000);
    EXPECT_EQ(user_template_count, 0) << "the shutdown forgets the taught rows";

    TourScript again;
    uint8_t page = 0xFF, letter = 0;
    int rows = -1;
    again.at(2, [&](GamePlayer&) {
        page = tour_page;
        rows = user_template_count;
    });
    const int end = again.stroke(3, RISING_STROKE);
    again.at(end, [&](GamePlayer&) { letter = stroke_result.best_letter; });
    EXPECT_EQ(again.run(), 1000);
    EXPECT_EQ(page, PAGE_LETTERS);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(letter, 'A');
}

// Keys tapped as fast as a script can (down and up in one frame's pump) turn
// one page each: six right taps from the first page to the last, then one
// left tap.
TEST_F(TourTest, QuickTapsTurnOnePageEach) {
    TourScript s;
    std::vector<int> pages;
    auto tap = [](uint16_t key) { return [key](GamePlayer& p) { p.tap_key(key); }; };
    for (int i = 0; i < 7; ++i) {
        s.at(3 + 4 * i, tap(i < 6 ? KEY_RIGHT : KEY_LEFT));
        s.at(5 + 4 * i, [&](GamePlayer&) { pages.push_back(tour_page); });
    }
    EXPECT_EQ(s.run(), 1000);
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 5};
    EXPECT_EQ(pages, expected);
}

// A save file that must not be trusted, and what makes it so.
struct BadSave {
    const char* name;
    void (*spoil)(std::vector<uint8_t>& bytes);
};

void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

class TourBadSaveTest : public TourTest, public ::testing::WithParamInterface<BadSave> {};

const BadSave BAD_SAVES[] = {
    {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    {"short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
    {"long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
    {"foreign_magic", [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; }},
    {"newer_version", [](std::vector<uint8_t>& b) { b[offsetof(TourSave, version)] = TOUR_SAVE_VERSION + 1; }},
    {"page_past_the_last", [](std::vector<uint8_t>& b) { b[offsetof(TourSave, page)] = PAGE_COUNT; }},
    {"too_many_letters", [](std::vector<uint8_t>& b) { b[offsetof(TourSave, taught_count)] = TOUR_TAUGHT_MAX + 1; }},
    {"letter_not_a_letter", [](std::vector<uint8_t>& b) { b[offsetof(TourSave, taught)] = '#'; }},
    {"codes_not_directions", [](std::vector<uint8_t>& b) { b[offsetof(TourSave, taught) + 1] = 'z'; }},
    {"codes_not_terminated", [](std::vector<uint8_t>& b) { b[offsetof(TourSave, taught) + 16] = '1'; }},
};

// A good save (page Text, one taught letter) spoiled one way is ignored: the
// tour opens on the first page with no taught letter.
TEST_P(TourBadSaveTest, IsIgnoredForTheDefaults) {
    TourSave good{};
    good.magic = TOUR_SAVE_MAGIC;
    good.version = TOUR_SAVE_VERSION;
    good.page = PAGE_TEXT;
    good.taught_count = 1;
    good.taught[0] = {'Q', "555555555555555"};
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&good), reinterpret_cast<uint8_t*>(&good) + sizeof good);
    std::filesystem::create_directories(data.at("enginetour"));
    {
        // The unspoiled file is trusted.
        data.write("enginetour/tour.sav", bytes);
        ASSERT_EQ(tour_save_load(), 1);
        EXPECT_EQ(tour_save.page, PAGE_TEXT);
        stroke_reset_templates();
    }
    GetParam().spoil(bytes);
    data.write("enginetour/tour.sav", bytes);
    EXPECT_EQ(tour_save_load(), 0);
    EXPECT_EQ(tour_save.page, PAGE_TILES);
    EXPECT_EQ(tour_save.taught_count, 0);
    EXPECT_EQ(user_template_count, 0);
    stroke_reset_templates();
}

INSTANTIATE_TEST_SUITE_P(Spoiled, TourBadSaveTest, ::testing::ValuesIn(BAD_SAVES),
                         [](const ::testing::TestParamInfo<BadSave>& info) { return std::string(info.param.name); });

// The save goes to ~/.local/share/enginetour/ without XDG_DATA_HOME; on
// Windows to %APPDATA%\enginetour\. Either folder is made when missing.
TEST_F(TourTest, MissingSaveFolderIsCreated) {
#ifdef _WIN32
    setenv("APPDATA", data.at("Roaming").c_str(), 1);
    const std::string expected = data.at("Roaming/enginetour/tour.sav");
#else
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", data.path().c_str(), 1);
    const std::string expected = data.at(".local/share/enginetour/tour.sav");
#endif
    EXPECT_EQ(tour_save_load(), 0);
    EXPECT_EQ(tour_save_store(), 1);
    EXPECT_EQ(file_bytes(expected).size(), sizeof(TourSave));
}

// tour.sav damaged or gone and the backup good: the tour
// goes on from the backup, and the first page change writes the backup's
// letters to both files instead of defaults over the backup.
TEST_F(TourTest, DamagedSaveRecoversFromTheBackup) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"cut_short", [](const std::string& path) { std::filesystem::resize_file(path, 100); }},
        {"foreign", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a tour save"; }},
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
    };
    const std::vector<uint8_t> good = good_save_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(data.at("enginetour"));
        data.write("enginetour/tour.sav", good);
        data.write("enginetour/tour.sav.bak", good);
        c.spoil(save_file());
        TourScript s;
        uint8_t page = 0xFF;
        int rows = -1;
        s.at(2, [&](GamePlayer& p) {
            page = tour_page;
            rows = user_template_count;
            p.press_key(KEY_RIGHT);
        });
        EXPECT_EQ(s.run(), 1000);
        EXPECT_EQ(page, PAGE_LETTERS);
        EXPECT_EQ(rows, 2);
        const std::vector<uint8_t> backup = file_bytes(save_file() + ".bak");
        ASSERT_EQ(backup.size(), sizeof(TourSave));
        EXPECT_EQ(backup[offsetof(TourSave, taught_count)], 2) << "the backup's letters survive the page change";
        EXPECT_EQ(backup[offsetof(TourSave, page)], PAGE_PICTURES);
        EXPECT_EQ(file_bytes(save_file()), backup) << "tour.sav is mended from the backup";
    }
}

// A save that cannot be written: the letter is taught for the run, the page
// says it could not be kept, and whatever was on disk is left as it was.
struct FailedSave {
    const char* name;
    void (*arrange)(const TempFolder& data);  // after a good tour.sav is in place
};

void PrintTo(const FailedSave& c, std::ostream* os) { *os << c.name; }

class TourFailedSaveTest : public TourTest, public ::testing::WithParamInterface<FailedSave> {
protected:
    void TearDown() override {
        save_seams_reset();
        TourTest::TearDown();
    }
};

const FailedSave FAILED_SAVES[] = {
    {"save_replaced_by_a_folder", [](const TempFolder& data) {
         std::filesystem::remove(data.at("enginetour/tour.sav"));
         std::filesystem::create_directory(data.at("enginetour/tour.sav"));
     }},
    {"disk_full", [](const TempFolder&) {
         save_seams.write = [](const void*, size_t size, std::FILE*) { return size / 2; };  // no room for the rest
     }},
};

TEST_P(TourFailedSaveTest, TeachingSaysTheLetterCouldNotBeKept) {
    std::filesystem::create_directories(data.at("enginetour"));
    std::vector<uint8_t> start = good_save_bytes();
    start[offsetof(TourSave, taught_count)] = 0;
    data.write("enginetour/tour.sav", start);
    data.write("enginetour/tour.sav.bak", start);  // what the tour opens on when tour.sav is no file
    GetParam().arrange(data);
    // What is in tour.sav's place: its bytes, or nothing for the folder.
    const auto on_disk = [this] {
        return std::filesystem::is_directory(save_file()) ? std::vector<uint8_t>{} : file_bytes(save_file());
    };
    const std::vector<uint8_t> before = on_disk();
    TourScript s;
    std::string note;
    const int after = s.stroke(3, RISING_STROKE);
    s.at(after + 1, [](GamePlayer& p) { p.press_key(KEY_RETURN); });
    s.at(after + 3, [&](GamePlayer&) {
        note = item_text(LETTERS_WRITING, LETTERS_NOTE);
        EXPECT_EQ(tour_page, PAGE_LETTERS);
        EXPECT_EQ(user_template_count, 1) << "taught for this run";
    });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(note, "Taught for now, but the letter could not be kept: the save failed.");
    EXPECT_EQ(on_disk(), before) << "what is on disk is untouched";
}

INSTANTIATE_TEST_SUITE_P(Unwritable, TourFailedSaveTest, ::testing::ValuesIn(FAILED_SAVES),
                         [](const ::testing::TestParamInfo<FailedSave>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What the pages show
// ---------------------------------------------------------------------------

// Leaving the Letters page and coming back shows an empty pad: no box, no
// codes, nothing a teach could take; and a console field printed shorter
// than before leaves nothing of the longer text.
TEST_F(TourTest, LettersPageStartsCleanAndLeavesNoStaleText) {
    TourScript s;
    s.at(2, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Sound
    s.at(4, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Pictures
    s.at(6, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Letters
    const int after = s.stroke(8, RISING_STROKE);
    s.at(after + 1, [](GamePlayer&) {
        EXPECT_GT(stroke_result.point_count, 0);
        EXPECT_EQ(nodes_of(LETTERS_INK), RISING_STROKE.size() - 1 + 1) << "the ink and its box";
        expect_console_row(8, LETTERS_ROW_TAUGHT, "none yet");
    });
    s.at(after + 2, [](GamePlayer& p) { p.press_key(KEY_RETURN); });  // taught as A
    s.at(after + 4, [](GamePlayer& p) {
        expect_console_row(8, LETTERS_ROW_TAUGHT, "A");
        p.press_key(KEY_RIGHT);
    });
    s.at(after + 6, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // back on Letters
    s.at(after + 8, [](GamePlayer& p) {
        ASSERT_EQ(tour_page, PAGE_LETTERS);
        EXPECT_EQ(nodes_of(LETTERS_INK), 0);
        EXPECT_EQ(stroke_result.point_count, 0);
        expect_console_row(8, LETTERS_ROW_BOX, "");
        p.press_key(KEY_RETURN);  // teach with no stroke drawn
    });
    std::string note;
    s.at(after + 10, [&](GamePlayer&) { note = item_text(LETTERS_WRITING, LETTERS_NOTE); });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(note, "Draw a stroke first.");
    EXPECT_EQ(tour_save.taught_count, 1) << "the invisible stroke of the earlier visit is not taught";
}

// A stroke that leaves the pad inks only the pad: the gap between the pad and
// the panels beside it looks the same before and after (the ink and the box
// would both cross it).
TEST_F(TourTest, LettersInkAndBoxStayOnThePad) {
    constexpr int GAP_X0 = 149, GAP_X1 = 152, PAD_Y0 = 28, PAD_Y1 = 165;  // between the pad and the right-hand panels
    const auto gap = [] {
        std::vector<uint16_t> pixels;
        for (int y = PAD_Y0; y <= PAD_Y1; ++y)
            for (int x = GAP_X0; x <= GAP_X1; ++x) pixels.push_back(ScreenBuffer[y * SCREEN_WIDTH + x]);
        return pixels;
    };
    TourScript s;
    std::vector<uint16_t> before, after;
    s.at(2, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Sound
    s.at(4, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Pictures
    s.at(6, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Letters
    s.at(9, [&](GamePlayer&) { before = gap(); });
    const int after_stroke = s.stroke(10, {{60, 60}, {100, 80}, {140, 100}, {180, 120}, {210, 140}});
    s.at(after_stroke + 2, [&](GamePlayer&) {
        EXPECT_GT(stroke_result.max_x, GAP_X1) << "the stroke's box reaches past the pad";
        after = gap();
    });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "at " << GAP_X0 + static_cast<int>(i) % (GAP_X1 - GAP_X0 + 1) << ","
                                       << PAD_Y0 + static_cast<int>(i) / (GAP_X1 - GAP_X0 + 1);
}

// Letters taught one after another, more than the taught row holds: the row
// keeps left of the teach button and says how many more there are.
TEST_F(TourTest, LettersTaughtRowKeepsClearOfTheTeachButton) {
    constexpr int TEACH_X0 = 154, TEACH_Y0 = 196, TEACH_X1 = 234, TEACH_Y1 = 218;
    constexpr int CELL = 6;  // console cells are 6 x 6 pixels
    // Whatever the console shows over the teach button, as "column,row:character".
    const auto over_button = [] {
        std::string out;
        for (int row = TEACH_Y0 / CELL; row <= TEACH_Y1 / CELL; ++row)
            for (int column = TEACH_X0 / CELL; column <= TEACH_X1 / CELL && column < console_columns; ++column) {
                const std::string c = console_row_text(static_cast<uint16_t>(column), static_cast<uint16_t>(row)).substr(0, 1);
                if (!c.empty() && c != " ") out += std::to_string(column) + "," + std::to_string(row) + ":" + c + " ";
            }
        return out;
    };
    struct Case {
        int taught;
        const char* row;
    };
    const Case cases[] = {{1, "A"}, {9, "A B C D E F G H I"}, {10, "A B C D E +5 more"}, {20, "A B C D +16 more"}};
    TourScript s;
    s.at(2, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Sound
    s.at(4, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Pictures
    s.at(6, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Letters
    const int first = s.stroke(8, RISING_STROKE) + 1;
    // The stroke taught as A, then B, C ...: Return teaches, Up chooses the next letter.
    for (int i = 0; i < 20; ++i) {
        s.at(first + 3 * i, [](GamePlayer& p) { p.press_key(KEY_RETURN); });
        s.at(first + 3 * i + 1, [](GamePlayer& p) { p.press_key(KEY_UP); });
    }
    std::vector<std::string> rows, covered;
    for (const Case& c : cases)
        s.at(first + 3 * c.taught, [&](GamePlayer&) {
            rows.push_back(console_row_text(8, LETTERS_ROW_TAUGHT));
            covered.push_back(over_button());
        });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(tour_save.taught_count, 20);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].taught);
        EXPECT_EQ(rows[i], cases[i].row);
        EXPECT_EQ(covered[i], "") << "the console prints nothing over the teach button";
    }
}

// The Tiles page's time line, after a tap pauses and another goes on, reads whole with nothing left of the longer text.
TEST_F(TourTest, TilesStatusLineLeavesNoStaleText) {
    TourScript s;
    std::string line;
    s.at(3, [](GamePlayer& p) { p.tap(120, 100); });  // pause
    s.at(5, [](GamePlayer& p) { p.tap(120, 100); });  // and go on
    s.at(7, [](GamePlayer&) {
        constexpr uint16_t ROW_TIME = 41;
        // "time 0.1 s   tap the scene to pause": the clock's digits vary, the end of the row must be clear.
        expect_console_row(2 + 13, ROW_TIME, "tap the scene to pause");
    });
    EXPECT_EQ(s.run(), 1000);
}

// The scene's clock: paused by a tap it stands still however long the pause
// lasts, and a second tap sets it going on from where it stopped.
TEST_F(TourTest, TilesClockStopsWhilePaused) {
    constexpr uint16_t ROW_TIME = 41;
    // The seconds the time line shows ("time 1.2 s   ..."), or -1 when it reads otherwise.
    const auto shown_seconds = [] {
        const std::string line = console_row_text(2, ROW_TIME);
        double seconds = -1;
        return std::sscanf(line.c_str(), "time %lf s", &seconds) == 1 ? seconds : -1.0;
    };
    TourScript s;
    double at_pause = -1, paused_later = -1, resumed = -1;
    s.at(40, [](GamePlayer& p) { p.tap(120, 100); });  // pause after a second
    s.at(43, [&](GamePlayer&) { at_pause = shown_seconds(); });
    s.at(123, [&](GamePlayer& p) {  // two seconds later
        paused_later = shown_seconds();
        p.tap(120, 100);  // go on
    });
    s.at(163, [&](GamePlayer&) { resumed = shown_seconds(); });  // a second after that
    EXPECT_EQ(s.run(), 1000);
    EXPECT_NEAR(at_pause, 1.0, 0.1);
    EXPECT_EQ(paused_later, at_pause) << "the clock stands still while the scene is paused";
    EXPECT_NEAR(resumed, at_pause + 1.0, 0.1) << "and goes on from where it stopped";
}

// ---------------------------------------------------------------------------
// The picture browser
// ---------------------------------------------------------------------------

TEST_F(TourTest, BrowserShowsThePicturesAndRefusesTheRest) {
    TempFolder folder;
    const std::vector<uint8_t> jpeg = file_bytes("tour/assets/landscape.jpg");
    ASSERT_FALSE(jpeg.empty());
    folder.write("a_strip.gif", file_bytes("tour/assets/spinner.gif"));
    folder.write("b_photo.jpg", jpeg);
    folder.write("c_glow.png", file_bytes("tour/assets/glow.png"));
    folder.write("d_empty.gif", {});
    folder.write("e_cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3));
    folder.write("f_notes.txt", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'});
    folder.write("g_sheet.png", file_bytes("tour/assets/font.png"));  // 512 wide with soft alpha
    std::filesystem::create_directory(folder.at("h_folder"));

    struct Expected {
        const char* name;
        PictureKind kind;
        Refusal refusal;
        uint32_t width, height;
        const char* note;  // what the preview says of it
    };
    const Expected expected[] = {
        {"a_strip.gif", PICTURE_GIF, REFUSAL_NONE, 32, 256, ""},
        {"b_photo.jpg", PICTURE_JPEG, REFUSAL_NONE, 240, 136, ""},
        {"c_glow.png", PICTURE_PNG, REFUSAL_NONE, 96, 96, ""},
        {"d_empty.gif", PICTURE_REFUSED, REFUSAL_NOT_A_PICTURE, 0, 0, "not a picture the engine reads"},
        {"e_cut.jpg", PICTURE_REFUSED, REFUSAL_DECODER, 0, 0, "data ends early"},
        {"f_notes.txt", PICTURE_REFUSED, REFUSAL_NOT_A_PICTURE, 0, 0, "not a picture the engine reads"},
        {"g_sheet.png", PICTURE_REFUSED, REFUSAL_DECODER, 0, 0, "too wide for a soft-alpha picture"},
        {"h_folder", PICTURE_REFUSED, REFUSAL_NOT_A_FILE, 0, 0, "not a file (a folder, a pipe or a device)"},
    };
    constexpr int COUNT = static_cast<int>(std::size(expected));
    TourScript s;
    s.folder = folder.path().c_str();
    std::vector<bool> shown;
    std::vector<std::string> notes;
    s.at(2, [](GamePlayer&) { EXPECT_EQ(tour_page, PAGE_PICTURES) << "a folder opens the Pictures page"; });
    for (int i = 0; i < COUNT; ++i)
        s.at(4 + 2 * i, [&shown, &notes, i](GamePlayer& p) {
            shown.push_back(browser.selected == i && browser.shown != nullptr && sprites[SPRITE_PAGE_FIRST + 4] &&
                            sprites[SPRITE_PAGE_FIRST + 4]->active);
            notes.push_back(item_text(PICTURES_WRITING, PICTURES_REFUSAL));
            p.press_key(KEY_DOWN);
        });
    s.before_quit = [&] {
        ASSERT_EQ(browser.count, COUNT);
        EXPECT_FALSE(browser.cut);
        for (int i = 0; i < COUNT; ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_STREQ(browser.entries[i].name, expected[i].name);
            EXPECT_EQ(static_cast<int>(browser.entries[i].kind), static_cast<int>(expected[i].kind));
            EXPECT_EQ(static_cast<int>(browser.entries[i].refusal), static_cast<int>(expected[i].refusal));
            EXPECT_EQ(browser.entries[i].width, expected[i].width);
            EXPECT_EQ(browser.entries[i].height, expected[i].height);
        }
    };
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false, false, false}));
    ASSERT_EQ(notes.size(), std::size(expected));
    for (int i = 0; i < COUNT; ++i) EXPECT_EQ(notes[i], expected[i].note) << expected[i].name;
}

// The text without its spaces: where a line wraps, the layout keeps no space.
std::string unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Whether every glyph of an item lies inside the box, its whole width.
bool item_in_box(uint8_t layer, uint8_t item, int x0, int y0, int x1, int y1) {
    const TextItem& t = text_items[layer][item];
    const Font& font = *fonts[t.font];
    for (int i = 0; i < t.glyph_count; ++i) {
        const PlacedGlyph& g = t.placed[i];
        if (g.x < x0 || g.x + font.widths[g.code] - 1 > x1 || g.y < y0 || g.y + font.height - 1 > y1) return false;
    }
    return true;
}

// Without a usable folder the page says why, naming the folder given (cut
// in its middle to one line of the note when long), and nothing is selected or refused.
TEST_F(TourTest, BrowserSaysWhyThereIsNothingToList) {
    TempFolder folder;
    folder.write("plain_file", {'x'});
    const std::string empty_folder = folder.at("empty"), missing = folder.at("missing"), file = folder.at("plain_file");
    std::filesystem::create_directory(empty_folder);
    struct Case {
        const char* folder;
        const char* starts;  // what the note starts with and, after the middle of a long name cut out, ends with
        const char* ends;
    };
    const Case cases[] = {
        {nullptr, "Start the tour as enginetour DIR to browse the pictures of a folder here.", ""},
        {"", "The folder name is empty. Start the tour as enginetour DIR with a folder's name.", ""},
        {"holiday pictures", "There is no folder \"holiday pictures\".", ""},
        {"f\xC3\xB6rest \xE2\x98\x80", "There is no folder \"f\x7Frest \x7F\".", ""},  // a stand-in for each character the font lacks
        {missing.c_str(), "There is no folder \"", "/missing\"."},
        {file.c_str(), "\"", "/plain_file\" is not a folder."},
        {empty_folder.c_str(), "That folder holds no files.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts);
        TourScript s;
        s.folder = c.folder;
        if (!c.folder) {
            s.at(2, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Tiles wraps round to Sound
            s.at(4, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Pictures
        }
        std::string note, refusal;
        bool in_box = false;
        s.at(7, [&](GamePlayer&) {
            ASSERT_EQ(tour_page, PAGE_PICTURES);
            note = item_text(PICTURES_WRITING, PICTURES_FOLDER_NOTE);
            refusal = item_text(PICTURES_WRITING, PICTURES_REFUSAL);
            in_box = item_in_box(PICTURES_WRITING, PICTURES_FOLDER_NOTE, PICTURES_NOTE_X0, PICTURES_NOTE_Y0,
                                 PICTURES_NOTE_X1, PICTURES_NOTE_Y1);
            EXPECT_EQ(browser.count, 0);
            EXPECT_EQ(browser.selected, -1);
        });
        EXPECT_EQ(s.run(), 1000);
        const std::string starts = unspaced(c.starts), ends = unspaced(c.ends), shown = unspaced(note);
        if (!*c.ends) {
            EXPECT_EQ(shown, starts);
        } else {
            EXPECT_EQ(shown.substr(0, starts.size()), starts) << note;
            ASSERT_GE(shown.size(), ends.size()) << note;
            EXPECT_EQ(shown.substr(shown.size() - ends.size()), ends) << note;
            EXPECT_NE(shown.find("..."), std::string::npos) << "a long name is cut in its middle: " << note;
        }
        EXPECT_TRUE(in_box) << "the note keeps inside its box";
        EXPECT_EQ(refusal, "");
    }
}

// A picture over the loaders' limits, in all or a side, is refused with a
// note that names the limit, whole inside the preview.
TEST_F(TourTest, BrowserNamesTheLimitOfATooLargePicture) {
    const auto grey = [](uint32_t width, uint32_t height, int depth) {
        png_fixtures::Picture p;
        p.width = width, p.height = height, p.colour_type = PNG_COLOR_TYPE_GRAY, p.bit_depth = depth;
        p.rows.assign(height, std::vector<uint8_t>((width * static_cast<uint32_t>(depth) + 7) / 8, 0));
        return png_fixtures::encode(p);
    };
    TempFolder folder;
    folder.write("a_more_pixels.png", grey(4097, 4097, 1));  // 4096 x 4096 is the most in all
    folder.write("b_too_wide.png", grey(32768, 1, 8));       // 32767 the most a side
    TourScript s;
    s.folder = folder.path().c_str();
    std::vector<std::string> notes;
    std::vector<bool> in_box;
    for (int i = 0; i < 2; ++i)
        s.at(3 + 2 * i, [&](GamePlayer& p) {
            notes.push_back(item_text(PICTURES_WRITING, PICTURES_REFUSAL));
            in_box.push_back(item_in_box(PICTURES_WRITING, PICTURES_REFUSAL, PICTURES_REFUSAL_X0, PICTURES_REFUSAL_Y0,
                                         PICTURES_REFUSAL_X1, PICTURES_REFUSAL_Y1));
            p.press_key(KEY_DOWN);
        });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_EQ(notes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(unspaced(notes[i]), unspaced("too large: more pixels than 4096 x 4096, or over 32767 a side")) << notes[i];
        EXPECT_TRUE(in_box[i]);
    }
}

// A name keeps its underscores and, too long for the list, ends in an ellipsis.
TEST_F(TourTest, BrowserListCutsLongNamesWithAnEllipsis) {
    TempFolder folder;
    const std::string long_name = "a_picture_with_a_long_name_2026.gif";
    folder.write(long_name, file_bytes("tour/assets/spinner.gif"));
    folder.write("b_short.gif", file_bytes("tour/assets/spinner.gif"));
    constexpr uint8_t FIRST_ROW_NAME = 10, SECOND_ROW_NAME = 12;  // the list's name items, two a row
    TourScript s;
    s.folder = folder.path().c_str();
    std::string first, second;
    s.at(4, [&](GamePlayer&) {
        first = item_text(PICTURES_WRITING, FIRST_ROW_NAME);
        second = item_text(PICTURES_WRITING, SECOND_ROW_NAME);
    });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_GT(first.size(), 3u);
    EXPECT_LT(first.size(), long_name.size());
    EXPECT_EQ(first.substr(first.size() - 3), "...");
    EXPECT_EQ(long_name.compare(0, first.size() - 3, first, 0, first.size() - 3), 0) << first;
    EXPECT_EQ(second, "b_short.gif");
}

// The list scrolls by dragging it with the stylus; a tap without a drag selects the row tapped.
TEST_F(TourTest, BrowserListScrollsByStylus) {
    TempFolder folder;
    const std::vector<uint8_t> gif = file_bytes("tour/assets/spinner.gif");
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p_%02d.gif", i);
        folder.write(name, gif);
    }
    constexpr int LIST_X = 40, ROW_H = 8, LIST_Y = 166;
    TourScript s;
    s.folder = folder.path().c_str();
    // Drag up by five rows: the list moves five entries on, the selection stays.
    const int after = s.stroke(3, {{LIST_X, LIST_Y + 100}, {LIST_X, LIST_Y + 80}, {LIST_X, LIST_Y + 60}});
    s.at(after + 1, [](GamePlayer& p) {
        EXPECT_EQ(browser.selected, 0) << "a drag selects nothing";
        p.tap(LIST_X, LIST_Y + 2 * ROW_H + 3);  // the third row shown
    });
    int selected = -1;
    s.at(after + 3, [&](GamePlayer&) { selected = browser.selected; });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(selected, 5 + 2);
}
}  // namespace
