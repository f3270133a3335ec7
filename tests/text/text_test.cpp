// text_test.cpp: text layers, word-wrapping layout, alignment and the
// typing-out property of text items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <handheld/render/layer.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

struct G {
    char code;
    int x, y;
    bool operator==(const G&) const = default;
};

std::ostream& operator<<(std::ostream& os, const G& g) {
    return os << "('" << (g.code == '\n' ? '|' : g.code) << "' " << g.x << "," << g.y << ")";
}

class TextTest : public test_support::EngineTest {
protected:
    static constexpr uint8_t LAYER = 1;
    void SetUp() override {
        EngineTest::SetUp();
        text_style = {0, 1, ALIGN_LEFT, 32, 0, 0};
        text_layer_create(LAYER);
    }
    void TearDown() override {
        EngineTest::TearDown();
        for (int l = 0; l < LAYER_COUNT; ++l) text_layer_clear(static_cast<uint8_t>(l));
    }

    TextItem& item(int k = 0) { return text_items[LAYER][k]; }

    // text_put into item 0 in font 2 with letter spacing 1 unless told otherwise.
    int put(const char* text, int x0, int y0, int x1, int y1, uint8_t align = ALIGN_LEFT, int max = 10000,
            int letter = 1, int line = 0, uint8_t font = 2) {
        return text_put(LAYER, 0, static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                        static_cast<int16_t>(y1), text, 0xFFFF, font, 32, static_cast<int8_t>(letter),
                        static_cast<int8_t>(line), static_cast<int8_t>(align), 0, max);
    }

    std::vector<G> shown() {
        std::vector<G> out;
        for (int k = 0; k < item().glyph_count; ++k)
            out.push_back({static_cast<char>(item().placed[k].code), item().placed[k].x, item().placed[k].y});
        return out;
    }
};

