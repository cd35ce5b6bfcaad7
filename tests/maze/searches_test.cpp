// The six searches a step at a time: the number each shows on small mazes worked out by hand, and
// on a thousand and more generated and random mazes the routes they mark, checked cell by cell.
// Linked without the console: the searches must neither draw nor wait.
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
#include "maze/search.h"
#include "maze_text.h"

namespace {

// The top-left columns x rows of the maze, a token a cell: the number shown, "#" wall, "X"
// target, "." free and not reached; with the route drawn, "o" on it (and "X" where the flood
// walked back from).
std::string Picture(const Maze& maze, const SearchResult& result, int columns, int rows,
                    bool withRoute) {
    std::vector<std::string> tokens(maze.cells.size());
    for (size_t index = 0; index < tokens.size(); index++) {
        Cell cell = maze.cells[index];
        tokens[index] = cell == Cell::WALL ? "#" : cell == Cell::TARGET ? "X" : ".";
    }
    for (const Reached& reached : result.reached) {
        tokens[reached.cell] = std::to_string(reached.number);
    }
    if (withRoute) {
        for (Place place : result.route) {
            tokens[IndexOf(maze, place)] = "o";
        }
        if (result.marksTarget) {
            tokens[IndexOf(maze, maze.target)] = "X";
        }
    }
    std::string text;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            text += (column > 0 ? " " : "") + tokens[IndexOf(maze, {column, row})];
        }
        text += "\n";
    }
    return text;
}

// Runs the search step by step, as the animation does. Each step must reach one cell not reached
// before, with a number above 0, the start first; what it found is then as RunSearch finds it.
SearchResult StepThrough(const Maze& maze, Search search) {
    SearchRun run;
    StartSearch(run, maze, search);
    SearchResult result;
    std::vector<bool> reached(maze.cells.size(), false);
    for (Reached step; SearchStep(run, maze, step);) {
        if (result.reached.empty()) {
            EXPECT_EQ(PlaceAt(maze, step.cell), maze.start);
        }
        EXPECT_GT(step.number, 0);
        EXPECT_FALSE(reached[step.cell]) << "reached twice: " << step.cell;
        reached[step.cell] = true;
        result.reached.push_back(step);
    }
    Reached after;
    EXPECT_FALSE(SearchStep(run, maze, after)) << "a search that is over stays over";
    FinishSearch(run, maze, result);
    SearchResult whole = RunSearch(maze, search);
    EXPECT_EQ(whole.route, result.route);
    EXPECT_EQ(whole.reached.size(), result.reached.size());
    return result;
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

TEST_P(Numbers, AreThoseTheSearchGivesThenItsRoute) {
    const NumbersCase& c = GetParam();
    std::string_view map = c.map;
    int columns = static_cast<int>(map.find('\n'));
    int rows = static_cast<int>(std::count(map.begin(), map.end(), '\n'));
    Maze maze = MazeOfText(map);
    SearchResult result = StepThrough(maze, c.search);
    EXPECT_EQ(Picture(maze, result, columns, rows, false), c.numbered);
    EXPECT_EQ(Picture(maze, result, columns, rows, true), c.route);
    EXPECT_EQ(result.verdict.steps, c.steps);
    EXPECT_EQ(result.verdict.finding, c.steps > 0 ? Finding::PATH : Finding::NO_PATH);
    EXPECT_EQ(result.verdict.reached, static_cast<int>(result.reached.size()));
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
                    "# X #\n# 1 #\n# # #\n", "# X #\n# o #\n# # #\n", 1},
        // Both ways round the block take 10 steps; a cell found again at the same cost keeps the
        // way it was first found by, so the route leaves M to the left, the way found first.
        NumbersCase{"AstarKeepsTheFirstOfEquallyShortWays", Search::ASTAR,
                    "   X\n  ##\n # M\n    \n", ". 10 10 X\n10 10 # #\n10 # 4 2\n10 8 6 4\n",
                    ". o o X\no o # #\no # o o\no o o 4\n", 10}),
    [](const testing::TestParamInfo<NumbersCase>& info) { return info.param.name; });

