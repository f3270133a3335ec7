// series.cpp: the series figures and the lines the screens show of them.
#include "game/series.h"

#include <cstdio>

namespace virusflood {

// Counts boards won in one shared record and formats it for the screens, so the counts must be
// updated before a text is made from them.
SeriesStats series_stats;

namespace {

const char* plural(unsigned n) { return n == 1 ? "" : "s"; }

}  // namespace

// Both counts stop at their type's maximum: a 256th win leaves boards_won at 255, where wrapping
// to 0 would lose the series' length.
void series_board_won() {
    if (series_stats.boards_won < UINT8_MAX) ++series_stats.boards_won;
    if (series_stats.boards_won_all < UINT32_MAX) ++series_stats.boards_won_all;
}

// Must run before series_text_lost, which reads last_series and not boards_won; boards_won is
// cleared last because the steps before it read it.
void series_end() {
    SeriesStats& s = series_stats;
    s.last_series = s.boards_won;
    if (s.boards_won > s.best_series) s.best_series = s.boards_won;
    if (s.series_played < UINT32_MAX) ++s.series_played;
    s.boards_won = 0;
}

void series_text_won(char* out, uint8_t moves_used, uint8_t allowance, uint8_t next_allowance, int16_t par) {
    const unsigned won = series_stats.boards_won;
    char par_text[32] = "";
    if (par >= 0) std::snprintf(par_text, sizeof par_text, "\nThis board: par %d", int{par});
    std::snprintf(out, SERIES_TEXT_SIZE,
                  "Moves used: %u of %u%s\nBoards won in this series: %u\nNext board: %u move%s", unsigned{moves_used},
                  unsigned{allowance}, par_text, won, unsigned{next_allowance}, plural(next_allowance));
}

void series_text_lost(char* out, int16_t par, int16_t needs_at_least) {
    const unsigned last = series_stats.last_series, best = series_stats.best_series;
    char board_text[64] = "";
    int n = 0;
    if (par >= 0) n = std::snprintf(board_text, sizeof board_text, "This board: par %d\n", int{par});
    // n is the length of the par line, so this text starts on its terminator: par 24 gives n = 19,
    // leaving 45 bytes; without par, n stays 0.
    if (needs_at_least > 0)
        std::snprintf(board_text + n, sizeof board_text - static_cast<size_t>(n),
                      "It needs at least %d moves\n", int{needs_at_least});
    std::snprintf(out, SERIES_TEXT_SIZE, "%sThis series: %u board%s won\nBest series: %u", board_text, last,
                  plural(last), best);
}

void series_text_rules(char* out) {
    // Written first so the early return still leaves a terminated string.
    out[0] = '\0';
    if (series_stats.series_played == 0) return;
    std::snprintf(out, SERIES_TEXT_SIZE, "Last series: %u   Best: %u", unsigned{series_stats.last_series},
                  unsigned{series_stats.best_series});
}

}  // namespace virusflood
