// shuffle_seed.cpp: a shuffled run that fails ends by saying its seed and the
// command that repeats its order, so a failure that depends on the order of
// the tests can be run again as it happened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

namespace {

// The environment CTest gives the unit tests: the video and sound the tests find, and what the
// sanitizers look for.
constexpr const char* RUN_ENVIRONMENT[] = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "ASAN_OPTIONS"};

// A word for a POSIX shell: as it is when it holds only safe characters, else in single quotes.
std::string shell_word(const std::string& word) {
    constexpr char SAFE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+=./:,@%";
    if (!word.empty() && word.find_first_not_of(SAFE) == std::string::npos) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The command that runs this program's tests again in the order of seed, from the folder they ran
// in: the environment above, the seed, the program (named from that folder when it lies below it)
// and its arguments without the order and repeat flags, then --gtest_shuffle.
std::string repeat_command(int seed, const std::string& folder) {
    std::string command;
    for (const char* name : RUN_ENVIRONMENT)
        if (const char* value = std::getenv(name)) command += std::string(name) + "=" + shell_word(value) + " ";
    command += "GTEST_RANDOM_SEED=" + std::to_string(seed);
    std::string below = folder;
    below += '/';
    const std::vector<std::string> args = ::testing::internal::GetArgvs();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (i == 0 && !folder.empty() && starts_with(arg, below.c_str()))
            arg = std::string(".").append(arg, folder.size());
        if (starts_with(arg, "--gtest_shuffle") || starts_with(arg, "--gtest_random_seed") ||
            starts_with(arg, "--gtest_repeat"))
            continue;
        command += ' ';
        command += shell_word(arg);
    }
    return command + " --gtest_shuffle";
}

// Notes the seed of every shuffled pass that failed and names them after GoogleTest's own summary.
class ShuffleSeedReport : public ::testing::EmptyTestEventListener {
    std::vector<int> failed_seeds;

    void OnTestIterationEnd(const ::testing::UnitTest& unit, int) override {
        if (GTEST_FLAG_GET(shuffle) && unit.Failed()) failed_seeds.push_back(unit.random_seed());
    }
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        const std::string folder = unit.original_working_dir();  // empty where the runtime has none
        const std::string where = folder.empty() ? "" : " in " + folder + ",";
        for (int seed : failed_seeds)
            std::printf("shuffled with seed %d:%s repeat with\n  %s\n", seed, where.c_str(),
                        repeat_command(seed, folder).c_str());
        std::fflush(stdout);
    }
};

// Every build of engine_tests has it: this file is one of the test sources, and GoogleTest's main runs
// the listeners appended before it starts.
const bool REPORT_APPENDED = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShuffleSeedReport);
    return true;
}();

}  // namespace

}  // namespace test_support
