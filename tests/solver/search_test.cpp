// The flood and the trace-back on small mazes built here, read back from the grid and from the
// console's copy of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console_to_null.h"
#include "glyphs.h"
#include "maze/map_file.h"
#include "maze_text.h"
#include "solver/solver.h"

namespace {

// A map as a file would give it: cells the text does not reach stay walls.
void Build(Solver& solver, std::string_view map) {
    solver.maze = MazeOfText(map);
}

// The top-left columns x rows of the maze, a token a cell: the distance, "#" wall, "X" target,
// "." free and unreached; once solved, "o" on the path, and the looks the screen gives the cells
// where they are not free.
std::string Picture(const Solver& solver, int columns, int rows) {
    std::vector<std::string> tokens(solver.maze.cells.size(), ".");
    for (const Reached& reached : solver.result.reached) {
        tokens[reached.cell] = std::to_string(reached.number);
    }
    std::vector<CellLook> looks = SolverLooks(solver);
    for (size_t index = 0; index < looks.size(); index++) {
        tokens[index] = looks[index] == CellLook::WALL     ? "#"
                        : looks[index] == CellLook::TARGET ? "X"
                        : looks[index] == CellLook::PATH   ? "o"
                                                           : tokens[index];
    }
    std::string text;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            text += (column > 0 ? " " : "") + tokens[IndexOf(solver.maze, {column, row})];
        }
        text += "\n";
    }
    return text;
}

