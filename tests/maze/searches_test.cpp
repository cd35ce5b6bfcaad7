// The six searches a step at a time: the number each shows on small mazes worked out by hand, and
// on a thousand and more generated and random mazes the routes they mark, checked cell by cell.
// Linked without the console: the searches must neither draw nor wait.
#include "maze/searches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "maze/figures.h"
#include "maze/generate.h"
#include "maze/map_file.h"
#include "maze_text.h"

namespace {

// The top-left columns x rows of the grid, a token a cell: the number shown, "#" wall, "X"
// target, "o" route, "." free and not reached.
std::string Picture(const Maze& maze, int columns, int rows) {
    std::string text;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            int32_t cell = maze.grid[column][row];
            text += column > 0 ? " " : "";
            text += cell > 0              ? std::to_string(cell)
                    : cell == CELL_WALL   ? "#"
                    : cell == CELL_TARGET ? "X"
                    : cell == CELL_PATH   ? "o"
                                          : ".";
        }
        text += "\n";
    }
    return text;
}

// Runs the search step by step. Each step must number one cell that was free, with the number it
// reports, the start first.
std::vector<FrontierItem> StepThrough(Maze& maze, SearchRun& run, Search search) {
    std::vector<FrontierItem> numbered;
    StartSearch(run, maze, search);
    for (FrontierItem item; SearchStep(maze, run, item);) {
        if (numbered.empty()) {
            EXPECT_EQ(item.column, maze.startColumn);
            EXPECT_EQ(item.row, maze.startRow);
        }
        EXPECT_GT(item.distance, 0);
        EXPECT_EQ(maze.grid[item.column][item.row], item.distance);
        for (const FrontierItem& before : numbered) {
            EXPECT_FALSE(before.column == item.column && before.row == item.row)
                << "numbered twice: " << item.column << "," << item.row;
        }
        numbered.push_back(item);
        EXPECT_EQ(maze.reached, static_cast<int>(numbered.size()));
    }
    FrontierItem after;
    EXPECT_FALSE(SearchStep(maze, run, after)) << "a search that is over stays over";
    return numbered;
}

struct NumbersCase {
    const char* name;
    Search search;
    const char* map;  // the picture covers as many columns as the first line has
    const char* numbered;
    const char* route;
    int steps;  // of the route; 0 for none
};

void PrintTo(const NumbersCase& c, std::ostream* out) {
    *out << c.name;
}

class Numbers : public testing::TestWithParam<NumbersCase> {};

TEST_P(Numbers, AreThoseTheSearchGivesThenTheRouteIsMarked) {
    const NumbersCase& c = GetParam();
    std::string_view map = c.map;
    int columns = static_cast<int>(map.find('\n'));
    int rows = static_cast<int>(std::count(map.begin(), map.end(), '\n'));
    Maze maze = MazeOfText(map);
    SearchRun run;
    std::vector<FrontierItem> numbered = StepThrough(maze, run, c.search);
    EXPECT_EQ(Picture(maze, columns, rows), c.numbered);
    MarkRoute(maze, run);
    EXPECT_EQ(Picture(maze, columns, rows), c.route);
    EXPECT_EQ(PathSteps(maze), c.steps);
    EXPECT_EQ(VerdictOf(maze).finding, c.steps > 0 ? Finding::PATH : Finding::NO_PATH);
}