// Without a start or a target there is nothing to look for, and no search but the flood
// (whose ways search_test.cpp pins) reaches anything.
class WithoutMarkers : public testing::TestWithParam<Search> {};

TEST_P(WithoutMarkers, ReachesNothing) {
    for (const char* map : {"   X\n", "M   \n", "    \n"}) {
        Maze maze = MazeOfText(map);
        SearchResult result = StepThrough(maze, GetParam());
        EXPECT_TRUE(result.reached.empty()) << map;
        EXPECT_TRUE(result.route.empty()) << map;
        EXPECT_FALSE(result.marksTarget) << map;
        EXPECT_NE(result.verdict.finding, Finding::PATH) << map;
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

std::vector<TestMaze> ManyMazes() {
    std::vector<TestMaze> mazes;
    for (int generator = 0; generator < GENERATORS; generator++) {
        for (int loops : {0, 10, 50}) {
            for (uint64_t seed = 0; seed < 30; seed++) {
                mazes.push_back({std::string(GENERATOR_NAMES[generator]) + " -s " +
                                     std::to_string(seed) + " -l " + std::to_string(loops),
                                 GenerateMaze({generator, seed, loops}), loops == 0});
            }
        }
    }
    std::mt19937 random(20);  // its numbers are the same everywhere, its distributions are not
    for (int i = 0; i < 300; i++) {
        std::string map;
        for (int row = 0; row < MAP_ROWS; row++) {
            for (int column = 0; column < MAP_COLUMNS; column++) {
                map += static_cast<int>(random() % 100) < 15 + i % 30 ? '#' : ' ';
            }
            map += '\n';
        }
        for (char marker : {'M', 'X'}) {
            map[random() % MAP_ROWS * (MAP_COLUMNS + 1) + random() % MAP_COLUMNS] = marker;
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
    std::vector<Place> route;
    int steps;
};

Found Solve(const Maze& maze, Search search) {
    SearchResult result = StepThrough(maze, search);
    return {result.route, result.verdict.finding == Finding::PATH ? result.verdict.steps : 0};
}

bool Beside(int column, int row, int otherColumn, int otherRow) {
    return std::abs(column - otherColumn) + std::abs(row - otherRow) == 1;
}

// What the route is, told once for the first cell that breaks it.
std::string RouteFault(const Maze& maze, const std::vector<Place>& route) {
    if (route.empty()) {
        return "";
    }
    if (route.front() != maze.start) {
        return "does not begin at the start";
    }
    std::vector<bool> on(maze.cells.size(), false);
    for (size_t i = 0; i < route.size(); i++) {
        Place place = route[i];
        std::string at = " at step " + std::to_string(i) + " (" + std::to_string(place.column) +
                         "," + std::to_string(place.row) + ")";
        if (!Inside(maze, place)) {
            return "leaves the maze" + at;
        }
        if (At(maze, place) != Cell::FREE && At(maze, place) != Cell::START) {
            return "goes through a wall or an X" + at;
        }
        if (on[IndexOf(maze, place)]) {
            return "comes back to a cell" + at;
        }
        on[IndexOf(maze, place)] = true;
        if (i > 0 && !Beside(route[i - 1].column, route[i - 1].row, place.column, place.row)) {
            return "jumps" + at;
        }
    }
    if (!Beside(route.back().column, route.back().row, maze.target.column, maze.target.row)) {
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
        bool markers = test.maze.starts > 0 && test.maze.targets > 0;
        if (markers) {
            ASSERT_EQ(RouteFault(test.maze, route.route), "");
            ASSERT_EQ(route.steps, static_cast<int>(route.route.size()))
                << "the steps told are the route's";
        } else if (search != Search::BFS) {
            ASSERT_TRUE(route.route.empty()) << "only the flood walks back without markers";
        }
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
