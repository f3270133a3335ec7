// file_test.cpp: whole-file reads, their failures, and the sorted name listing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <handheld/image/file.h>
#include "image/file_impl.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

// None of the fixture names contains '#', so a stored name changes at least the bytes it covers.
constexpr char UNTOUCHED = '#';

// Every byte of FOUND_FILE_NAMES set to UNTOUCHED, so writes show.
void mark_table() { std::memset(FOUND_FILE_NAMES, UNTOUCHED, sizeof FOUND_FILE_NAMES); }

// Looks at the whole entry and not just up to a terminator, so a single stray byte anywhere in it
// counts as a write.
bool entry_untouched(int n) {
    for (char c : FOUND_FILE_NAMES[n])
        if (c != UNTOUCHED) return false;
    return true;
}

bool table_untouched() {
    for (int n = 0; n < FOUND_FILE_COUNT; ++n)
        if (!entry_untouched(n)) return false;
    return true;
}

class FileReadSizes : public ::testing::TestWithParam<int32_t> {
protected:
    TempFolder folder;
};

}  // namespace

// Around the 1024-byte pieces: 1024 is one final piece, 2049 two full pieces and one of 1 byte.
TEST_P(FileReadSizes, ReadsEveryByte) {
    const auto bytes = pattern_bytes(static_cast<size_t>(GetParam()), 3);
    folder.write("data.bin", bytes);
    FileBuffer buffer{};
    ASSERT_EQ(file_read_all(&buffer, folder.at("data.bin").c_str()), 1);
    EXPECT_NE(buffer.file, nullptr);
    // Holds for the 0-byte case too: an empty file reads as success with a block that is not null
    // and a size of 0.
    ASSERT_NE(buffer.data, nullptr);
    ASSERT_EQ(buffer.size, GetParam());
    EXPECT_EQ(std::vector<uint8_t>(buffer.data, buffer.data + buffer.size), bytes);
    file_release(&buffer);
    EXPECT_EQ(buffer.file, nullptr);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0);
}
// 2048 is one full piece and a final one that is exactly full; 5000 is four full pieces and a
// final one of 904 bytes.
INSTANTIATE_TEST_SUITE_P(File, FileReadSizes, ::testing::Values(0, 1, 1023, 1024, 1025, 2048, 2049, 5000),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

TEST(FileRead, UnopenablePathLeavesSizeAndData) {
    TempFolder folder;
    FileBuffer zeroed{};
    EXPECT_EQ(file_read_all(&zeroed, folder.at("missing.bin").c_str()), 0);
    EXPECT_EQ(zeroed.file, nullptr);
    EXPECT_EQ(zeroed.size, 0);
    EXPECT_EQ(zeroed.data, nullptr);
    file_release(&zeroed);

    // Taken from malloc because file_release is handed this block at the end and nothing else here
    // frees it.
    auto* block = static_cast<uint8_t*>(std::malloc(5));
    FileBuffer used{nullptr, 5, block};
    EXPECT_EQ(file_read_all(&used, folder.at("missing.bin").c_str()), 0);
    // A failed open must leave an earlier size and block in place; if the pointer were cleared,
    // the caller would lose the block before file_release sees it.
    EXPECT_EQ(used.size, 5);
    EXPECT_EQ(used.data, block);
    file_release(&used);
}

// A file that holds fewer bytes than its size says (as one that shrank while read): the final piece comes up short.
TEST(FileRead, ShortFinalPieceFails) {
    const char* path = "/sys/kernel/mm/transparent_hugepage/enabled";  // reports 4096 bytes, holds a few
    FileBuffer probe{};
    if (access(path, R_OK) != 0) GTEST_SKIP() << path << " is not readable here";
    EXPECT_EQ(file_read_all(&probe, path), 0);
    // The size is the one the file reported, still in the buffer after the failed read, which
    // shows that the failure came after sizing and not from the open.
    EXPECT_EQ(probe.size, 4096);
    file_release(&probe);
}

namespace {

struct FindCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> found;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.pattern; }

// Expected names are in byte order: '.' (46), 'B' (66), '[' (91), then 'a' (97). That is why
// "B.md" comes before "a.txt" and "[x].txt" falls between them.
const FindCase FIND_CASES[] = {
    {"OneCharacterStem", "?.txt", {"a.txt", "b.txt", "c.txt"}},
    {"AnyStem", "*.txt", {"[x].txt", "a.txt", "ab.txt", "b.txt", "c.txt"}},
    {"AnyExtension", "b.*", {"b.dat", "b.txt"}},
    {"BracketsAreLiteral", "[x].txt", {"[x].txt"}},
    {"QuestionMarkInside", "a?.txt", {"ab.txt"}},
    {"EverythingButDots", "*", {".hidden", "B.md", "[x].txt", "a.txt", "ab.txt", "b.dat", "b.txt", "c.txt", "sub"}},
    {"CaseCounts", "B.*", {"B.md"}},
    {"NothingMatches", "z*", {}},
    {"MissingFolder", "missing/*", {}},
};

class FindFiles : public ::testing::TestWithParam<FindCase> {
protected:
    TempFolder folder;
    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "c.txt", "b.dat", "B.md", "ab.txt", "[x].txt", ".hidden"})
            folder.write(name, {1});
        // A folder is listed by name like a file, so "*" is expected to return "sub" as well, but
        // not "." or "..".
        std::filesystem::create_directory(folder.at("sub"));
        mark_table();
    }
};

}  // namespace

