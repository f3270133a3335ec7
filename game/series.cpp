// series.cpp: the series figures and the lines the screens show of them.
#include "game/series.h"

#include <cstdio>

namespace virusflood {

SeriesStats series_stats;

namespace {

const char* plural(unsigned n) { return n == 1 ? "" : "s"; }

}  // namespace

void series_board_won() {
    if (series_stats.boards_won < UINT8_MAX) ++series_stats.boards_won;
}

void series_end() {
    SeriesStats& s = series_stats;
    s.last_series = s.boards_won;
    if (s.boards_won > s.best_series) s.best_series = s.boards_won;
    if (s.series_played < UINT32_MAX) ++s.series_played;
    s.boards_won = 0;
}

void series_text_won(char* out, uint8_t moves_used, uint8_t allowance, uint8_t next_allowance) {
    const unsigned won = series_stats.boards_won;
    std::snprintf(out, SERIES_TEXT_SIZE, "Moves used: %u of %u\nBoards won in this series: %u\nNext board: %u move%s",
                  unsigned{moves_used}, unsigned{allowance}, won, unsigned{next_allowance}, plural(next_allowance));
}

void series_text_lost(char* out) {
    const unsigned last = series_stats.last_series, best = series_stats.best_series;
    std::snprintf(out, SERIES_TEXT_SIZE, "This series: %u board%s won\nBest series: %u", last, plural(last), best);
}

void series_text_rules(char* out) {
    out[0] = '\0';
    if (series_stats.series_played == 0) return;
    std::snprintf(out, SERIES_TEXT_SIZE, "Last series: %u   Best: %u", unsigned{series_stats.last_series},
                  unsigned{series_stats.best_series});
}

}  // namespace virusflood
