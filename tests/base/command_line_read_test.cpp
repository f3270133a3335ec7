// The options a program answers before the engine starts: what each command
// line returns, what it prints where, and the arguments it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <handheld/base/command_line.h>

using namespace handheld;

namespace {

// The final 1 is max_arguments, so a second plain word is refused. The name, title and version
// come back in the --version row as "mygame (My Game) 2.1.0".
const ProgramAbout ABOUT{"mygame", "My Game", "2.1.0", "Usage: mygame [--] [file]\n", "Options: many\n", 1};

struct Read {
    int status;
    std::string out, err;
    std::vector<std::string> arguments;
};

// Takes the words by value because argv needs writable char pointers into them. Those pointers
// live only as long as this call, so the arguments are copied into strings before it returns.
Read read(std::vector<std::string> words, const ProgramAbout& about = ABOUT) {
    std::vector<char*> argv{const_cast<char*>("mygame")};
    for (std::string& w : words) argv.push_back(w.data());
    // Zeroed, so count is 0 and the copy loop below does nothing if the call leaves the record
    // untouched.
    CommandLine line{};
    // Both captures must start before the call and be collected after it, as gtest allows one
    // capture per stream at a time.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Read r;
    r.status = command_line_read(static_cast<int>(argv.size()), argv.data(), &about, &line);
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    for (int i = 0; i < line.count; ++i) r.arguments.emplace_back(line.arguments[i]);
    return r;
}

}  // namespace

TEST(CommandLineRead, EachLineGivesItsStatusOutputAndArguments) {
    const std::string usage = "Usage: mygame [--] [file]\n";
    // Order matters in these rows: "-h --bogus" prints the help and never complains, while
    // "--bogus --help" is refused at its first word. After "--" even "--help" is a plain argument.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string out, err;
        std::vector<std::string> arguments;
    } cases[] = {
        {{}, COMMAND_LINE_RUN, "", "", {}},
        {{"pictures"}, COMMAND_LINE_RUN, "", "", {"pictures"}},
        {{"--help"}, 0, usage + "Options: many\n", "", {}},
        {{"-h", "--bogus"}, 0, usage + "Options: many\n", "", {}},
        {{"--version"}, 0, "mygame (My Game) 2.1.0\n", "", {}},
        {{"--bogus", "--help"}, COMMAND_LINE_MISUSE, "", "mygame: unknown option '--bogus'\n" + usage, {}},
        {{"-"}, COMMAND_LINE_MISUSE, "", "mygame: unknown option '-'\n" + usage, {}},
        {{"--help=all"}, COMMAND_LINE_MISUSE, "", "mygame: unknown option '--help=all'\n" + usage, {}},
        {{"--", "--odd-name"}, COMMAND_LINE_RUN, "", "", {"--odd-name"}},
        {{"--", "--help"}, COMMAND_LINE_RUN, "", "", {"--help"}},
        {{"one", "two"}, COMMAND_LINE_MISUSE, "", "mygame: unexpected argument 'two'\n" + usage, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.words) line += " " + w;
        SCOPED_TRACE("mygame" + line);
        const Read r = read(c.words);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        // Arguments are compared only when the program would go on to run; the empty lists in the
        // other rows are placeholders and prove nothing.
        if (c.status == COMMAND_LINE_RUN) {
            EXPECT_EQ(r.arguments, c.arguments);
        }
    }
}

TEST(CommandLineRead, TakesNoMoreArgumentsThanItsTable) {
    ProgramAbout none = ABOUT;
    none.max_arguments = 0;
    EXPECT_EQ(read({"file"}, none).status, COMMAND_LINE_MISUSE);
    ProgramAbout many = ABOUT;
    many.max_arguments = 1000;  // held to the table's size
    // Exactly a full table: it must pass whole, and the one word more below must be refused
    // although 1000 would allow it.
    std::vector<std::string> words(COMMAND_LINE_MAX_ARGUMENTS, "x");
    EXPECT_EQ(read(words, many).arguments.size(), static_cast<size_t>(COMMAND_LINE_MAX_ARGUMENTS));
    words.push_back("y");
    EXPECT_EQ(read(words, many).status, COMMAND_LINE_MISUSE);
}