TEST_P(FindFiles, StoresSortedNames) {
    const FindCase& c = GetParam();
    const uint16_t count = find_files(folder.at(c.pattern).c_str());
    ASSERT_EQ(count, c.found.size());
    for (size_t n = 0; n < c.found.size(); ++n) EXPECT_STREQ(FOUND_FILE_NAMES[n], c.found[n].c_str()) << n;
    // With no match nothing may be written; otherwise the entry right after the last name must
    // still hold its marks.
    if (count == 0) EXPECT_TRUE(table_untouched());
    else EXPECT_TRUE(entry_untouched(count));
}
INSTANTIATE_TEST_SUITE_P(File, FindFiles, ::testing::ValuesIn(FIND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindFilesLimits, DirectoryPartTooLongFindsNothing) {
    mark_table();
    const std::string pattern = std::string(5000, 'd') + "/*";
    EXPECT_EQ(find_files(pattern.c_str()), 0);
    EXPECT_TRUE(table_untouched());
}

TEST(FindFilesLimits, FirstOf130InByteOrder) {
    TempFolder folder;
    // Created from the highest number down, so creation order cannot pass for sorted order.
    // Starting at 1000 gives each name four digits, which makes byte order equal number order.
    for (int i = 129; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%d", 1000 + i);
        folder.write(name, {});
    }
    mark_table();
    ASSERT_EQ(find_files(folder.at("f*").c_str()), FOUND_FILE_COUNT);
    EXPECT_STREQ(FOUND_FILE_NAMES[0], "f1000");
    // The table ends at f1127, the 128th name, so f1128 and f1129 are the two left out.
    EXPECT_STREQ(FOUND_FILE_NAMES[FOUND_FILE_COUNT - 1], "f1127");
}

// Names without room for their terminator are skipped whole; the rest keep their byte order.
TEST(FindFilesLimits, LongNamesAreSkippedNotCut) {
    mark_table();
    // The first name and its terminator fill an entry exactly; the second is one character longer
    // and would lose its terminator.
    const std::string fits(FOUND_FILE_NAME_SIZE - 1, 'm'), too_long(FOUND_FILE_NAME_SIZE, 'n');
    std::vector<std::string> names = {"z", too_long, fits, "\xC3\xA9", "A"};
    // Five names go in and four are stored. The skipped one leaves no gap, because "z" takes the
    // entry right after the long name that fits.
    ASSERT_EQ(found_names_store(names), 4);
    EXPECT_STREQ(FOUND_FILE_NAMES[0], "A");
    EXPECT_STREQ(FOUND_FILE_NAMES[1], fits.c_str());
    EXPECT_STREQ(FOUND_FILE_NAMES[2], "z");
    EXPECT_STREQ(FOUND_FILE_NAMES[3], "\xC3\xA9");  // bytes above 127 sort last
    EXPECT_TRUE(entry_untouched(4));
}
