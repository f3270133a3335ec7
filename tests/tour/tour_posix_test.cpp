// tour_posix_test.cpp: the engine tour on what only a POSIX system makes
// easily: a named pipe in tour.sav's place, a link or a folder at its
// temporary names, long data folders, a read-only save folder, and a browsed
// folder holding a pipe, a sparse 1 GB file and 200 files, and names in UTF-8
// and in bytes that are not UTF-8 at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <handheld/text/font.h>
#include "support/tour_fixture.h"
#include "tour/browser.h"
#include "tour/saved.h"
#include "tour/tour.h"

using namespace handheld;
using namespace tour;

namespace {

// A named pipe with no writer as tour.sav: the tour starts at once (from the backup) instead of waiting on it.
TEST_F(TourTest, NamedPipeSaveNeverBlocks) {
    std::filesystem::create_directories(data.at("enginetour"));
    data.write("enginetour/tour.sav.bak", good_save_bytes());
    ASSERT_EQ(mkfifo(save_file().c_str(), 0644), 0);
    TourScript s;
    uint8_t page = 0xFF;
    s.at(2, [&](GamePlayer& p) {
        page = tour_page;
        p.press_key(KEY_RIGHT);
    });
    EXPECT_EQ(s.run(), 1000);
    EXPECT_EQ(page, PAGE_LETTERS);
    EXPECT_EQ(file_bytes(save_file()).size(), sizeof(TourSave)) << "the pipe is replaced by the save";
}

// From a fresh start: turn to the Letters page, draw a stroke and teach it;
// the note the page then shows.
std::string teach_a_letter() {
    TourScript s;
    s.at(3, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // wraps round to Sound
    s.at(5, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Pictures
    s.at(7, [](GamePlayer& p) { p.press_key(KEY_LEFT); });  // Letters
    const int after = s.stroke(10, RISING_STROKE);
    std::string note;
    s.at(after + 1, [](GamePlayer& p) { p.press_key(KEY_RETURN); });
    s.at(after + 3, [&](GamePlayer&) { note = item_text(LETTERS_WRITING, LETTERS_NOTE); });
    EXPECT_EQ(s.run(), 1000);
    return note;
}

// The letters the tour starts with.
int letters_on_restart() {
    TourScript s;
    int rows = -1;
    s.at(2, [&](GamePlayer&) { rows = user_template_count; });
    EXPECT_EQ(s.run(), 1000);
    return rows;
}

const std::string KEPT = "Taught. Draw it again!";
const std::string KEPT_NOT = "Taught for now, but the letter could not be kept: the save failed.";

// What a user left at a temporary file's name in the save folder, beside a
// tour.sav and backup of an earlier run with no letters: the letter is kept
// all the same, the next start has it (not the older tour.sav), and what was
// there is untouched.
TEST_F(TourTest, TeachingKeepsTheLetterPastWhatIsAtTheTemporaryNames) {
    TourSave earlier{};
    earlier.magic = TOUR_SAVE_MAGIC;
    earlier.version = TOUR_SAVE_VERSION;
    earlier.page = PAGE_TILES;
    const std::vector<uint8_t> earlier_bytes(reinterpret_cast<uint8_t*>(&earlier), reinterpret_cast<uint8_t*>(&earlier + 1));
    for (const char* temp : {"tour.sav.tmp", "tour.sav.bak.tmp"}) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(temp) + (link ? " a link" : " a folder"));
            TempFolder outside;
            std::filesystem::remove_all(data.at("enginetour"));
            std::filesystem::create_directories(data.at("enginetour"));
            data.write("enginetour/tour.sav", earlier_bytes);
            data.write("enginetour/tour.sav.bak", earlier_bytes);
            const std::string at = data.at(std::string("enginetour/") + temp);
            outside.write("notes.txt", {'m', 'i', 'n', 'e'});
            if (link)
                ASSERT_EQ(symlink(outside.at("notes.txt").c_str(), at.c_str()), 0);
            else
                ASSERT_TRUE(std::filesystem::create_directory(at));
            EXPECT_EQ(teach_a_letter(), KEPT);
            EXPECT_EQ(letters_on_restart(), 1);
            EXPECT_EQ(file_bytes(save_file() + ".bak"), file_bytes(save_file()));
            EXPECT_EQ(outside.read("notes.txt"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'})) << "not written through";
            EXPECT_TRUE(link || std::filesystem::is_directory(at));
        }
    }
}

// An XDG_DATA_HOME far longer than a save name: the letter is kept there and
// the next start has it. One longer than the system takes: the page says the
// letter could not be kept, and nothing lands in the folder the tour was started from.
TEST_F(TourTest, LongDataFolderKeepsTheLettersOrSaysItCannot) {
    TempFolder working;
    const std::filesystem::path started_in = std::filesystem::current_path();
    std::filesystem::current_path(working.path());
    struct Case {
        size_t length;
        const std::string& note;
        int rows;
    };
    for (const Case& c : {Case{300, KEPT, 1}, Case{1000, KEPT, 1}, Case{5000, KEPT_NOT, 0}}) {
        SCOPED_TRACE(c.length);
        std::string home = data.path() + "/" + std::to_string(c.length);
        while (home.size() + 102 < c.length) home.append("/").append(100, 'd');
        const size_t last = c.length - home.size() - 1;
        home.append("/").append(last, 'e');
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("APPDATA", home.c_str(), 1);
        EXPECT_EQ(teach_a_letter(), c.note);
        EXPECT_EQ(letters_on_restart(), c.rows);
        EXPECT_EQ(file_bytes(home + "/enginetour/tour.sav").size(), c.rows > 0 ? sizeof(TourSave) : 0);
        EXPECT_TRUE(working.names().empty()) << "nothing saved in the working folder";
    }
    std::filesystem::current_path(started_in);
}

// A read-only save folder: teaching says the letter could not be kept. Root
// writes into a read-only folder all the same, so as root the case runs in a
// child process that hands the folders to the unprivileged "nobody" user and
// becomes it first.
TEST_F(TourTest, ReadOnlySaveFolderSaysTheLetterCouldNotBeKept) {
    std::filesystem::create_directories(data.at("enginetour"));
    data.write("enginetour/tour.sav", good_save_bytes());
    const auto teach_read_only = [&] {
        if (chmod(data.at("enginetour").c_str(), 0555) != 0) return std::string("chmod failed");
        TourScript s;
        std::string note;
        const int after = s.stroke(3, RISING_STROKE);
        s.at(after + 1, [](GamePlayer& p) { p.press_key(KEY_RETURN); });
        s.at(after + 3, [&](GamePlayer&) { note = item_text(LETTERS_WRITING, LETTERS_NOTE); });
        const int frames = s.run();
        chmod(data.at("enginetour").c_str(), 0755);
        if (frames != 1000) return std::string("the script ran ") + std::to_string(frames) + " frames";
        if (file_bytes(save_file()) != good_save_bytes()) return std::string("the save changed");
        return note;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(teach_read_only(), KEPT_NOT);
        return;
    }
#if GTEST_HAS_DEATH_TEST
    constexpr uid_t NOBODY = 65534;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
                if (chown(entry.path().c_str(), NOBODY, NOBODY) != 0) _exit(3);
            if (chown(data.path().c_str(), NOBODY, NOBODY) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(3);
            const std::string note = teach_read_only();
            std::fprintf(stderr, "note: %s\n", note.c_str());
            _exit(note == KEPT_NOT ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#else
    GTEST_SKIP() << "running as root with no child processes: a read-only folder is still writable";
#endif
}

// A folder holding a named pipe, a 1 GB sparse file and 200 small files: the
// list is there on the first frame, cut at 128 and saying so, no frame tries
// more than one file, and the frames keep the 40 a second of the virtual clock.
TEST_F(TourTest, BrowserKeepsItsFrameRateOnAHostileFolder) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.at("a_pipe").c_str(), 0644), 0);
    {
        const int fd = open(folder.at("b_huge.gif").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
        close(fd);
    }
    const std::vector<uint8_t> gif = file_bytes("tour/assets/spinner.gif");
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c_%03d.gif", i);
        folder.write(name, gif);
    }
    constexpr int FIRST = 5, FRAMES = 200;
    TourScript s;
    s.folder = folder.path().c_str();
    uint64_t started_us = 0, ended_us = 0;
    // Entries still untried: what the frame loop has decoded is what left this count.
    const auto untried = [] {
        int n = 0;
        for (int i = 0; i < browser.count; ++i) n += browser.entries[i].kind == PICTURE_UNTRIED;
        return n;
    };
    int most_tried_in_a_frame = 0, untried_before = BROWSER_MAX;
    for (int f = 1; f <= FIRST + FRAMES; ++f)
        s.at(f, [&, f](GamePlayer&) {
            if (f == 1) {
                EXPECT_EQ(browser.count, BROWSER_MAX) << "listed before anything is decoded";
                EXPECT_TRUE(browser.cut);
                EXPECT_EQ(item_text(PICTURES_WRITING, 4), "only the first 128 files");
            }
            if (f == FIRST) started_us = virtual_clock::now_us;
            if (f == FIRST + FRAMES) ended_us = virtual_clock::now_us;
            if (f > 1) most_tried_in_a_frame = std::max(most_tried_in_a_frame, untried_before - untried());
            untried_before = untried();
        });
    s.before_quit = [] {
        EXPECT_EQ(static_cast<int>(browser.entries[0].refusal), static_cast<int>(REFUSAL_NOT_A_FILE));
        EXPECT_EQ(static_cast<int>(browser.entries[1].refusal), static_cast<int>(REFUSAL_TOO_LARGE));
        EXPECT_EQ(browser.entries[1].bytes, int64_t{1} << 30);
        EXPECT_EQ(static_cast<int>(browser.entries[BROWSER_MAX - 1].kind), static_cast<int>(PICTURE_GIF)) << "every entry tried in time";
    };
    EXPECT_EQ(s.run(), 1000);
    EXPECT_LE(most_tried_in_a_frame, 1);
    const double ms_per_frame = static_cast<double>(ended_us - started_us) / 1000.0 / FRAMES;
    EXPECT_NEAR(ms_per_frame, 25.0, 0.5) << "40 frames a second";
}

// Names as a file system keeps them, UTF-8 or not: each character the list's
// font lacks, and each malformed sequence, shows as one stand-in box where the
// character stands; the Latin-1 letters the font has are drawn as themselves.
TEST_F(TourTest, BrowserListShowsAStandInForEachCharacterTheFontLacks) {
    TempFolder folder;
    const std::vector<uint8_t> jpeg = file_bytes("tour/assets/landscape.jpg");
    folder.write("a_plain.jpg", jpeg);
    folder.write("b_\xFF\xC3.jpg", jpeg);  // a byte that never starts a character, one cut short
    // "ünïcødé phötö.jpg"
    folder.write("\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 ph\xC3\xB6t\xC3\xB6.jpg", jpeg);
    constexpr char BOX = static_cast<char>(FONT_STAND_IN);
    const std::string expected[] = {
        "a_plain.jpg",
        std::string("b_") + BOX + BOX + ".jpg",
        std::string("\xFCn\xEF" "c") + BOX + "d\xE9 ph" + BOX + "t" + BOX + ".jpg",
    };
    constexpr uint8_t LIST_FIRST = 10, LIST_FONT = 0;  // the list's name items, two a row, in font 0
    TourScript s;
    s.folder = folder.path().c_str();
    std::vector<std::string> rows;
    int boxes_drawn = 0;
    s.at(4, [&](GamePlayer&) {
        const Font& f = *fonts[LIST_FONT];
        for (int row = 0; row < 3; ++row) {
            const uint8_t item = static_cast<uint8_t>(LIST_FIRST + 2 * row);
            rows.push_back(item_text(PICTURES_WRITING, item));
            const TextItem& t = text_items[PICTURES_WRITING][item];
            for (int k = 0; k < t.glyph_count; ++k) {
                const PlacedGlyph& g = t.placed[k];
                if (k > 0) {
                    EXPECT_EQ(g.x, t.placed[k - 1].x + f.widths[t.placed[k - 1].code] + 1) << "row " << row;
                }
                if (g.code != FONT_STAND_IN) continue;
                // The box on the screen: its corners in the row's ink, its inside not.
                const auto at = [&](int dx, int dy) { return ScreenBuffer[(g.y + dy) * SCREEN_WIDTH + g.x + dx]; };
                const int w = f.widths[FONT_STAND_IN];
                const uint16_t ink = at(0, 0);
                EXPECT_EQ(at(w - 1, 0), ink);
                EXPECT_EQ(at(0, 4), ink);
                EXPECT_EQ(at(w - 1, 4), ink);
                EXPECT_NE(at(1, 1), ink);
                ++boxes_drawn;
            }
        }
    });
    EXPECT_EQ(s.run(), 1000);
    ASSERT_EQ(rows.size(), 3u);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row;
    EXPECT_EQ(boxes_drawn, 5);
}

}  // namespace
