// tour_fixture.h: what the engine tour's tests share: the fixture with a
// fresh save folder, where the pages keep what the tests look at, strokes,
// and readers of files, text items and console rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include "engine_reset.h"
#include "file_bytes.h"
#include "save_fixture.h"
#include "temp_folder.h"
#include "tour_player.h"
#include "virtual_clock.h"
#include <handheld/text/console.h>
#include <handheld/text/text.h>
#include "tour/saved.h"

using namespace handheld;
using namespace tour;

// Where the pages keep what the run looks at.
constexpr int DONUT = SPRITE_PAGE_FIRST + 5;     // the Sprites page's draggable donut
constexpr uint8_t VECTOR_SHAPES = 6;             // the Vector page's tappable shapes
constexpr uint8_t TEXT_LAYER = 4;                // the Text page's items; 20 types out
constexpr int SPINNER = SPRITE_PAGE_FIRST + 1;   // the Pictures page's first GIF strip sprite
constexpr int16_t RIGHT_ARROW_X = 224, LEFT_ARROW_X = 16, ARROW_Y = 306;
constexpr uint8_t LETTERS_INK = 4, LETTERS_WRITING = 5, LETTERS_NOTE = 6;  // the Letters page's ink, text and note
constexpr uint16_t LETTERS_ROW_BOX = 29, LETTERS_ROW_TAUGHT = 35;            // its console rows
constexpr uint8_t PICTURES_WRITING = 5, PICTURES_FOLDER_NOTE = 2, PICTURES_REFUSAL = 3;
constexpr int PICTURES_NOTE_X0 = 6, PICTURES_NOTE_Y0 = 172, PICTURES_NOTE_X1 = 124, PICTURES_NOTE_Y1 = 290;  // the boxes
constexpr int PICTURES_REFUSAL_X0 = 134, PICTURES_REFUSAL_Y0 = 206, PICTURES_REFUSAL_X1 = 230, PICTURES_REFUSAL_Y1 = 250;

using Points = std::vector<std::pair<int, int>>;
inline const Points DOWN_STROKE = {{60, 40}, {60, 60}, {60, 80}, {60, 100}, {60, 120}, {60, 140}};
inline const Points RISING_STROKE = {{30, 150}, {50, 130}, {70, 110}, {90, 90}, {110, 70}, {130, 50}};

using test_support::file_bytes;

// The characters an item of a text layer shows.
inline std::string item_text(uint8_t layer, uint8_t item) {
    std::string out;
    if (!text_items[layer]) return out;
    const TextItem& t = text_items[layer][item];
    for (int i = 0; i < t.glyph_count && t.placed; ++i) out.push_back(static_cast<char>(t.placed[i].code));
    return out;
}

// The console row y from column x to the row's end holds text and then nothing (colours aside).
inline void expect_console_row(uint16_t x, uint16_t y, const std::string& text) {
    constexpr uint32_t CHARACTER = (1u << 27) - 1;  // the cell's tile and mirror bits, below the palette
    for (uint16_t column = x; column < console_columns; ++column) {
        const size_t i = column - x;
        const char c = i < text.size() ? text[i] : ' ';
        EXPECT_EQ(console_cells[y * console_columns + column] & CHARACTER, console_charmap[static_cast<uint8_t>(c)] & CHARACTER)
            << "row " << y << " column " << column << " should read '" << c << "' of \"" << text << "\"";
    }
}

inline int nodes_of(uint8_t layer) {
    int n = 0;
    for (const VectorNode* node = layers[layer].display_list; node; node = node->next) ++n;
    return n;
}

// A reset engine around every run: a game test before leaves its sounds loaded and its voices playing.
// The save folder's parent is a fresh folder (DataFolderTest).
class TourTest : public DataFolderTest {
protected:
    std::string save_file() const { return data.at("enginetour/tour.sav"); }
};

// A good save (page Letters, letters Q and R) as bytes.
inline std::vector<uint8_t> good_save_bytes() {
    TourSave good{};
    good.magic = TOUR_SAVE_MAGIC;
    good.version = TOUR_SAVE_VERSION;
    good.page = PAGE_LETTERS;
    good.taught_count = 2;
    good.taught[0] = {'Q', "555555555555555"};
    good.taught[1] = {'R', "999999999999999"};
    return {reinterpret_cast<uint8_t*>(&good), reinterpret_cast<uint8_t*>(&good) + sizeof good};
}