// A wall below the start; the target at the bottom right. The shortest routes take 4 steps.
constexpr char CORNER[] =
    " M  \n"
    " #  \n"
    "   X\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Numbers,
    testing::Values(
        // The distance plus one, every cell the start reaches.
        NumbersCase{"BfsFloodsEverything", Search::BFS, CORNER, "2 1 2 3\n3 # 3 4\n4 5 4 X\n",
                    "2 o o 3\n3 # o 4\n4 5 o X\n", 4},
        // Left first, as deep as it goes: the depth plus one, and the way it went is the route.
        NumbersCase{"DfsGoesLeftAndDeep", Search::DFS, CORNER, "2 1 . .\n3 # . .\n4 5 6 X\n",
                    "o o . .\no # . .\no o o X\n", 6},
        // f, the steps so far plus the Manhattan distance to the target: never more than the
        // route's steps, and among equal f the cell nearer the target comes first.
        NumbersCase{"AstarShowsF", Search::ASTAR, CORNER, ". 4 4 4\n. # . 4\n. . . X\n",
                    ". o o o\n. # . o\n. . . X\n", 4},
        // The Manhattan distance to the target, the least taken first.
        NumbersCase{"GreedyShowsTheDistanceToTheTarget", Search::GREEDY, CORNER,
                    ". 4 3 2\n. # . 1\n. . . X\n", ". o o o\n. # . o\n. . . X\n", 4},
        // From the start the distance plus one, from the target the distance; they meet at
        // (2, 1) and (2, 2), whose 3 and 1 add up to the 4 steps.
        NumbersCase{"BidirShowsEachEndsDistance", Search::BIDIR, CORNER,
                    "2 1 2 .\n. # 3 .\n. . 1 X\n", "2 o o .\n. # o .\n. . o X\n", 4},
        // A wall on its left from the start: up is the grid's edge, so it faces right.
        NumbersCase{"WallShowsTheMovesPlusOne", Search::WALL, CORNER, ". 1 2 3\n. # . 4\n. . . X\n",
                    ". o o o\n. # . o\n. . . X\n", 4},
        // Greedy heads for the cells nearest the target, left of the wall, and takes 11 steps
        // where 7 would do.
        NumbersCase{"GreedyTakesTheWayThatLooksNearer", Search::GREEDY,
                    "     M\n      \n   #  \n ###  \n  X  #\n",
                    ". . 4 5 6 7\n. 4 3 4 . .\n4 3 2 # . .\n3 # # # . .\n2 1 X . . #\n",
                    ". . o o o o\n. 4 o 4 . .\no o o # . .\no # # # . .\no o X . . #\n", 11},
        // Up the dead end at move 3 and back down at move 4: the next new cell shows 6, and the
        // dead end is no part of the route.
        NumbersCase{"WallCountsTheStepsBackFromADeadEnd", Search::WALL, "## ##\nM   X\n#####\n",
                    "# # 4 # #\n1 2 3 6 X\n# # # # #\n", "# # 4 # #\no o o o X\n# # # # #\n", 4},
        // The wall on its left is a pillar: it goes round it and is back at the start facing up
        // as it began, so it gives up, though the target is four steps to the right.
        NumbersCase{"WallRoundAnIslandGivesUp", Search::WALL, "   ####\n #M   X\n   ####\n",
                    "4 3 2 # # # #\n5 # 1 . . . X\n6 7 8 # # # #\n",
                    "4 3 2 # # # #\n5 # 1 . . . X\n6 7 8 # # # #\n", 0},
        // Another X blocks as a wall does: the route goes round it, down and along, and the
        // dead end to the left shows a depth the next cell along shows too.
        NumbersCase{"DfsGoesRoundAnotherX", Search::DFS, "M X X\n     \n", "1 2 X . X\n4 3 4 5 6\n",
                    "o o X . X\n4 o o o o\n", 6},
        // f stays 3 along the corridor: each step costs one and comes one nearer.
        NumbersCase{"AstarNoPath", Search::ASTAR, "M #X\n", "3 3 # X\n", "3 3 # X\n", 0},
        // The end from the target is shut in after one cell, so the search stops there, before
        // the end from the start has taken all it can reach.
        NumbersCase{"BidirNoPathStopsWhenOneEndIsShutIn", Search::BIDIR, "M  # X\n",
                    "1 2 . # 1 X\n", "1 2 . # 1 X\n", 0},
        // The start beside the target: a route of one cell, the start.
        NumbersCase{"BidirStartBesideTheTarget", Search::BIDIR, "  MX \n", ". . 1 X .\n",
                    ". . o X .\n", 1},
        NumbersCase{"WallStartShutInBesideTheTarget", Search::WALL, "#X#\n#M#\n###\n",
                    "# X #\n# 1 #\n# # #\n", "# X #\n# o #\n# # #\n", 1}),
    [](const testing::TestParamInfo<NumbersCase>& info) { return info.param.name; });

// Without a start or a target there is nothing to look for, and no search but the flood
// (whose ways search_test.cpp pins) reaches anything.
class WithoutMarkers : public testing::TestWithParam<Search> {};

