// series_test.cpp: the lines the end screens show of a series and a board.
#include <gtest/gtest.h>

#include <string>

#include "game/series.h"
#include "support/engine_reset.h"

using namespace virusflood;

namespace {

// The series counts are a global that the text functions read, so they go back to their defaults
// before each test, after the base fixture's own set-up.
struct SeriesTextTest : test_support::EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        series_stats = SeriesStats{};
    }
};

// A par of -1 stands for unknown and a needs of 0 for no proven bound; each drops its own line
// from the text.
struct LostCase {
    int16_t par, needs;
    const char* want;
};

// Par is left out when unknown, the bound when nothing was proven.
TEST_F(SeriesTextTest, GameOverTellsParAndOnlyAProvenBound) {
    series_stats.last_series = 1;
    series_stats.best_series = 3;
    const LostCase cases[] = {
        {24, 0, "This board: par 24\nThis series: 1 board won\nBest series: 3"},
        {24, 23, "This board: par 24\nIt needs at least 23 moves\nThis series: 1 board won\nBest series: 3"},
        {-1, 0, "This series: 1 board won\nBest series: 3"},
        {-1, 25, "It needs at least 25 moves\nThis series: 1 board won\nBest series: 3"},
    };
    for (const LostCase& c : cases) {
        char out[SERIES_TEXT_SIZE];
        series_text_lost(out, c.par, c.needs);
        // Wrapping the buffer in a string compares the characters, not two pointers.
        EXPECT_EQ(std::string(out), c.want) << c.par << " " << c.needs;
    }
}

TEST_F(SeriesTextTest, TheWonLineCarriesParWhenKnown) {
    series_stats.boards_won = 2;
    char out[SERIES_TEXT_SIZE];
    series_text_won(out, 21, 29, 28, 19);
    EXPECT_EQ(std::string(out), "Moves used: 21 of 29\nThis board: par 19\nBoards won in this series: 2\nNext board: 28 moves");
    // Par -1 drops the par line, and a next limit of 1 must read "1 move", not "1 moves".
    series_text_won(out, 1, 2, 1, -1);
    EXPECT_EQ(std::string(out), "Moves used: 1 of 2\nBoards won in this series: 2\nNext board: 1 move");
}

}  // namespace
