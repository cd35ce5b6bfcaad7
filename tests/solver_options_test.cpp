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
};

class OptionPairs : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionPairs, SetMapNameAndDelay) {
    const OptionCase& c = GetParam();
    std::vector<const char*> argv = {"mazerun"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Solver solver;
    ReadOptions(solver, static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(solver.mapName, c.mapName);
    EXPECT_EQ(solver.delay, c.delay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionPairs,
    testing::Values(
        OptionCase{"None", {}, DEFAULT_MAP_NAME, DEFAULT_DELAY_MS},
        OptionCase{"MapThenDelay", {"-m", "a.txt", "-d", "0"}, "a.txt", 0},
        OptionCase{"DelayThenMap", {"-d", "0", "-m", "a.txt"}, "a.txt", 0},
        OptionCase{"PairsStartAtTheFirstArgument", {"x", "-m", "a.txt"}, DEFAULT_MAP_NAME, 50},
        OptionCase{"OptionMustMatchExactly", {"-mx", "a.txt"}, DEFAULT_MAP_NAME, 50},
        OptionCase{"LastOptionWithoutValue", {"-d", "7", "-m"}, DEFAULT_MAP_NAME, 7},
        OptionCase{"LaterPairsWin", {"-m", "a", "-m", "b", "-d", "1", "-d", "2"}, "b", 2},
        OptionCase{"UnknownPairIgnored", {"-q", "-m", "-m", "c"}, "c", 50}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

struct DelayCase {
    const char* text;
    int delay;
};

class DelayValues : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayValues, ReadAsADecimalPrefix) {
    EXPECT_EQ(ParseDelay(GetParam().text), GetParam().delay) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayValues,
                         testing::Values(DelayCase{"120", 120}, DelayCase{"  +15ms", 15},
                                         DelayCase{"-3", -3}, DelayCase{"abc", 0}, DelayCase{"", 0},
                                         DelayCase{"99999999999999", 2147483647},
                                         DelayCase{"-99999999999999", -2147483647 - 1}));

}  // namespace
