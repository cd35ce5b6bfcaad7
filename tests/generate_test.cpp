// Generated mazes, many of each kind from one seeded random source.
#include "maze/generate.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "maze_checks.h"

namespace {

using namespace mazechecks;

constexpr int MAZES = 200;

Rows RowsOf(const Grid<CellKind>& grid) {
    constexpr char LOOKS[] = {' ', 'M', 'X', '#'};  // as CellKind orders them
    Rows rows(ROWS, std::string(COLUMNS, '#'));
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            rows[row][column] = LOOKS[static_cast<int>(grid[column][row])];
        }
    }
    return rows;
}

std::string Picture(const Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

struct ShapeCase {
    const char* name;
    MazeShape shape;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class GeneratedMazes : public testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedMazes, AreConnectedWithoutOpenSquaresWithTheMarkersAtTheCorners) {
    std::mt19937 random(20240613);
    std::set<Rows> seen;
    for (int i = 0; i < MAZES; i++) {
        Grid<CellKind> grid;
        GenerateMaze(grid, random, GetParam().shape);
        Rows rows = RowsOf(grid);
        ASSERT_TRUE(IsGeneratedMaze(rows, GetParam().shape == MazeShape::WITH_LOOPS))
            << "maze " << i << ":\n"
            << Picture(rows);
        seen.insert(rows);
    }
    // Every maze is a new one.
    EXPECT_EQ(seen.size(), size_t{MAZES});
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedMazes,
                         testing::Values(ShapeCase{"Perfect", MazeShape::PERFECT},
                                         ShapeCase{"WithLoops", MazeShape::WITH_LOOPS}),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return info.param.name;
                         });

// The loops come on top of a perfect maze: a maze with loops is the perfect maze the same
// random numbers make with only walls opened, about a tenth of those between two corridors
// (free cells on two opposite sides) that can be opened without opening a 2x2 block.
TEST(GeneratedMazes, WithLoopsOpenAboutATenthOfTheWallsBetweenCorridors) {
    for (unsigned seed = 0; seed < MAZES; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Grid<CellKind> perfectGrid;
        Grid<CellKind> loopedGrid;
        std::mt19937 first(seed);
        std::mt19937 second(seed);
        GenerateMaze(perfectGrid, first, MazeShape::PERFECT);
        GenerateMaze(loopedGrid, second, MazeShape::WITH_LOOPS);
        Rows perfect = RowsOf(perfectGrid);
        Rows looped = RowsOf(loopedGrid);
        int opened = 0;
        int between = 0;
        for (int column = 0; column < COLUMNS; column++) {
            for (int row = 0; row < ROWS; row++) {
                bool wall = !IsFree(perfect, column, row);
                ASSERT_TRUE(wall || looped[row][column] == perfect[row][column])
                    << "at " << column << "," << row;
                opened += wall && IsFree(looped, column, row);
                bool across =
                    (IsFree(perfect, column - 1, row) && IsFree(perfect, column + 1, row)) ||
                    (IsFree(perfect, column, row - 1) && IsFree(perfect, column, row + 1));
                between += wall && across && !CompletesOpenSquare(perfect, column, row);
            }
        }
        EXPECT_GE(opened * 100, between * 8);
        EXPECT_LE(opened * 100, between * 12);
    }
}

}  // namespace
