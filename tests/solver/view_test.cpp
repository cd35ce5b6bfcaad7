// The real mazerun on a maze larger than its window: the view that follows the search, the keys
// that move it afterwards, and the overview, read back cell by cell with their colours, on a
// terminal of the window's size and on a larger one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maze/generate.h"
#include "maze/map_file.h"
#include "maze/search.h"
#include "solver_run.h"

using namespace solverrun;

namespace {

constexpr int COLUMNS = 60;
constexpr int ROWS = 40;
constexpr int VIEW_COLUMNS = 26;
constexpr int VIEW_ROWS = 23;

// A perfect maze, so that its one route is the route every search marks.
Maze BigMaze() {
    return GenerateMaze({.generator = 0, .seed = 7, .columns = COLUMNS, .rows = ROWS});
}

// What a cell of the solved maze shows at three columns.
std::string SolvedLook(const Maze& maze, const std::vector<Place>& route, Place place) {
    for (Place step : route) {
        if (step == place) {
            return " o ";
        }
    }
    switch (At(maze, place)) {
        case Cell::WALL:
            return Shades(3);
        case Cell::TARGET:
            return " X ";
        default:
            return "   ";
    }
}

// Rows 2 to 24 as the view with its top left cell at corner shows the solved maze.
std::vector<std::string> ViewRows(const Maze& maze, Place corner) {
    std::vector<Place> route = RunSearch(maze, Search::BFS).route;
    std::vector<std::string> rows;
    for (int row = 0; row < VIEW_ROWS; row++) {
        std::string text = " ";
        for (int column = 0; column < VIEW_COLUMNS; column++) {
            text += SolvedLook(maze, route, {corner.column + column, corner.row + row});
        }
        rows.push_back(text + " ");
    }
    return rows;
}

struct ViewCase {
    const char* name;
    std::string keys;
    Place corner;  // the view's top left cell once the keys are taken
    int cols = 80;
    int rows = 25;
};

void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

class ViewKeys : public SolverRun, public testing::WithParamInterface<ViewCase> {};

// Solved, the view shows the route's end beside the target; the keys move it by a cell, by a
// screen or to the maze's corners, never past its edges.
TEST_P(ViewKeys, MoveTheViewOverTheSolvedMaze) {
    const ViewCase& c = GetParam();
    Maze maze = BigMaze();
    WriteFile(dir / "big.maze", FormatMap(maze));
    PtyHandle run = Start({"-d", "0", "big.maze"}, c.cols, c.rows);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "big.maze")) << ScreenText(*run);
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Scanner v2  60x40  shortest path "))
        << RowText(*run, 1);
    for (char key : c.keys) {
        SendKeys(*run, key == 'H'   ? "\x1b[H"
                       : key == 'E' ? "\x1b[F"
                       : key == 'D' ? "\x1b[B"
                       : key == 'U' ? "\x1b[A"
                       : key == 'R' ? "\x1b[C"
                       : key == 'L' ? "\x1b[D"
                       : key == 'N' ? "\x1b[6~"
                                    : "\x1b[5~");
    }
    // The view is drawn in one write, which may reach the terminal in pieces: each row is waited
    // for.
    std::vector<std::string> rows = ViewRows(maze, c.corner);
    for (int row = 0; row < VIEW_ROWS; row++) {
        EXPECT_TRUE(
            WaitForRowText(*run, row + 2, rows[row] + std::string(c.cols - 80, ' '), TIMEOUT_MS))
            << "row " << row + 2 << "\n"
            << ScreenText(*run);
    }
    SendKeys(*run, "q");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

