// Each search drawn by mazerun on an 80x25 pseudo-terminal with the keys that steer the flood:
// paused after the start, Right draws the cells in the order the search reaches them, each with
// the number it gives, Left takes the last one back, Enter finishes and the route is marked.
// The order and the numbers come from the search itself (searches_test.cpp pins them); here they
// must reach the screen one key at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maze/map_file.h"
#include "maze/search.h"
#include "solver_run.h"

using namespace solverrun;

namespace {

constexpr char RIGHT[] = "\x1b[C";
constexpr char LEFT[] = "\x1b[D";
constexpr char ENTER[] = "\r";
constexpr int DELAY_MS = 2000;  // long enough that no cell comes unasked while keys are sent

// Loops, a dead end and an island, so that the searches go each its own way.
constexpr char SMALL_MAP[] =
    "M   #   \n"
    " ## # # \n"
    "    #  X\n"
    " #      \n";

// A cell the search reaches and the number it shows there.
struct Shown {
    int column;
    int row;
    int32_t number;
};

// The cells the search numbers, in order.
std::vector<Shown> ShownCells(const Maze& maze, const SearchResult& result) {
    std::vector<Shown> cells;
    for (const Reached& reached : result.reached) {
        Place place = PlaceAt(maze, reached.cell);
        cells.push_back({place.column, place.row, reached.number});
    }
    return cells;
}

// A number as the solver writes it: right-aligned in the cell's first two columns while it fits.
std::string NumberText(int number) {
    std::string text = std::to_string(number);
    return text.size() == 1 ? " " + text + " " : text.size() == 2 ? text + " " : text;
}

bool WaitForCellText(PtyRun& run, const Shown& cell, const std::string& text) {
    for (int waited = 0; waited < TIMEOUT_MS; waited += 20) {
        if (CellText(run, cell.column, cell.row) == text) {
            return true;
        }
        Pump(run, 20);
    }
    return CellText(run, cell.column, cell.row) == text;
}

std::string Title(const std::string& right) {
    return " Mazeworth Scanner v2  " + right;
}

class SearchKeys : public SolverRun, public testing::WithParamInterface<Search> {};

TEST_P(SearchKeys, StepForwardAndBackThenFinish) {
    Search search = GetParam();
    std::string name(NameOf(search));
    Maze maze = ReadPcMap(SMALL_MAP);
    SearchResult solved = RunSearch(maze, search);
    std::vector<Shown> cells = ShownCells(maze, solved);
    ASSERT_GE(cells.size(), 4u);
    Write("small.txt", SMALL_MAP);

    PtyHandle run = Start({"-a", name, "-d", std::to_string(DELAY_MS), "small.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForCellText(*run, cells[0], NumberText(cells[0].number))) << ScreenText(*run);
    SendKeys(*run, " ");
    std::string state = "paused  delay " + std::to_string(DELAY_MS) + " ms ";
    std::string left = Title(search == Search::BFS ? "small.txt" : name + ": small.txt");
    ASSERT_TRUE(WaitForRowText(
        *run, 1, left + std::string(80 - left.size() - state.size(), ' ') + state, TIMEOUT_MS))
        << ScreenText(*run);

    // One cell a key, in the search's order, each with the search's number; the next not yet.
    for (size_t i = 1; i < 4; i++) {
        SendKeys(*run, RIGHT);
        ASSERT_TRUE(WaitForCellText(*run, cells[i], NumberText(cells[i].number)))
            << "cell " << i << "\n"
            << ScreenText(*run);
    }
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    EXPECT_EQ(CellText(*run, cells[4].column, cells[4].row), "   ") << ScreenText(*run);

    SendKeys(*run, LEFT);
    EXPECT_TRUE(WaitForCellText(*run, cells[3], "   ")) << ScreenText(*run);
    EXPECT_EQ(CellText(*run, cells[2].column, cells[2].row), NumberText(cells[2].number));

    // Finished at once: the result in the title, and on the maze redrawn only the route.
    SendKeys(*run, ENTER);
    const Verdict& verdict = solved.verdict;
    std::string result = search == Search::BFS
                             ? "shortest path " + std::to_string(verdict.steps) + " steps"
                             : name + ": path " + std::to_string(verdict.steps) + " steps";
    result += ", " + std::to_string(cells.size()) + " cells reached";
    ASSERT_TRUE(WaitForRowText(*run, 1, Title(result) + std::string(80 - Title(result).size(), ' '),
                               TIMEOUT_MS))
        << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    int marked = 0;
    for (const Shown& cell : cells) {
        bool route = std::find(solved.route.begin(), solved.route.end(),
                               Place{cell.column, cell.row}) != solved.route.end();
        EXPECT_EQ(CellText(*run, cell.column, cell.row), route ? " o " : "   ")
            << cell.column << "," << cell.row;
        marked += route;
    }
    EXPECT_EQ(marked, verdict.steps);
    SendKeys(*run, "q");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Searches, SearchKeys,
                         testing::Values(Search::BFS, Search::DFS, Search::ASTAR, Search::GREEDY,
                                         Search::BIDIR, Search::WALL),
                         [](const testing::TestParamInfo<Search>& info) {
                             return std::string(NameOf(info.param));
                         });

// On a terminal too, --compare and --stats print their text and end: no screen, no key wait.
class PrintedText : public SolverRun, public testing::WithParamInterface<const char*> {};

TEST_P(PrintedText, IsPrintedOnATerminalAsInAPipe) {
    Write("small.txt", SMALL_MAP);
    PtyHandle run = Start({GetParam(), "small.txt"});
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    std::string first = GetParam() == std::string("--compare") ? "search  steps  reached  shortest"
                                                               : "free cells 25";
    EXPECT_EQ(RowText(*run, 1), first + std::string(80 - first.size(), ' ')) << ScreenText(*run);
    EXPECT_EQ(Output(*run).find('\x1b'), std::string::npos) << Output(*run);
}

INSTANTIATE_TEST_SUITE_P(Options, PrintedText, testing::Values("--compare", "--stats"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 2);
                         });

}  // namespace