TEST_P(WithoutMarkers, ReachesNothing) {
    for (const char* map : {"   X\n", "M   \n", "    \n"}) {
        Maze maze = MazeOfText(map);
        SearchRun run;
        EXPECT_TRUE(StepThrough(maze, run, GetParam()).empty()) << map;
        MarkRoute(maze, run);
        EXPECT_EQ(Picture(maze, 4, 1), Picture(MazeOfText(map), 4, 1)) << map;
        EXPECT_TRUE(RouteOf(maze, run).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Searches, WithoutMarkers,
                         testing::Values(Search::DFS, Search::ASTAR, Search::GREEDY, Search::BIDIR,
                                         Search::WALL),
                         [](const testing::TestParamInfo<Search>& info) {
                             return std::string(NameOf(info.param));
                         });

TEST(SearchNames, FindEachByItsNameAndNoOther) {
    for (int search = 0; search < SEARCHES; search++) {
        EXPECT_EQ(FindSearch(SEARCH_NAMES[search]), search);
    }
    for (const char* name : {"", "BFS", "a*", "astar ", "wall-follower"}) {
        EXPECT_EQ(FindSearch(name), -1) << name;
    }
}

// Many mazes: each generator with seeds of its own, perfect and with loops, and random scatters
// of walls whose start and target may lie apart or in open ground.
struct TestMaze {
    std::string name;
    Maze maze;
    bool perfect;
};

Maze FromKinds(const Grid<CellKind>& grid) {
    Maze maze;
    FillWalls(maze);
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            PlaceMapByte(maze, column, row, ByteOfKind(grid[column][row]));
        }
    }
    return maze;
}

std::vector<TestMaze> ManyMazes() {
    std::vector<TestMaze> mazes;
    for (int generator = 0; generator < GENERATORS; generator++) {
        for (int loops : {0, 10, 50}) {
            for (uint64_t seed = 0; seed < 30; seed++) {
                Grid<CellKind> grid;
                GenerateMaze(grid, {generator, seed, loops});
                mazes.push_back({std::string(GENERATOR_NAMES[generator]) + " -s " +
                                     std::to_string(seed) + " -l " + std::to_string(loops),
                                 FromKinds(grid), loops == 0});
            }
        }
    }
    std::mt19937 random(20);  // its numbers are the same everywhere, its distributions are not
    for (int i = 0; i < 300; i++) {
        std::string map;
        for (int row = 0; row < ROWS; row++) {
            for (int column = 0; column < COLUMNS; column++) {
                map += static_cast<int>(random() % 100) < 15 + i % 30 ? '#' : ' ';
            }
            map += '\n';
        }
        for (char marker : {'M', 'X'}) {
            map[random() % ROWS * (COLUMNS + 1) + random() % COLUMNS] = marker;
        }
        mazes.push_back({"scatter " + std::to_string(i), MazeOfText(map), false});
    }
    return mazes;
}

const std::vector<TestMaze>& Mazes() {
    static const std::vector<TestMaze> mazes = ManyMazes();
    return mazes;
}

struct Found {
    std::vector<Spot> route;
    int steps;
};

Found Solve(const Maze& loaded, Search search) {
    Maze maze = loaded;
    SearchRun run;
    StepThrough(maze, run, search);
    MarkRoute(maze, run);
    return {RouteOf(maze, run), VerdictOf(maze).finding == Finding::PATH ? PathSteps(maze) : 0};
}

bool Beside(int column, int row, int otherColumn, int otherRow) {
    return std::abs(column - otherColumn) + std::abs(row - otherRow) == 1;
}

// What the route is, told once for the first cell that breaks it.
std::string RouteFault(const Maze& loaded, const std::vector<Spot>& route) {
    if (route.empty()) {
        return "";
    }
    if (route.front().column != loaded.startColumn || route.front().row != loaded.startRow) {
        return "does not begin at the start";
    }
    Grid<bool> on = {};
    for (size_t i = 0; i < route.size(); i++) {
        Spot spot = route[i];
        std::string at = " at step " + std::to_string(i) + " (" + std::to_string(spot.column) +
                         "," + std::to_string(spot.row) + ")";
        if (spot.column < 0 || spot.column > LAST_COLUMN || spot.row < 0 || spot.row > LAST_ROW) {
            return "leaves the grid" + at;
        }
        if (loaded.grid[spot.column][spot.row] != CELL_FREE) {
            return "goes through a wall or an X" + at;
        }
        if (on[spot.column][spot.row]) {
            return "comes back to a cell" + at;
        }
        on[spot.column][spot.row] = true;
        if (i > 0 && !Beside(route[i - 1].column, route[i - 1].row, spot.column, spot.row)) {
            return "jumps" + at;
        }
    }
    if (!Beside(route.back().column, route.back().row, loaded.targetColumn, loaded.targetRow)) {
        return "does not end beside the target";
    }
    return "";
}