TEST_F(TextTest, WrapsAndAlignsTheTwoWordExample) {
    struct Case {
        uint8_t align;
        int line_spacing;
        std::vector<G> expected;
    };
    const Case cases[] = {
        {ALIGN_LEFT, 0, {{'a', 0, 50}, {'b', 7, 50}, {' ', 14, 50}, {'c', 0, 59}, {'d', 6, 59}}},
        {ALIGN_LEFT, 3, {{'a', 0, 50}, {'b', 7, 50}, {' ', 14, 50}, {'c', 0, 62}, {'d', 6, 62}}},
        // free = 20 - 14 + 1: the last column of b lands on x 20; the last line ends at 12.
        {ALIGN_RIGHT, 0, {{'a', 8, 50}, {'b', 15, 50}, {' ', 22, 50}, {'c', 9, 59}, {'d', 15, 59}}},
        {ALIGN_CENTRE, 0, {{'a', 4, 50}, {'b', 11, 50}, {' ', 18, 50}, {'c', 4, 59}, {'d', 10, 59}}},
        // Other values behave as left.
        {7, 0, {{'a', 0, 50}, {'b', 7, 50}, {' ', 14, 50}, {'c', 0, 59}, {'d', 6, 59}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.align);
        EXPECT_EQ(put("ab cd", 0, 50, 20, 200, c.align, 10000, 1, c.line_spacing), 5);
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(TextTest, EmptyTextAndZeroGlyphsStoreSettingsOnly) {
    EXPECT_EQ(item().placed, nullptr);
    EXPECT_EQ(put("", 3, 4, 100, 200), 0);
    EXPECT_EQ(item().glyph_count, 0);
    ASSERT_NE(item().placed, nullptr);
    EXPECT_EQ(item().capacity, 16);

    EXPECT_EQ(text_put(LAYER, 0, 10, 11, 150, 160, "Hello there", 0xC800, 2, 20, 2, 3, ALIGN_CENTRE, 5, 0), 0);
    const TextItem& it = item();
    EXPECT_EQ(it.glyph_count, 0);
    EXPECT_EQ(it.font, 2);
    EXPECT_EQ(it.colour, 0xC800);
    EXPECT_EQ(it.alpha, 20);
    EXPECT_EQ(it.letter_spacing, 2);
    EXPECT_EQ(it.line_spacing, 3);
    EXPECT_EQ(it.align, ALIGN_CENTRE);
    EXPECT_EQ(it.clip, 5);
    EXPECT_EQ(std::vector<int>({it.box_x0, it.box_y0, it.box_x1, it.box_y1}), std::vector<int>({10, 11, 150, 160}));

    // A result below the number asked for means the whole text is shown.
    EXPECT_EQ(put("Hello", 0, 0, 100, 100, ALIGN_LEFT, 3), 3);
    EXPECT_EQ(put("Hello", 0, 0, 100, 100, ALIGN_LEFT, 50), 5);
    EXPECT_GE(item().capacity, 5);
}

TEST_F(TextTest, NewlinesAreZeroWidthGlyphsAndEndLinesWithoutJustifying) {
    // The newline sits at the pen; two in a row leave an empty line.
    EXPECT_EQ(put("ab\n\ncd", 0, 0, 100, 200), 6);
    EXPECT_EQ(shown(), (std::vector<G>{{'a', 0, 0}, {'b', 7, 0}, {'\n', 14, 0}, {'\n', 0, 9}, {'c', 0, 18},
                                       {'d', 6, 18}}));
    // A line ended by a newline is not justified...
    EXPECT_EQ(put("a b\nc d", 0, 0, 40, 100, ALIGN_JUSTIFY), 7);
    EXPECT_EQ(shown(), (std::vector<G>{{'a', 0, 0}, {' ', 7, 0}, {'b', 9, 0}, {'\n', 16, 0}, {'c', 0, 9},
                                       {' ', 6, 9}, {'d', 8, 9}}));
    // ...unless the box is full at the newline: then it is the box's last line.
    EXPECT_EQ(put("a b\nc d", 0, 0, 40, 17, ALIGN_JUSTIFY), 4);
    EXPECT_EQ(shown(), (std::vector<G>{{'a', 1, 0}, {' ', 9, 0}, {'b', 34, 0}, {'\n', 42, 0}}));
    // A space before the newline counts 1 further right.
    EXPECT_EQ(put("ab \nc", 0, 0, 40, 100, ALIGN_RIGHT), 5);
    EXPECT_EQ(shown()[0], (G{'a', 40 - 15 + 2, 0}));
}

TEST_F(TextTest, BoxHeightDecidesHowManyLinesAreLaidOut) {
    struct Case {
        int y1;
        int count;
    };
    // Lines of "ab " / "cd " / "ef": a further line needs top + 2 * 9 <= y1.
    const Case cases[] = {{0, 3}, {5, 3}, {17, 3}, {18, 6}, {26, 6}, {27, 8}, {500, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y1);
        EXPECT_EQ(put("ab cd ef", 0, 0, 20, c.y1), c.count);
    }
    // A box whose bottom lies above its top still shows the first line.
    EXPECT_EQ(put("ab cd", 0, 100, 20, 50), 3);
}

TEST_F(TextTest, WordsWiderThanTheBoxAreDropped) {
    struct Case {
        const char* text;
        int x1;
        std::vector<G> expected;
    };
    const Case cases[] = {
        // The word is taken back to its first character again and again until
        // the box is full; nothing after it is shown.
        {"a mmmmmmmm b", 20, {{'a', 0, 0}, {' ', 7, 0}}},
        {"mmmmmmmm b", 20, {}},
        // The same after a newline: the take-back never crosses the line start.
        {"ab\nmmmmmmmm c", 20, {{'a', 0, 0}, {'b', 7, 0}, {'\n', 14, 0}}},
        // A single character wider than the box starts the next line and overflows it.
        {"m", 5, {{'m', 0, 9}}},
        // Spaces are placed even beyond x1; the line breaks at the next character.
        {"ab      c", 16, {{'a', 0, 0}, {'b', 7, 0}, {' ', 14, 0}, {' ', 16, 0}, {' ', 18, 0}, {' ', 20, 0},
                            {' ', 22, 0}, {' ', 24, 0}, {'c', 0, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(put(c.text, 0, 0, c.x1, 60), static_cast<int>(c.expected.size()));
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(TextTest, JustifySharesTheFreeRoomOfWrappedAndLastLines) {
    // "ab cd " ends at 29 in the box 0..30: free 2 goes to the inner space.
    const std::vector<G> first_line = {{'a', 0, 0}, {'b', 7, 0}, {' ', 14, 0}, {'c', 18, 0}, {'d', 24, 0},
                                       {' ', 31, 0}};
    struct Case {
        const char* name;
        int y1;
        std::vector<G> second_line;
    };
    const Case cases[] = {
        {"cut by the box: its last visible line is justified", 17, {}},
        {"ends inside the box: last line left as it is", 100, {{'e', 0, 9}, {'f', 6, 9}}},
        {"ends on the box's last line: justified, one step per gap", 26, {{'e', 1, 9}, {'f', 8, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<G> expected = first_line;
        expected.insert(expected.end(), c.second_line.begin(), c.second_line.end());
        EXPECT_EQ(put("ab cd ef", 0, 0, 30, c.y1, ALIGN_JUSTIFY), static_cast<int>(expected.size()));
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(TextTest, JustifiedOneWordLineGetsTheLetterStepOnlyWithRoom) {
    // "abc " ends at 20; with x1 20 there is no room for 3 extra pixels.
    EXPECT_EQ(put("abc de", 0, 0, 20, 100, ALIGN_JUSTIFY), 6);
    EXPECT_EQ(shown(), (std::vector<G>{{'a', 0, 0}, {'b', 7, 0}, {'c', 14, 0}, {' ', 20, 0}, {'d', 0, 9},
                                       {'e', 7, 9}}));
    // With x1 25 (free 6) every glyph moves one step further than the last.
    EXPECT_EQ(put("abc de", 0, 0, 25, 100, ALIGN_JUSTIFY), 6);
    EXPECT_EQ(shown(), (std::vector<G>{{'a', 1, 0}, {'b', 9, 0}, {'c', 17, 0}, {' ', 24, 0}, {'d', 0, 9},
                                       {'e', 7, 9}}));
}

TEST_F(TextTest, TypingOutNeverMovesShownGlyphs) {
    // A screen of text as a game types it out: paragraphs, a space before
    // punctuation, words that wrap at the box's edge.
    static const char PARAGRAPHS[] =
        "Three small steps : \n\nPick the colour of a button below. \n\nEvery cell of that colour beside the "
        "corner joins it. \n\nFill the whole board before the moves run out, and start again with one move "
        "fewer each time you manage it...";
    const int total = put(PARAGRAPHS, 24, 10, 216, 160, ALIGN_CENTRE, 10000);
    EXPECT_EQ(total, static_cast<int>(std::strlen(PARAGRAPHS)));  // the whole text fits the box
    const std::vector<G> full = shown();
    for (const G& g : full) {
        EXPECT_GE(g.x, 24);
        EXPECT_LE(g.y + 9, 160);
    }
    for (int v = 0; v <= total + 2; v += 2) {
        SCOPED_TRACE(v);
        const int n = put(PARAGRAPHS, 24, 10, 216, 160, ALIGN_CENTRE, v);
        ASSERT_EQ(n, std::min(v, total));
        const std::vector<G> part = shown();
        ASSERT_EQ(part, std::vector<G>(full.begin(), full.begin() + n));
    }
}

TEST_F(TextTest, LayoutStopsAtTheEndOfTheScratchBuffer) {
    std::string text;
    for (int k = 0; k < 1500; ++k) text += "i ";
    EXPECT_EQ(put(text.c_str(), 0, 0, 32000, 32000, ALIGN_LEFT, 100000, 1, 0, 0), TEXT_LAYOUT_CAPACITY);
    EXPECT_EQ(item().glyph_count, TEXT_LAYOUT_CAPACITY);
    EXPECT_EQ(item().placed[TEXT_LAYOUT_CAPACITY - 1].code, ' ');
}

TEST_F(TextTest, NegativeLetterSpacingMovesThePenBack) {
    // Code 1 has width 0: with letter spacing -1 the pen goes one pixel back.
    EXPECT_EQ(put("a\x01" "b", 0, 0, 100, 100, ALIGN_LEFT, 100, -1), 3);
    EXPECT_EQ(shown(), (std::vector<G>{{'a', 0, 0}, {'\x01', 5, 0}, {'b', 4, 0}}));
}

TEST_F(TextTest, SheetSlotWithoutFontIsRefused) {
    EXPECT_EQ(put("ab cd", 0, 0, 20, 100), 5);
    EXPECT_EQ(text_put(LAYER, 0, 1, 2, 3, 4, "xyz", 0x1111, 9, 16, 3, 3, ALIGN_RIGHT, 2, 100), 0);
    EXPECT_EQ(item().glyph_count, 5);
    EXPECT_EQ(item().font, 2);
    EXPECT_EQ(item().box_x1, 20);
    EXPECT_EQ(fonts[9], nullptr);
    // A built-in font is expanded on first use.
    EXPECT_EQ(fonts[3], nullptr);
    EXPECT_EQ(put("ab", 0, 0, 100, 100, ALIGN_LEFT, 100, 1, 0, 3), 2);
    EXPECT_NE(fonts[3], nullptr);
}

TEST_F(TextTest, RemoveClearAndRecreateItems) {
    EXPECT_EQ(put("hello", 0, 0, 100, 100), 5);
    PlacedGlyph* array = item().placed;
    text_item_remove(0);
    EXPECT_EQ(item().glyph_count, 0);
    EXPECT_EQ(item().placed, array);

    EXPECT_EQ(put("hello", 0, 0, 100, 100), 5);
    text_layer_clear(LAYER);
    EXPECT_EQ(item().glyph_count, 0);
    EXPECT_EQ(item().placed, nullptr);
    EXPECT_EQ(item().capacity, 0);

    // Re-creating an active text layer keeps its table and empties its items.
    EXPECT_EQ(put("hello", 0, 0, 100, 100), 5);
    TextItem* table = text_items[LAYER];
    text_style.clip = 7;
    EXPECT_EQ(text_layer_create(LAYER), LAYER);
    EXPECT_EQ(text_items[LAYER], table);
    EXPECT_EQ(item().glyph_count, 0);
    EXPECT_EQ(text_style.layer, LAYER);
    EXPECT_EQ(text_style.clip, 0);
    const Layer& l = layers[LAYER];
    EXPECT_EQ(l.active, 1);
    EXPECT_EQ(l.kind, LAYER_TEXT);
    EXPECT_EQ(l.depth, LAYER);
    EXPECT_EQ(l.alpha, 32);

    // Items of another layer are not touched by text_item_remove.
    text_layer_create(3);
    EXPECT_EQ(text_put(1, 4, 0, 0, 100, 100, "x", 0, 2, 32, 1, 0, 0, 0, 10), 1);
    text_item_remove(4);
    EXPECT_EQ(text_items[1][4].glyph_count, 1);
}

int allocations_left = 0;
void* failing_alloc(std::size_t size) { return allocations_left-- > 0 ? std::malloc(size) : nullptr; }

TEST_F(TextTest, AllocationFailuresLeaveTheItemEmpty) {
    std::string text;
    for (int k = 0; k < 50; ++k) text += "x ";
    struct Case {
        const char* name;
        uint8_t font;  // font 2 is expanded by the first put, font 3 is not
    };
    for (Case c : {Case{"glyph array", 2}, Case{"font expansion", 3}}) {
        SCOPED_TRACE(c.name);
        font_free_all();
        EXPECT_EQ(put("ab", 0, 0, 100, 100), 2);
        text_alloc = failing_alloc;
        allocations_left = 0;
        const int n = put(text.c_str(), 0, 0, 230, 300, ALIGN_LEFT, 10000, 1, 0, c.font);
        text_alloc = std::malloc;
        EXPECT_EQ(n, 0);
        EXPECT_EQ(item().glyph_count, 0);
        if (c.font == 2) {
            EXPECT_EQ(item().placed, nullptr);
            EXPECT_EQ(item().capacity, 0);
        } else {
            EXPECT_EQ(fonts[3], nullptr);
        }
        // The next put with memory to spare works again.
        EXPECT_EQ(put(text.c_str(), 0, 0, 230, 300, ALIGN_LEFT, 10000, 1, 0, c.font), 100);
    }
    // A layer whose item table cannot be allocated takes no text.
    text_alloc = failing_alloc;
    allocations_left = 0;
    EXPECT_EQ(text_layer_create(6), 6);
    text_alloc = std::malloc;
    EXPECT_EQ(text_items[6], nullptr);
    EXPECT_EQ(text_put(6, 0, 0, 0, 100, 100, "ab", 0, 2, 32, 1, 0, 0, 0, 10), 0);
}

// ---------------------------------------------------------------------------
// UTF-8 into a font's codes
// ---------------------------------------------------------------------------

// One code per character, '?' standing for FONT_STAND_IN in `codes` (no input
// holds a '?'). A malformed sequence gives one stand-in for its longest valid
// start and goes on at the byte that broke it.
struct Decoding {
    const char* name;
    uint8_t font;
    const char* utf8;
    const char* codes;
};
const Decoding DECODINGS[] = {
    {"ascii_unchanged", 0, "shot_001.png ~{}", "shot_001.png ~{}"},
    {"latin1_the_font_has", 0, "\xC3\xA9\xC3\xBC\xC3\xAF", "\xE9\xFC\xEF"},
    {"latin1_the_font_lacks", 0, "\xC3\xB8\xC3\xB6\xC2\xA9\xC2\xA0", "????"},
    {"latin1_only_font_4_has", 4, "\xC3\xB6\xC3\x87\xC3\xB8", "\xF6\xC7?"},
    {"the_photo", 0, "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 ph\xC3\xB6t\xC3\xB6.jpg",
     "\xFCn\xEF" "c?d\xE9 ph?t?.jpg"},
    {"beyond_latin1", 0, "\xE2\x82\xAC|\xF0\x9F\x99\x82|\xEF\xBF\xBF", "?|?|?"},
    {"controls", 0, "a\tb\nc\x7F" "d\xC2\x80" "e\xC2\x9F", "a?b?c?d?e?"},
    {"cut_short_at_the_end", 0, "a\xC3", "a?"},
    {"cut_short_three", 0, "\xE2\x82", "?"},
    {"cut_short_four", 0, "\xF0\x9F\x99", "?"},
    {"missing_continuation", 0, "\xC3(\xE2\x82(\xF0\x9F(", "?(?(?("},
    {"lone_continuations", 0, "\x80\xBF\x80", "???"},
    {"overlong", 0, "\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF", "???????????"},
    {"surrogate", 0, "\xED\xA0\x80\xED\x9F\xBF", "????"},
    {"past_the_last_code_point", 0, "\xF4\x90\x80\x80\xF4\x8F\xBF\xBF", "?????"},
    {"bytes_that_never_start_one", 0, "\xF5\x80\xFF\xFE", "????"},
    {"raw_latin1_byte", 0, "caf\xE9", "caf?"},
    {"empty_sheet_slot", 9, "ab\xC3\xA9", "ab?"},
};

TEST_F(TextTest, DecodeUtf8GivesOneCodePerCharacter) {
    for (const Decoding& d : DECODINGS) {
        SCOPED_TRACE(d.name);
        char out[64];
        std::memset(out, 'X', sizeof out);
        const size_t n = text_decode_utf8(d.utf8, d.font, out, sizeof out);
        std::string want = d.codes;
        for (char& c : want)
            if (c == '?') c = static_cast<char>(FONT_STAND_IN);
        EXPECT_EQ(std::string(out), want);
        EXPECT_EQ(n, want.size());
    }
}

TEST_F(TextTest, DecodeUtf8KeepsToBothBuffers) {
    // A sequence cut short by the terminator: the bytes after it are never read.
    const char cut[] = {'\xE2', '\x82', 0, '\xAC', 0};
    char out[8];
    EXPECT_EQ(text_decode_utf8(cut, 0, out, sizeof out), 1u);
    EXPECT_EQ(out[0], static_cast<char>(FONT_STAND_IN));
    EXPECT_EQ(out[1], 0);
    // The output is cut after a whole character and always terminated.
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(text_decode_utf8("ab\xC3\xA9" "cdefgh", 0, out, 5), 4u);
    EXPECT_STREQ(out, "ab\xE9" "c");
    EXPECT_EQ(out[5], 'X');
    EXPECT_EQ(text_decode_utf8("abc", 0, out, 1), 0u);
    EXPECT_EQ(out[0], 0);
    out[0] = 'X';
    EXPECT_EQ(text_decode_utf8("abc", 0, out, 0), 0u);
    EXPECT_EQ(out[0], 'X');
    EXPECT_EQ(text_decode_utf8(nullptr, 0, out, sizeof out), 0u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(text_decode_utf8("abc", 0, nullptr, 4), 0u);
}

}  // namespace
