// print_test.cpp: console_print's directives, newlines, run-on rows, the
// colour, output past the last cell, and the call without a console.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/text/console.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// Text expected at a cell, in one palette.
struct Put {
    // Each byte of text takes one cell from (col, row) on. Text longer than its row runs on into
    // the next one, because grid_of counts cells in one line.
    int col, row;
    std::string text;
    uint8_t colour = 0;
};

// before has a default, so a case that starts on an empty console leaves it out.
struct PrintCase {
    // Also becomes the test's name through the lambda at the end of the table, so it must be
    // unique and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void()> print;
    std::vector<Put> expected;  // every other cell stays empty
    std::vector<Put> before = {};  // printed first (colour 0)
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failing case
// would show up as raw bytes.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

// Builds the cell words console_print should leave: the tile's cell from the asset with the colour
// in the bits from 27 up. {1, 0, "bc", 2} sets cells 1 and 2, each with 2 << 27 = 0x10000000. The
// cast to uint8_t keeps a code such as \xe0 at index 224 where a signed char would give a negative
// one. Puts must lie inside the grid, as the index is not checked, and a later put replaces an
// earlier one.
std::vector<uint32_t> grid_of(const std::vector<Put>& puts) {
    std::vector<uint32_t> grid(CONSOLE_CELL_COUNT, 0);
    for (const Put& p : puts)
        for (size_t i = 0; i < p.text.size(); ++i)
            grid[p.row * 40 + p.col + i] =
                CONSOLE_ASSET.cells[static_cast<uint8_t>(p.text[i])] | static_cast<uint32_t>(p.colour) << 27;
    return grid;
}

class PrintTest : public test_support::EngineTest, public ::testing::WithParamInterface<PrintCase> {
protected:
    // Overriding SetUp replaces the base's, so that one is called by hand, before the console is
    // set up.
    void SetUp() override {
        EngineTest::SetUp();
        console_init(1);
    }
};

// Compares the whole grid and not just the cells a case names, so a stray write elsewhere fails
// too.
TEST_P(PrintTest, WritesTheExpectedCells) {
    const PrintCase& c = GetParam();
    // The text goes in as an argument, not as the format, where a percent sign in it could ask for
    // arguments that are not there.
    for (const Put& p : c.before) console_print(static_cast<uint16_t>(p.col), static_cast<uint16_t>(p.row), "%s", p.text.c_str());
    c.print();
    const std::vector<uint32_t> want = grid_of(c.expected);
    // ASSERT stops at the first wrong cell, so one shifted text does not report hundreds. The
    // message turns the index back into a place: 205 is column 5, row 5.
    for (int i = 0; i < CONSOLE_CELL_COUNT; ++i)
        ASSERT_EQ(console_cells[i], want[i]) << "column " << i % 40 << ", row " << i / 40;
    // ColourSwitch ends in colour 6, so it fails here if the call leaves its last colour behind.
    EXPECT_EQ(console_colour, 0) << "colour restored";
}

// One full row of 40 and 10 more: from row 4 the text ends in row 5, and the newline after it
// leads to row 6.
const std::string FIFTY(50, 'a');
// Fills a row exactly, which leaves the position at the start of row 5; the newline then moves on
// to row 6, and row 5 stays blank.
const std::string FORTY(40, 'b');
// From column 30, ten fit in row 4 and five run on into row 5. The newline goes to the next cell
// in the start column, which is column 30 of that same row 5.
const std::string FIFTEEN(15, 'c');

INSTANTIATE_TEST_SUITE_P(
    Formats, PrintTest,
    ::testing::Values(
        // The frame-rate line: two digits and two blanks over a longer earlier value.
        PrintCase{"FrameRate", [] { console_print(0, 0, "%d  ", 40); }, {{0, 0, "40"}, {4, 0, "9"}}, {{0, 0, "12349"}}},
        PrintCase{"HexZeroPrintsNothing", [] { console_print(0, 0, "[%x]", 0u); }, {{0, 0, "[]"}}},
        PrintCase{"HexUpperCase", [] { console_print(0, 0, "%x %x", 255u, 0xBEEF0u); }, {{0, 0, "FF BEEF0"}}},
        PrintCase{"DecimalZero", [] { console_print(0, 0, "%d", 0); }, {{0, 0, "0"}}},
        PrintCase{"DecimalMostNegative", [] { console_print(0, 0, "%d", INT_MIN); }, {{0, 0, "-2147483648"}}},
        PrintCase{"FixedPi", [] { console_print(0, 0, "%f2", 3.14159); }, {{0, 0, "3.14"}}},
        PrintCase{"FixedNegative", [] { console_print(0, 0, "%f2", -2.5); }, {{0, 0, "-2.50"}}},
        PrintCase{"FixedCutNotRounded", [] { console_print(0, 0, "%f2", 0.999); }, {{0, 0, "0.99"}}},
        PrintCase{"FixedNegativeBelowOne", [] { console_print(0, 0, "%f1", -0.5); }, {{0, 0, "-0.5"}}},
        PrintCase{"FixedNoDigits", [] { console_print(0, 0, "%f0", 7.9); }, {{0, 0, "7."}}},
        PrintCase{"FixedPastThirtyTwoBits", [] { console_print(0, 0, "%f1", 5e9); }, {{0, 0, "5000000000.0"}}},
        PrintCase{"FixedNotANumber", [] { console_print(0, 0, "%f2", std::nan("")); }, {{0, 0, "nan"}}},
        PrintCase{"FixedInfinities", [] { console_print(0, 0, "%f2 %f2", HUGE_VAL, -1e30); }, {{0, 0, "inf -inf"}}},
        PrintCase{"PaddedSeven", [] { console_print(0, 0, "%03d", 7); }, {{0, 0, "007"}}},
        PrintCase{"PaddedWiderValue", [] { console_print(0, 0, "%03d", 1234); }, {{0, 0, "1234"}}},
        PrintCase{"PaddedSignAfterFill", [] { console_print(0, 0, "%05d", -42); }, {{0, 0, "000-42"}}},
        PrintCase{"PaddedOtherFill", [] { console_print(0, 0, "%*4d", 12); }, {{0, 0, "**12"}}},
        PrintCase{"SpaceIsNotAFill", [] { console_print(0, 0, "% 3d"); }, {{0, 0, "% 3d"}}},
        PrintCase{"UnknownDirective", [] { console_print(0, 0, "%q%%d", 5); }, {{0, 0, "%q%5"}}},
        PrintCase{"String", [] { console_print(0, 0, "<%s|%s>", "ab", ""); }, {{0, 0, "<ab|>"}}},
        PrintCase{"NullString", [] { console_print(0, 0, "<%s>", static_cast<const char*>(nullptr)); }, {{0, 0, "<>"}}},
        PrintCase{"ColourSwitch", [] { console_print(0, 0, "a%c2bc%c6d"); },
                  {{0, 0, "a"}, {1, 0, "bc", 2}, {3, 0, "d", 6}}},
        PrintCase{"FiftyRunIntoTheNextRow", [] { console_print(0, 4, "%s\nZ", FIFTY.c_str()); },
                  {{0, 4, std::string(40, 'a')}, {0, 5, std::string(10, 'a')}, {0, 6, "Z"}}},
        PrintCase{"FortyLeaveABlankRow", [] { console_print(0, 4, "%s\nZ", FORTY.c_str()); },
                  {{0, 4, FORTY}, {0, 6, "Z"}}},
        PrintCase{"FifteenFromColumnThirty", [] { console_print(30, 4, "%s/nZ", FIFTEEN.c_str()); },
                  {{30, 4, std::string(10, 'c')}, {0, 5, std::string(5, 'c')}, {30, 5, "Z"}}},
        PrintCase{"NewlineReturnsToTheStartColumn", [] { console_print(3, 1, "ab\ncd/nef"); },
                  {{3, 1, "ab"}, {3, 2, "cd"}, {3, 3, "ef"}}},
        PrintCase{"HighCodesInFormatAndString", [] { console_print(0, 0, "\xe0\xe7\x80%s", "\xe8\xe9\xea\xff"); },
                  {{0, 0, "\xe0\xe7"}, {3, 0, "\xe8\xe9\xea"}}},
        PrintCase{"LoneSignAtTheEnd", [] { console_print(0, 0, "ab%"); }, {{0, 0, "ab%"}}},
        PrintCase{"ColourCutShort", [] { console_print(0, 0, "ab%c"); }, {{0, 0, "ab"}}},
        PrintCase{"FixedCutShort", [] { console_print(0, 0, "%f", 2.75); }, {{0, 0, "2."}}},
        PrintCase{"PaddedCutShort", [] { console_print(0, 0, "%05"); }, {{0, 0, "%05"}}},
        PrintCase{"LastCellThenDropped", [] { console_print(39, 52, "ab"); }, {{39, 52, "a"}}},
        PrintCase{"BelowTheGridDropped", [] { console_print(0, 53, "ab"); }, {}},
        PrintCase{"FarRightRunsOnThenDropped", [] { console_print(65535, 0, "ab"); }, {}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// A file name printed as a person names files: every character but the space
// draws ink in its cell, the underscore too; a UTF-8 name goes through
// console_decode_utf8, and each character without a tile shows the stand-in.
class PrintedNameTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // ink_at takes a pixel other than 0 as ink, so the background has to be 0.
        background_colour = 0;
        console_init(1);
    }
    // Inked pixels of the cell at column c of row 0 on the composed screen.
    static int ink_at(int c) {
        // Reads ScreenBuffer, so it means something only after compose_frame has run on the
        // printed text.
        int ink = 0;
        for (int y = 0; y < CONSOLE_TILE_SIZE; ++y)
            for (int x = 0; x < CONSOLE_TILE_SIZE; ++x)
                ink += ScreenBuffer[y * SCREEN_WIDTH + c * CONSOLE_TILE_SIZE + x] != 0;
        return ink;
    }
};

TEST_F(PrintedNameTest, EveryCharacterOfANameIsDrawn) {
    // 22 characters, so the name stays in row 0, the one row ink_at looks at. Its two spaces check
    // that a blank cell gets no ink.
    const std::string name = "shot_001.png {x} ~a|b`";
    console_print(0, 0, "%s", name.c_str());
    compose_frame(0, 1023);
    for (size_t c = 0; c < name.size(); ++c)
        EXPECT_EQ(ink_at(static_cast<int>(c)) > 0, name[c] != ' ') << "'" << name[c] << "'";
}

TEST_F(PrintedNameTest, CharactersWithoutATileShowTheStandIn) {
    // Room for the ten codes and the terminator that the string made from codes below relies on.
    char codes[32];
    // "àé_ü€.txt" and a sequence cut short: à and é have tiles, ü, the euro and the cut one do not.
    EXPECT_EQ(console_decode_utf8("\xC3\xA0\xC3\xA9_\xC3\xBC\xE2\x82\xAC.txt\xE2\x82", codes, sizeof codes), 10u);
    const std::string box(1, static_cast<char>(CONSOLE_STAND_IN));
    EXPECT_EQ(std::string(codes), "\xE0\xE9_" + box + box + ".txt" + box);
    console_print(0, 0, "%s", codes);
    compose_frame(0, 1023);
    for (int c = 0; c < 10; ++c) EXPECT_GT(ink_at(c), 0) << "cell " << c;
    EXPECT_EQ(console_cells[3], CONSOLE_ASSET.cells[CONSOLE_STAND_IN]);
}

// Runs without the fixture, so it frees the layers itself at both ends and marks the console as
// gone for later tests.
TEST(PrintColourTest, CallRestoresTheColourItFound) {
    layer_free_all();
    console_init(1);
    // A colour other than 0 tells restoring the caller's colour apart from resetting it to 0.
    console_colour = 5;
    console_print(0, 0, "x%c2y");
    EXPECT_EQ(console_cells[0], CONSOLE_ASSET.cells[static_cast<unsigned char>('x')] | 5u << 27);
    EXPECT_EQ(console_cells[1], CONSOLE_ASSET.cells[static_cast<unsigned char>('y')] | 2u << 27);
    EXPECT_EQ(console_colour, 5);
    layer_free_all();
    console_layer = NO_CONSOLE;
}

TEST(PrintWithoutConsoleTest, ReadsNothingAndWritesNothing) {
    console_layer = NO_CONSOLE;
    // Earlier tests can leave text in the cells; cleared first, a cell that is not 0 afterwards
    // can only come from this call.
    std::fill(std::begin(console_cells), std::end(console_cells), 0u);
    // An argument that would crash if it were read as a string.
    console_print(0, 0, "%s %d", reinterpret_cast<const char*>(16), 3);
    EXPECT_TRUE(std::all_of(std::begin(console_cells), std::end(console_cells), [](uint32_t c) { return c == 0; }));
}

}  // namespace