// Keys: H Home, E End, U D L R the arrows, N PgDn, P PgUp.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewKeys,
    testing::Values(ViewCase{"NoneAtTheTarget", "", {COLUMNS - VIEW_COLUMNS, ROWS - VIEW_ROWS}},
                    ViewCase{"HomeTopLeft", "H", {0, 0}},
                    ViewCase{"HomeOnALargeTerminal", "H", {0, 0}, 132, 43},
                    ViewCase{"ArrowsByACell", "HDDR", {1, 2}},
                    ViewCase{"PgDnByAScreenToTheEdge", "HN", {0, ROWS - VIEW_ROWS}},
                    ViewCase{"PgUpBackByAScreen", "ENP", {COLUMNS - VIEW_COLUMNS, 0}},
                    ViewCase{"NeverPastTheEdges", "HULUL", {0, 0}},
                    ViewCase{"EndBottomRight", "HE", {COLUMNS - VIEW_COLUMNS, ROWS - VIEW_ROWS}}),
    [](const testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// The overview's colour of a solved cell: the start, the target, the route, walls, free cells
// reached by how far (blue, cyan, magenta by thirds of the largest number), black outside.
int OverviewColour(const Maze& maze, const SearchResult& result, Place place) {
    if (!Inside(maze, place)) {
        return 0;
    }
    if (At(maze, place) == Cell::START) {
        return 2;
    }
    if (At(maze, place) == Cell::TARGET) {
        return 4;
    }
    for (Place step : result.route) {
        if (step == place) {
            return 6;
        }
    }
    if (At(maze, place) == Cell::WALL) {
        return 7;
    }
    int32_t farthest = 0;
    int32_t number = 0;
    for (const Reached& reached : result.reached) {
        farthest = std::max(farthest, reached.number);
        if (reached.cell == IndexOf(maze, place)) {
            number = reached.number;
        }
    }
    constexpr int SHADES[] = {1, 3, 5};
    return number == 0 ? 0 : SHADES[std::min<int64_t>(2, int64_t{number} * 3 / (farthest + 1))];
}

// z shows two cells a character: the upper half block in the upper cell's colour over the lower
// cell's; a maze smaller than the overview from its top left. z again is the view as it was.
TEST_F(SolverRun, OverviewShowsTwoCellsACharacterInTheirColours) {
    Maze maze = BigMaze();
    WriteFile(dir / "big.maze", FormatMap(maze));
    PtyHandle run = Start({"-d", "0", "big.maze"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "big.maze")) << ScreenText(*run);
    std::vector<std::string> view = ViewRows(maze, {COLUMNS - VIEW_COLUMNS, ROWS - VIEW_ROWS});
    SendKeys(*run, "z");
    // Drawn top to bottom in one write, which may reach the terminal in pieces: its last row
    // there means the whole overview is.
    ASSERT_TRUE(WaitForRowText(*run, 24, " \u2580\u2580\u2580", TIMEOUT_MS)) << ScreenText(*run);
    SearchResult result = RunSearch(maze, Search::BFS);
    for (int row = 0; row < VIEW_ROWS; row++) {
        for (int column = 0; column < 78; column++) {
            ScreenCell cell = CellAt(*run, column + 2, row + 2);
            ASSERT_EQ(cell.text, "\u2580") << column << "," << row;
            EXPECT_EQ(cell.fg, OverviewColour(maze, result, {column, 2 * row}))
                << "upper of " << column << "," << row;
            EXPECT_EQ(cell.bg, OverviewColour(maze, result, {column, 2 * row + 1}))
                << "lower of " << column << "," << row;
        }
    }
    SendKeys(*run, "z");
    ASSERT_TRUE(WaitForRowText(*run, 2, view[0], TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(WaitForRowText(*run, 24, view[22], TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, " ");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

// The view goes where the search is: with a long pause the first cell, the start placed in the
// bottom right corner, is drawn there at once, numbered 1; Esc finishes the search.
TEST_F(SolverRun, ViewFollowsTheSearchToItsNewestCell) {
    Maze maze = BigMaze();
    WriteFile(dir / "big.maze", FormatMap(maze));
    Place start = {COLUMNS - 1, ROWS - 1};
    ASSERT_NE(At(maze, start), Cell::WALL);
    PtyHandle run = Start({"-d", "5000", "--from", "59,39", "--to", "0,0", "big.maze"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "delay 5000 ms", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Scanner v2  60x40  big.maze "))
        << RowText(*run, 1);
    ASSERT_TRUE(WaitForText(*run, " 1 ", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(CellText(*run, VIEW_COLUMNS - 1, VIEW_ROWS - 1), " 1 ") << ScreenText(*run);
    SendKeys(*run, "\x1b");
    ASSERT_TRUE(WaitForRowText(*run, 1, "shortest path", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, " ");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

}  // namespace
