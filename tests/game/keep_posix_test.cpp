// keep_posix_test.cpp: the game killed while it writes its record (it needs
// fork, so it is left out where processes are missing).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "game/keep.h"
#include "support/save_fixture.h"

using namespace virusflood;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encoded(const KeepRecord& r) {
    Bytes out(KEEP_BYTES);
    keep_encode(r, out.data());
    return out;
}

// A board in play dealt from `seed`, `moves_left` of 30 moves left.
KeepRecord board_record(unsigned seed, uint8_t moves_left) {
    const Board saved = board;
    std::srand(seed);
    for (uint8_t& v : board.cell_colour) v = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
    board_take_start();
    board_recolour(board.cell_colour[START_CELL] & COLOUR_MASK);
    KeepRecord r = keep_defaults();
    r.series = KEEP_SERIES_BOARD;
    r.allowance = 30;
    r.moves_left = moves_left;
    r.colour = board.current_colour;
    std::memcpy(r.cells, board.cell_colour, CELL_COUNT);
    board = saved;
    return r;
}

class KeepKilled : public DataFolderTest {
protected:
    void TearDown() override {
        keep = keep_defaults();
        DataFolderTest::TearDown();
    }
};

}  // namespace

// A child plays records A and B in turn, writing each (and now and then the
// backup), and is killed at random moments: the next start always takes
// game.sav, and it is exactly A or B.
TEST_F(KeepKilled, AKilledWriteLeavesAWholeRecord) {
    keep_enabled = 1;
    const KeepRecord a = board_record(3, 21), b = board_record(8, 9);
    const Bytes a_bytes = encoded(a), b_bytes = encoded(b);
    keep_load();
    keep = a;
    ASSERT_EQ(keep_write(), 1);
    ASSERT_EQ(keep_write_backup(), 1);
    std::mt19937 random(39);
    std::uniform_int_distribution<useconds_t> moment(500, 20000);
    for (int round = 0; round < 16; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (uint32_t i = 0;; ++i) {
                keep = (i & 1) ? b : a;
                if (keep_write() && i % 4 == 0) keep_write_backup();
            }
        }
        usleep(moment(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        SCOPED_TRACE(round);
        EXPECT_EQ(keep_load(), KEEP_FROM_SAVE);
        const Bytes loaded = encoded(keep);
        EXPECT_TRUE(loaded == a_bytes || loaded == b_bytes);
        // The backup, read the same way, is whole too.
        ASSERT_EQ(save_read_backup(), 1);
        KeepRecord backup = keep_defaults();
        EXPECT_EQ(keep_decode(keep_bytes, KEEP_BYTES, &backup), KEEP_OK);
    }
}