struct SearchCase {
    const char* name;
    const char* map;  // the picture covers as many columns as the first line has
    const char* flooded;
    const char* traced;
    const char* result;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

class Flood : public testing::TestWithParam<SearchCase> {};

TEST_P(Flood, NumbersTheRegionThenMarksOneShortestPath) {
    const SearchCase& c = GetParam();
    std::string_view map = c.map;
    int columns = static_cast<int>(map.find('\n'));
    int rows = static_cast<int>(std::count(map.begin(), map.end(), '\n'));
    Solver solver;
    Build(solver, map);
    solver.result = RunSearch(solver.maze, Search::BFS);
    EXPECT_EQ(Picture(solver, columns, rows), c.flooded);
    solver.solved = true;
    EXPECT_EQ(Picture(solver, columns, rows), c.traced);
    EXPECT_EQ(ResultText(solver), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Flood,
    testing::Values(
        SearchCase{"Corridor", "M   X\n", "1 2 3 4 X\n", "o o o o X\n",
                   "shortest path 4 steps, 4 cells reached"},
        SearchCase{"OpenFieldDistancesFromTheStart", "   \n M \n  X\n", "3 2 3\n2 1 2\n3 2 X\n",
                   "3 2 3\n2 o 2\n3 o X\n",  // left of the target rather than up
                   "shortest path 2 steps, 8 cells reached"},
        SearchCase{"EqualPathsLeftBeforeRight", " M \n # \n X \n", "2 1 2\n3 # 3\n4 X 4\n",
                   "o o 2\no # 3\no X 4\n", "shortest path 4 steps, 7 cells reached"},
        SearchCase{"EqualPathsLeftBeforeUp", "M  \n   \n  X\n", "1 2 3\n2 3 4\n3 4 X\n",
                   "o 2 3\no 3 4\no o X\n", "shortest path 4 steps, 8 cells reached"},
        SearchCase{"EqualPathsRightBeforeDown_TargetOnTheBorder", "   \nX  \n  M\n",
                   "5 4 3\nX 3 2\n3 2 1\n", "5 4 3\nX o o\n3 2 o\n",
                   "shortest path 3 steps, 8 cells reached"},
        SearchCase{"EqualPathsUpBeforeDown", "   \nM#X\n   \n", "2 3 4\n1 # X\n2 3 4\n",
                   "o o o\no # X\n2 3 4\n", "shortest path 4 steps, 7 cells reached"},
        SearchCase{"NoPath", "M #X\n", "1 2 # X\n", "1 2 # X\n", "no path, 2 cells reached"},
        SearchCase{"BoxedInStartBesideTheTarget", "#X#\n#M#\n###\n", "# X #\n# 1 #\n# # #\n",
                   "# X #\n# o #\n# # #\n", "shortest path 1 step, 1 cell reached"},
        SearchCase{"BoxedInStartAwayFromTheTarget", "#X  \n  # \n #M#\n  # \n",
                   "# X . .\n. . # .\n. # 1 #\n. . # .\n", "# X . .\n. . # .\n. # 1 #\n. . # .\n",
                   "no path, 1 cell reached"},
        // The first M is a free cell, the X at (6, 1) is the target and every X blocks.
        SearchCase{"LastStartAndLastTargetCount", "MX M  X \nX     X \n",
                   ". X 2 1 2 3 X .\nX 4 3 2 3 4 X .\n", ". X 2 o 2 3 X .\nX 4 3 o o o X .\n",
                   "shortest path 4 steps, last of 2 starts, last of 4 targets, 9 cells reached"},
        // Without an M the flood starts at (0, 0), here a wall.
        SearchCase{"StartOnAWallNumbersNothing", "#  X\n", "# . . X\n", "# . . X\n",
                   "no start (M) in the map, 0 cells reached"},
        // The walk back from (0, 0) marks a path, but with no X to reach it is no result.
        SearchCase{"NoTargetMarkerTracesFromTheTopLeftCell", "M  \n", "1 2 3\n", "X o 3\n",
                   "no target (X) in the map, 3 cells reached"}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// Full rows joined at alternate ends, so the distances climb past 100 by row 6; the target
// ends the walk, at the left end of the last row.
std::string Serpentine() {
    std::string map;
    for (int row = 0; row < MAP_ROWS; row++) {
        std::string line(MAP_COLUMNS, ' ');
        if (row % 2 == 1) {
            line.assign(MAP_COLUMNS, '#');
            line[row % 4 == 1 ? (MAP_COLUMNS - 1) : 0] = ' ';
        }
        map += line + "\n";
    }
    map[0] = 'M';
    map[(MAP_ROWS - 1) * (MAP_COLUMNS + 1)] = 'X';
    return map;
}

using FloodOnScreen = ConsoleToNull;

TEST_F(FloodOnScreen, WritesEachDistanceRightAlignedAtItsCell) {
    Solver solver;
    solver.delay = 0;
    Build(solver, Serpentine());
    // The screen shows the numbers the flood gives, each at its cell.
    DrawSolverScreen(solver);
    AnimateSearch(solver);
    std::vector<int32_t> numbers(solver.maze.cells.size(), 0);
    for (const Reached& reached : RunSearch(solver.maze, Search::BFS).reached) {
        numbers[reached.cell] = reached.number;
    }

    EXPECT_EQ(CellText(6, 0), " 7 ");
    EXPECT_EQ(CellText(25, 0), "26 ");
    EXPECT_EQ(CellText(8, 6), "99 ");  // the third column as the first drawing left it
    EXPECT_EQ(CellText(7, 6), "100");
    EXPECT_EQ(CellText(0, 20), "271");
    EXPECT_EQ(CellText(1, 22), "322");
    for (int row = 0; row < MAP_ROWS; row++) {
        for (int column = 0; column < MAP_COLUMNS; column++) {
            Cell cell = At(solver.maze, {column, row});
            int32_t number = numbers[IndexOf(solver.maze, {column, row})];
            std::string seen = CellText(column, row);
            if (cell == Cell::WALL) {
                EXPECT_EQ(seen, Shades(3)) << column << "," << row;
            } else if (cell == Cell::TARGET) {
                EXPECT_EQ(seen, " X ") << column << "," << row;
            } else {
                ASSERT_GT(number, 0) << column << "," << row;
                std::string shown = (number < 10 ? " " : "") + std::to_string(number);
                shown.resize(3, ' ');
                EXPECT_EQ(seen, shown) << column << "," << row;
                EXPECT_EQ(CellAt(ScreenColumn(column) + 1, ScreenRow(row)).attribute,
                          DEFAULT_ATTRIBUTE);
            }
        }
    }
}

}  // namespace
