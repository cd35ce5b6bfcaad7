/*
 * Tests how the solver reads its command line. Each case's arguments get a program name in front
 * and go to ReadOptions with a fresh Solver, and the test compares the returned CommandLine and
 * the Solver fields it set against the case. Three parameterised suites run here: map, delay and
 * search choices with their mistakes; the sharing options, placed anywhere on the line; and
 * ParseDelay's reading of text into an int. Every case carries its own name, which the lambda at
 * the end of each case list turns into the test name, and PrintTo shows only that name when a case
 * fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

// One command line and what ReadOptions should make of it. mapName, delay, search and mapNames are
// read only when asked is RUN, so the refusing cases fill them with "" and 0.
struct OptionCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program name
    std::string mapName;
    int delay;
    // The outcome expected from ReadOptions (run, help, version or mistake), compared against
    // line.asked on every case.
    Asked asked;
    std::string mistake;
    // Cases that list fewer fields expect BFS. A case that sets a later field must spell out the
    // search too, as CompareOneMap does.
    Search search = Search::BFS;
    // Passed as ReadOptions' fourth argument. With false, a plain run takes several maps
    // (SeveralMapsInText), while --compare and --svg still refuse a second one.
    bool terminal = true;  // standard output is a terminal
    // Left empty, the list is not compared at all, rather than expected to be empty.
    std::vector<std::string> mapNames = {};
};

// Found by argument-dependent lookup, so googletest prints a failing case by its name alone
// instead of its fields.
void PrintTo(const OptionCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state of its own; it only ties the suite to OptionCase.
class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, SetMapNameAndDelayOrTellTheMistake) {
    const OptionCase& c = GetParam();
    std::vector<const char*> argv = {"mazerun"};
    // The program name sits at index 0, as main would receive it, so MapThenDelay gives
    // ReadOptions an argc of 5.
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Solver solver;
    // The pointers come from argv, a vector that lives until the end of the test, so they stay
    // valid for the whole call.
    CommandLine line = ReadOptions(solver, static_cast<int>(argv.size()), argv.data(), c.terminal);
    EXPECT_EQ(line.asked, c.asked);
    EXPECT_EQ(line.mistake, c.mistake);
    // On HELP, VERSION or MISTAKE the Solver is not inspected, and the placeholder "" and 0 in
    // those cases are never read.
    if (c.asked == Asked::RUN) {
        EXPECT_EQ(solver.mapName, c.mapName);
        // Expected true exactly when the case names a map other than DEFAULT_MAP_NAME. The None
        // case expects false; LoneNameIsTheMap expects true.
        EXPECT_EQ(solver.mapGiven, c.mapName != DEFAULT_MAP_NAME);
        EXPECT_EQ(solver.delay, c.delay);
        EXPECT_EQ(solver.search, c.search);
        if (!c.mapNames.empty()) {
            EXPECT_EQ(solver.mapNames, c.mapNames);
        }
    }
}

// Short spellings for the case list below.
constexpr Asked RUN = Asked::RUN;
constexpr Asked MISTAKE = Asked::MISTAKE;

// The last -d or -a given wins. An argument right after -m, or after --, is the map even when it
// starts with '-'. The ESC byte in "-\x1b[2J" appears as '?' in the mistake, and only that first
// unknown option is named. --help and --version win over options before them, even over an unknown
// -q. Since each test is named after its case, the names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    testing::Values(
        OptionCase{"None", {}, DEFAULT_MAP_NAME, DEFAULT_DELAY_MS, RUN, ""},
        OptionCase{"MapThenDelay", {"-m", "a.txt", "-d", "0"}, "a.txt", 0, RUN, ""},
        OptionCase{"DelayThenMap", {"-d", "0", "-m", "a.txt"}, "a.txt", 0, RUN, ""},
        OptionCase{"LoneNameIsTheMap", {"maps/spiral.txt"}, "maps/spiral.txt", 50, RUN, ""},
        OptionCase{"NameThenDelay", {"small.txt", "-d", "0"}, "small.txt", 0, RUN, ""},
        OptionCase{"DelayThenName", {"-d", "300", "small.txt"}, "small.txt", 300, RUN, ""},
        OptionCase{"LaterDelayWins", {"-d", "1", "-d", "2"}, DEFAULT_MAP_NAME, 2, RUN, ""},
        OptionCase{"MapNamedLikeAnOptionAfterM", {"-m", "-d"}, "-d", 50, RUN, ""},
        OptionCase{
            "MapNamedLikeAnOptionAfterDoubleDash", {"-d", "7", "--", "-x"}, "-x", 7, RUN, ""},
        OptionCase{"SecondMapByName",
                   {"-d", "5", "small.txt", "-m", "open.txt"},
                   "",
                   0,
                   MISTAKE,
                   "more than one map file: open.txt"},
        OptionCase{
            "SecondMapByM", {"-m", "a", "-m", "b"}, "", 0, MISTAKE, "more than one map file: b"},
        OptionCase{"TwoNames", {"a.txt", "b.txt"}, "", 0, MISTAKE, "more than one map file: b.txt"},
        OptionCase{"TypoOfAnOption", {"-M", "map"}, "", 0, MISTAKE, "unknown option -M"},
        OptionCase{
            "OptionMustMatchExactly", {"-mx", "a.txt"}, "", 0, MISTAKE, "unknown option -mx"},
        OptionCase{"DelayWithoutValue",
                   {"-m", "a.txt", "-d"},
                   "",
                   0,
                   MISTAKE,
                   "option -d needs a value (MILLISECONDS)"},
        OptionCase{"MapWithoutValue", {"-m"}, "", 0, MISTAKE, "option -m needs a value (MAPFILE)"},
        OptionCase{"ControlCharactersShownAsQuestionMarks",
                   {"-\x1b[2J",
                    "\x9b"
                    "1m"},
                   "",
                   0,
                   MISTAKE,
                   "unknown option -?[2J"},
        // Which search, or all of them side by side, or the figures.
        OptionCase{"SearchByLetter", {"-a", "astar", "a.txt"}, "a.txt", 50, RUN, "", Search::ASTAR},
        OptionCase{
            "SearchByName", {"--algorithm", "wall"}, DEFAULT_MAP_NAME, 50, RUN, "", Search::WALL},
        OptionCase{
            "SearchAfterEquals", {"x", "--algorithm=bidir"}, "x", 50, RUN, "", Search::BIDIR},
        OptionCase{"LaterSearchWins",
                   {"-a", "dfs", "-a", "greedy"},
                   DEFAULT_MAP_NAME,
                   50,
                   RUN,
                   "",
                   Search::GREEDY},
        OptionCase{
            "UnknownSearch",
            {"-a", "dijkstra"},
            "",
            0,
            MISTAKE,
            "unknown search dijkstra; the searches are bfs, dfs, astar, greedy, bidir, wall"},
        OptionCase{"SearchNamesAreLowerCase",
                   {"--algorithm=BFS"},
                   "",
                   0,
                   MISTAKE,
                   "unknown search BFS; the searches are bfs, dfs, astar, greedy, bidir, wall"},
        OptionCase{
            "SearchWithoutValue", {"x", "-a"}, "", 0, MISTAKE, "option -a needs a value (NAME)"},
        OptionCase{"CompareTakesNoValue",
                   {"--compare=x"},
                   "",
                   0,
                   MISTAKE,
                   "option --compare takes no value"},
        OptionCase{"CompareAndStats",
                   {"--stats", "--compare", "x"},
                   "",
                   0,
                   MISTAKE,
                   "--compare and --stats cannot be used together"},
        OptionCase{"SearchAndCompare",
                   {"--compare", "-a", "dfs"},
                   "",
                   0,
                   MISTAKE,
                   "-a and --compare cannot be used together"},
        OptionCase{"SearchAndStats",
                   {"--stats", "-a", "dfs"},
                   "",
                   0,
                   MISTAKE,
                   "-a and --stats cannot be used together"},
        OptionCase{"CompareOneMap",
                   {"--compare", "a", "b"},
                   "",
                   0,
                   MISTAKE,
                   "more than one map file: b",
                   Search::BFS,
                   false},
        OptionCase{"SeveralMapsInText",
                   {"a", "-a", "dfs", "-m", "b", "c"},
                   "a",
                   50,
                   RUN,
                   "",
                   Search::DFS,
                   false,
                   {"a", "b", "c"}},
        OptionCase{"SeveralMapsForStats",
                   {"--stats", "a", "b"},
                   "a",
                   50,
                   RUN,
                   "",
                   Search::BFS,
                   true,
                   {"a", "b"}},
        OptionCase{"NoPathWithoutSvg",
                   {"--no-path", "a.txt"},
                   "",
                   0,
                   MISTAKE,
                   "--no-path goes with --svg only"},
        OptionCase{"SvgWithDirections",
                   {"--directions", "a.txt", "--svg"},
                   "",
                   0,
                   MISTAKE,
                   "--svg and --directions cannot be used together"},
        OptionCase{"CastWithSvg",
                   {"--cast", "run.cast", "--svg"},
                   "",
                   0,
                   MISTAKE,
                   "--svg and --cast cannot be used together"},
        OptionCase{"CastWithDirections",
                   {"--directions", "--cast", "run.cast"},
                   "",
                   0,
                   MISTAKE,
                   "--directions and --cast cannot be used together"},
        OptionCase{"CastWithoutFile",
                   {"a.txt", "--cast"},
                   "",
                   0,
                   MISTAKE,
                   "option --cast needs a value (FILE)"},
        OptionCase{"CastToNoName", {"--cast", ""}, "", 0, MISTAKE, "--cast needs a file name"},
        OptionCase{"SecondCast",
                   {"--cast", "a.cast", "--cast=b.cast"},
                   "",
                   0,
                   MISTAKE,
                   "more than one recording file: b.cast"},
        OptionCase{"SvgTakesNoValue", {"--svg=yes"}, "", 0, MISTAKE, "option --svg takes no value"},
        // The ways of running that print, and the recording, side by side.
        OptionCase{"StatsWithSvg",
                   {"--svg", "--stats"},
                   "",
                   0,
                   MISTAKE,
                   "--stats and --svg cannot be used together"},
        OptionCase{"CompareWithCast",
                   {"--cast", "run.cast", "--compare"},
                   "",
                   0,
                   MISTAKE,
                   "--compare and --cast cannot be used together"},
        OptionCase{"SearchWithSvg", {"--svg", "-a", "dfs", "x"}, "x", 50, RUN, "", Search::DFS},
        OptionCase{"SvgOneMap",
                   {"--svg", "a", "b"},
                   "",
                   0,
                   MISTAKE,
                   "more than one map file: b",
                   Search::BFS,
                   false},
        OptionCase{"SeveralMapsForDirections",
                   {"--directions", "a", "b"},
                   "a",
                   50,
                   RUN,
                   "",
                   Search::BFS,
                   true,
                   {"a", "b"}},
        OptionCase{"HelpAmongOthers", {"-d", "0", "x", "--help"}, "", 0, Asked::HELP, ""},
        OptionCase{"VersionAfterAMistake", {"-q", "--version"}, "", 0, Asked::VERSION, ""}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

// The ways to share the solved maze, in any order among the other options.
struct ShareCase {
    const char* name;
    std::vector<const char*> arguments;
    // Expected values of the Solver fields of the same name.
    bool svg;
    bool noPath;
    bool directions;
    std::string castName;  // empty: no recording
    // In CastNamedLikeAnOption, "--svg" is taken as the recording file, so the map stays
    // DEFAULT_MAP_NAME and svg stays false.
    std::string mapName;
};

// Plays the same part for ShareCase as the OptionCase overload above.
void PrintTo(const ShareCase& c, std::ostream* out) {
    *out << c.name;
}

class ShareOptions : public testing::TestWithParam<ShareCase> {};

TEST_P(ShareOptions, AreTakenWhereverTheyStand) {
    const ShareCase& c = GetParam();
    std::vector<const char*> argv = {"mazerun"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Solver solver;
    // No terminal argument is passed here, so these cases run with whatever ReadOptions assumes
    // when the caller does not say.
    CommandLine line = ReadOptions(solver, static_cast<int>(argv.size()), argv.data());
    // A refused case streams the mistake text, so the failure shows why the line was refused.
    EXPECT_EQ(line.asked, Asked::RUN) << line.mistake;
    EXPECT_EQ(solver.svg, c.svg);
    EXPECT_EQ(solver.noPath, c.noPath);
    EXPECT_EQ(solver.directions, c.directions);
    // An empty castName stands for no recording, so the cast flag is expected set exactly when a
    // name is given.
    EXPECT_EQ(solver.cast, !c.castName.empty());
    EXPECT_EQ(solver.castName, c.castName);
    EXPECT_EQ(solver.mapName, c.mapName);
}

// SvgWithoutPathAnyOrder puts --no-path before --svg and still runs. The rule that --no-path goes
// with --svg is therefore not settled at the moment --no-path is read. CastWithEquals covers the
// --cast=FILE spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShareOptions,
    testing::Values(
        ShareCase{"Svg", {"--svg", "a.txt"}, true, false, false, "", "a.txt"},
        ShareCase{"SvgWithoutPathAnyOrder",
                  {"--no-path", "a.txt", "-d", "5", "--svg"},
                  true,
                  true,
                  false,
                  "",
                  "a.txt"},
        ShareCase{"Directions", {"-m", "a.txt", "--directions"}, false, false, true, "", "a.txt"},
        ShareCase{
            "Cast", {"--cast", "run.cast", "a.txt"}, false, false, false, "run.cast", "a.txt"},
        ShareCase{"CastWithEquals",
                  {"a.txt", "--cast=run.cast"},
                  false,
                  false,
                  false,
                  "run.cast",
                  "a.txt"},
        ShareCase{"CastNamedLikeAnOption",
                  {"--cast", "--svg"},
                  false,
                  false,
                  false,
                  "--svg",
                  DEFAULT_MAP_NAME}),
    [](const testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

// A delay text and the int ParseDelay is expected to return for it.
struct DelayCase {
    const char* text;
    int delay;
};

class DelayValues : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayValues, ReadAsADecimalPrefix) {
    // The text is streamed on failure because the case has no name of its own for the test name.
    EXPECT_EQ(ParseDelay(GetParam().text), GetParam().delay) << GetParam().text;
}

// "  +15ms" skips the leading blanks and the plus sign and stops at 'm', giving 15. "1e3" stops at
// 'e', giving 1, and "abc" and "" give 0. Values beyond int clamp to 2147483647 and to
// -2147483648, which is written as -2147483647 - 1 because 2147483648 does not fit in an int
// literal.
INSTANTIATE_TEST_SUITE_P(Cases, DelayValues,
                         testing::Values(DelayCase{"120", 120}, DelayCase{"  +15ms", 15},
                                         DelayCase{"-3", -3}, DelayCase{"abc", 0}, DelayCase{"", 0},
                                         DelayCase{"1e3", 1}, DelayCase{"7abc", 7},
                                         DelayCase{"99999999999999", 2147483647},
                                         DelayCase{"-99999999999999", -2147483647 - 1}));

}  // namespace
