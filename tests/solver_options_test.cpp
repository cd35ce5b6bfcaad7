/*
 * Checks how ReadOptions turns an argument list into a map name, a delay and a line of ignored
 * arguments, and how ParseDelay reads a delay's text. Each option case puts a program name in
 * front, hands the array and its count to ReadOptions, then compares the three Solver fields.
 * Arguments are read two at a time from the first, so a pair whose option is not exactly -m or -d
 * lands in ignored, joined by spaces. A last argument left without a partner lands there too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

struct OptionCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program name
    std::string mapName;
    int delay;
    // Expected as the skipped arguments joined by single spaces, with control bytes shown as '?';
    // empty when every argument was used.
    std::string ignored;
};

class OptionPairs : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionPairs, SetMapNameAndDelayAndNoteTheRest) {
    const OptionCase& c = GetParam();
    std::vector<const char*> argv = {"mazerun"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Solver solver;
    // The count comes from the vector itself, so it always matches the entries passed, program
    // name included.
    ReadOptions(solver, static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(solver.mapName, c.mapName);
    EXPECT_EQ(solver.delay, c.delay);
    EXPECT_EQ(solver.ignored, c.ignored);
}

// Pairs are split from the first argument on: {"-q", "-m", "-m", "c"} reads as (-q, -m), which is
// ignored, then (-m, c), which sets the map to c while the delay stays 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionPairs,
    testing::Values(
        OptionCase{"None", {}, DEFAULT_MAP_NAME, DEFAULT_DELAY_MS, ""},
        OptionCase{"MapThenDelay", {"-m", "a.txt", "-d", "0"}, "a.txt", 0, ""},
        OptionCase{"DelayThenMap", {"-d", "0", "-m", "a.txt"}, "a.txt", 0, ""},
        OptionCase{"PairsStartAtTheFirstArgument",
                   {"x", "-m", "a.txt"},
                   DEFAULT_MAP_NAME,
                   50,
                   "x -m a.txt"},
        OptionCase{"OptionMustMatchExactly", {"-mx", "a.txt"}, DEFAULT_MAP_NAME, 50, "-mx a.txt"},
        OptionCase{"LastOptionWithoutValue", {"-d", "7", "-m"}, DEFAULT_MAP_NAME, 7, "-m"},
        OptionCase{"LaterPairsWin", {"-m", "a", "-m", "b", "-d", "1", "-d", "2"}, "b", 2, ""},
        OptionCase{"UnknownPairIgnored", {"-q", "-m", "-m", "c"}, "c", 50, "-q -m"},
        OptionCase{"TypoOfAnOption", {"-M", "map"}, DEFAULT_MAP_NAME, 50, "-M map"},
        OptionCase{"LoneNameIsTheMap", {"maps/spiral.txt"}, "maps/spiral.txt", 50, ""},
        OptionCase{"LoneOptionIsCutShort", {"-m"}, DEFAULT_MAP_NAME, 50, "-m"},
        OptionCase{"LoneUnknownOption", {"-x"}, DEFAULT_MAP_NAME, 50, "-x"},
        OptionCase{"TwoNamesAreAPair", {"a.txt", "b.txt"}, DEFAULT_MAP_NAME, 50, "a.txt b.txt"},
        OptionCase{"WordLeftOver", {"-d", "0", "a.txt"}, DEFAULT_MAP_NAME, 0, "a.txt"},
        OptionCase{"ControlCharactersShownAsQuestionMarks",
                   {"-\x1b[2J",
                    "\x9b"
                    "1m"},
                   DEFAULT_MAP_NAME,
                   50,
                   "-?[2J ?1m"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

struct DelayCase {
    const char* text;
    int delay;
};

class DelayValues : public testing::TestWithParam<DelayCase> {};

// Only a leading decimal number counts, after spaces and a sign. So "1e3" gives 1, text without
// digits gives 0, and values past int's range clamp to its largest or smallest value.
TEST_P(DelayValues, ReadAsADecimalPrefix) {
    EXPECT_EQ(ParseDelay(GetParam().text), GetParam().delay) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayValues,
                         testing::Values(DelayCase{"120", 120}, DelayCase{"  +15ms", 15},
                                         DelayCase{"-3", -3}, DelayCase{"abc", 0}, DelayCase{"", 0},
                                         DelayCase{"1e3", 1}, DelayCase{"7abc", 7},
                                         DelayCase{"99999999999999", 2147483647},
                                         DelayCase{"-99999999999999", -2147483647 - 1}));

}  // namespace
