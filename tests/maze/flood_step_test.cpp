// The search a step at a time, as the solver's animation drives it. Linked without the console:
// the search must neither draw nor wait.
#include <gtest/gtest.h>

#include <string_view>
#include <tuple>
#include <vector>

#include "maze/map_file.h"
#include "maze/search.h"
#include "maze_text.h"

namespace {

using Cell = std::tuple<int, int, int32_t>;  // column, row, distance

// Steps to the end; after each step the reported cell, and only it, has just been numbered.
std::vector<Cell> StepThrough(Maze& maze) {
    std::vector<Cell> numbered;
    FrontierQueue queue;
    StartFlood(queue, maze);
    for (FrontierItem item; FloodStep(maze, queue, item);) {
        EXPECT_EQ(maze.grid[item.column][item.row], item.distance);
        numbered.emplace_back(item.column, item.row, item.distance);
        EXPECT_EQ(maze.reached, static_cast<int>(numbered.size()));
    }
    FrontierItem after;
    EXPECT_FALSE(FloodStep(maze, queue, after)) << "a flood that is over stays over";
    return numbered;
}

TEST(FloodStep, ReportsOneCellAStepByDistanceThenLeftRightUpDown) {
    Maze maze = MazeOfText("   \n M \n  X\n");
    std::vector<Cell> expected = {{1, 1, 1}, {0, 1, 2}, {2, 1, 2}, {1, 0, 2},
                                  {1, 2, 2}, {0, 0, 3}, {0, 2, 3}, {2, 0, 3}};
    EXPECT_EQ(StepThrough(maze), expected);
}

TEST(FloodStep, SteppedToTheEndLeavesWhatFloodFillLeaves) {
    constexpr std::string_view MAP =
        "M   #     #\n"
        " ## # ### #\n"
        "    #   # X\n"
        "### ### #  \n"
        "          #\n";
    Maze stepped = MazeOfText(MAP);
    Maze filled = MazeOfText(MAP);
    StepThrough(stepped);
    FloodFill(filled);
    EXPECT_EQ(stepped.reached, filled.reached);
    EXPECT_GT(filled.reached, 30);
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            EXPECT_EQ(stepped.grid[column][row], filled.grid[column][row]) << column << "," << row;
        }
    }
}

TEST(FloodStep, StartOnAWallReachesNothing) {
    Maze maze = MazeOfText("#  X\n");
    EXPECT_TRUE(StepThrough(maze).empty());
    EXPECT_EQ(maze.reached, 0);
}

}  // namespace
