// The flood a step at a time, as the solver's animation drives it, and its walk back from the
// target. Linked without the console: the search must neither draw nor wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "maze/map_file.h"
#include "maze/search.h"
#include "maze_text.h"

namespace {

using Numbered = std::tuple<int, int, int32_t>;  // column, row, number

// Steps to the end, each step one cell the flood had not numbered before.
std::vector<Numbered> StepThrough(const Maze& maze) {
    std::vector<Numbered> numbered;
    std::vector<bool> seen(maze.cells.size(), false);
    SearchRun run;
    StartSearch(run, maze, Search::BFS);
    for (Reached reached; SearchStep(run, maze, reached);) {
        EXPECT_FALSE(seen[reached.cell]);
        seen[reached.cell] = true;
        Place place = PlaceAt(maze, reached.cell);
        numbered.emplace_back(place.column, place.row, reached.number);
    }
    Reached after;
    EXPECT_FALSE(SearchStep(run, maze, after)) << "a flood that is over stays over";
    return numbered;
}

TEST(FloodStep, ReportsOneCellAStepByDistanceThenLeftRightUpDown) {
    Maze maze = MazeOfText("   \n M \n  X\n");
    std::vector<Numbered> expected = {{1, 1, 1}, {0, 1, 2}, {2, 1, 2}, {1, 0, 2},
                                      {1, 2, 2}, {0, 0, 3}, {0, 2, 3}, {2, 0, 3}};
    EXPECT_EQ(StepThrough(maze), expected);
}

TEST(FloodStep, SteppedToTheEndIsTheWholeSearch) {
    constexpr std::string_view MAP =
        "M   #     #\n"
        " ## # ### #\n"
        "    #   # X\n"
        "### ### #  \n"
        "          #\n";
    Maze maze = MazeOfText(MAP);
    std::vector<Numbered> stepped = StepThrough(maze);
    SearchResult whole = RunSearch(maze, Search::BFS);
    ASSERT_EQ(stepped.size(), whole.reached.size());
    EXPECT_GT(whole.reached.size(), 30u);
    for (size_t i = 0; i < stepped.size(); i++) {
        Place place = PlaceAt(maze, whole.reached[i].cell);
        EXPECT_EQ(stepped[i], Numbered(place.column, place.row, whole.reached[i].number)) << i;
    }
}

TEST(FloodStep, StartOnAWallReachesNothing) {
    Maze maze = MazeOfText("#  X\n");
    EXPECT_TRUE(StepThrough(maze).empty());
    EXPECT_EQ(RunSearch(maze, Search::BFS).verdict.reached, 0);
}

// The top-left columns x rows after the flood: "o" on the route, "X" a target or where the walk
// back began, "#" a wall, "." anything else.
std::string RoutePicture(const Maze& maze, int columns, int rows) {
    SearchResult result = RunSearch(maze, Search::BFS);
    for (size_t i = 0; i < result.route.size(); i++) {
        EXPECT_EQ(std::count(result.route.begin(), result.route.end(), result.route[i]), 1)
            << "the route comes back to a cell";
    }
    std::string text;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            Place place = {column, row};
            bool onRoute =
                std::find(result.route.begin(), result.route.end(), place) != result.route.end();
            bool target =
                At(maze, place) == Cell::TARGET || (result.marksTarget && place == maze.target);
            text += onRoute ? 'o' : target ? 'X' : At(maze, place) == Cell::WALL ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

struct WalkCase {
    const char* name;
    const char* map;
    const char* route;
};

class WalkBack : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkBack, MarksTheRouteFromTheTargetDownTheNumbers) {
    const WalkCase& c = GetParam();
    std::string_view map = c.map;
    int columns = static_cast<int>(map.find('\n'));
    int rows = static_cast<int>(std::count(map.begin(), map.end(), '\n'));
    EXPECT_EQ(RoutePicture(MazeOfText(map), columns, rows), c.route);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkBack,
    testing::Values(
        // At every step back the walk prefers left, right, up, down: here left while it can.
        WalkCase{"OfEquallyShortWaysTheLeftmost", "M  \n   \n  X\n", "o..\no..\nooX\n"},
        WalkCase{"UpWhereLeftIsAWallThenLeftAgain", "M  \n   \n #X\n", "o..\nooo\n.#X\n"},
        // A target on the left edge looks at no cell outside the maze.
        WalkCase{"TargetOnTheEdge", " M\nX \n", ".o\nXo\n"},
        // No reached cell beside the target: nothing is marked.
        WalkCase{"NoWay", "M#X\n", ".#X\n"},
        // The start beside the target: a route of one cell.
        WalkCase{"StartBesideTheTarget", "MX\n", "oX\n"},
        // Without a target the walk begins at the top left cell, which then shows as one.
        WalkCase{"WithoutATargetFromTheTopLeft", "  \n M\n", "Xo\n.o\n"},
        // Without either marker the flood starts there too, and the walk never comes back to the
        // cell it began at.
        WalkCase{"WithoutMarkersTheTopLeftCellIsLeftAlone", "  \n  \n", "Xo\n..\n"}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

}  // namespace