class Routes : public testing::TestWithParam<Search> {};

// Every search against the flood on the same maze: a simple path of free cells from the start to
// the target, as long as the flood's for astar and bidir, no shorter for the others, and found
// wherever the flood finds one, but by the wall follower, which may circle an island.
TEST_P(Routes, AreSimplePathsOfFreeCellsNoShorterThanTheFloods) {
    Search search = GetParam();
    int found = 0;
    for (const TestMaze& test : Mazes()) {
        SCOPED_TRACE(test.name);
        Found shortest = Solve(test.maze, Search::BFS);
        Found route = Solve(test.maze, search);
        ASSERT_EQ(RouteFault(test.maze, route.route), "");
        ASSERT_EQ(route.steps, static_cast<int>(route.route.size()))
            << "the marked cells are the route's";
        if (search == Search::ASTAR || search == Search::BIDIR) {
            ASSERT_EQ(route.steps, shortest.steps);
        } else if (route.steps > 0) {
            ASSERT_GE(route.steps, shortest.steps);
        }
        if (search != Search::WALL || test.perfect) {
            ASSERT_EQ(route.steps > 0, shortest.steps > 0);
        }
        found += route.steps > 0;
    }
    EXPECT_GT(found, static_cast<int>(Mazes().size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Searches, Routes,
                         testing::Values(Search::BFS, Search::DFS, Search::ASTAR, Search::GREEDY,
                                         Search::BIDIR, Search::WALL),
                         [](const testing::TestParamInfo<Search>& info) {
                             return std::string(NameOf(info.param));
                         });

// The flood run through the searches' steps is FloodFill and TracePath, cell for cell.
TEST(Routes, BfsIsTheFloodAndItsTraceBack) {
    for (const TestMaze& test : Mazes()) {
        SCOPED_TRACE(test.name);
        Maze stepped = test.maze;
        SolveMaze(stepped, Search::BFS);
        Maze flooded = test.maze;
        FloodFill(flooded);
        TracePath(flooded);
        ASSERT_EQ(stepped.reached, flooded.reached);
        ASSERT_TRUE(std::equal(&stepped.grid[0][0], &stepped.grid[0][0] + COLUMNS * ROWS,
                               &flooded.grid[0][0]));
    }
}

// Among the scatters the wall follower comes back to where it began and gives up, often enough to
// show that it always stops.
TEST(Routes, TheWallFollowerGivesUpInSomeScatters) {
    int gaveUp = 0;
    for (const TestMaze& test : Mazes()) {
        if (Solve(test.maze, Search::WALL).steps == 0 && Solve(test.maze, Search::BFS).steps > 0) {
            ASSERT_FALSE(test.perfect) << test.name;
            gaveUp++;
        }
    }
    EXPECT_GT(gaveUp, 0);
}

// Shares to the nearest whole percent, a half up.
TEST(Figures, PercentRoundsHalfUp) {
    struct {
        int part, whole, percent;
    } cases[] = {{1, 8, 13},  {1, 3, 33},   {2, 3, 67},  {5, 12, 42}, {1, 200, 1},
                 {1, 201, 0}, {12, 25, 48}, {7, 7, 100}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Percent(c.part, c.whole), c.percent) << c.part << "/" << c.whole;
    }
}

// Two rows of four open cells: 10 edges among 8 cells, so 3 loops; the four middle cells have
// three neighbours each; with the target beside the start, a path of 1 step.
TEST(Figures, AnOpenBlockCountedByHand) {
    MazeFigures figures = CountFigures(MazeOfText("MX  \n    \n"));
    EXPECT_EQ(figures.freeCells, 8);
    EXPECT_EQ(figures.deadEnds, 0);
    EXPECT_EQ(figures.junctions, 4);
    EXPECT_EQ(figures.loops, 3);
    EXPECT_EQ(figures.components, 1);
    EXPECT_TRUE(figures.path);
    EXPECT_EQ(figures.pathSteps, 1);
    EXPECT_EQ(FormatFigures(figures),
              "free cells 8\ndead ends 0 (0%)\njunctions 4\nloops 3\ncomponents 1\n"
              "shortest path 1 step\npath share 25%\n");
}

}  // namespace
