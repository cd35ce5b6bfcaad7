// Generated mazes, many of each kind from one seeded random source, checked as a graph: the free
// cells with the free neighbours beside and below each as its edges.
#include "maze/generate.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int MAZES = 200;

bool IsFree(const Grid<CellKind>& grid, int column, int row) {
    return column >= 0 && column < COLUMNS && row >= 0 && row < ROWS &&
           grid[column][row] != CellKind::WALL;
}

struct Graph {
    int cells = 0;    // free cells, markers included
    int edges = 0;    // pairs of free cells side by side or one above the other
    int reached = 0;  // free cells reached from the first one
};

Graph GraphOf(const Grid<CellKind>& grid) {
    Graph graph;
    std::vector<std::pair<int, int>> todo;
    bool seen[COLUMNS][ROWS] = {};
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            if (!IsFree(grid, column, row)) {
                continue;
            }
            graph.cells++;
            graph.edges += IsFree(grid, column + 1, row) + IsFree(grid, column, row + 1);
            if (todo.empty() && graph.reached == 0) {
                todo.push_back({column, row});
                seen[column][row] = true;
            }
        }
    }
    while (!todo.empty()) {
        auto [column, row] = todo.back();
        todo.pop_back();
        graph.reached++;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (IsFree(grid, column + dx, row + dy) && !seen[column + dx][row + dy]) {
                seen[column + dx][row + dy] = true;
                todo.push_back({column + dx, row + dy});
            }
        }
    }
    return graph;
}

bool HasOpenSquare(const Grid<CellKind>& grid) {
    for (int column = 0; column < LAST_COLUMN; column++) {
        for (int row = 0; row < LAST_ROW; row++) {
            if (IsFree(grid, column, row) && IsFree(grid, column + 1, row) &&
                IsFree(grid, column, row + 1) && IsFree(grid, column + 1, row + 1)) {
                return true;
            }
        }
    }
    return false;
}

struct Place {
    int column;
    int row;
    bool operator==(const Place&) const = default;
};

std::vector<Place> PlacesOf(const Grid<CellKind>& grid, CellKind kind) {
    std::vector<Place> places;
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            if (grid[column][row] == kind) {
                places.push_back({column, row});
            }
        }
    }
    return places;
}

int SquaredDistance(Place place, Place corner) {
    int dx = place.column - corner.column;
    int dy = place.row - corner.row;
    return dx * dx + dy * dy;
}

// No free cell lies nearer the corner than the marker.
testing::AssertionResult NearestTo(const Grid<CellKind>& grid, Place marker, Place corner) {
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            if (IsFree(grid, column, row) &&
                SquaredDistance({column, row}, corner) < SquaredDistance(marker, corner)) {
                return testing::AssertionFailure()
                       << "free cell " << column << "," << row << " is nearer the corner";
            }
        }
    }
    return testing::AssertionSuccess();
}

std::string TextOf(const Grid<CellKind>& grid) {
    std::string text;
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            constexpr char LETTERS[] = {' ', 'M', 'X', '#'};
            text += LETTERS[static_cast<int>(grid[column][row])];
        }
        text += '\n';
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
    std::set<std::string> seen;
    for (int i = 0; i < MAZES; i++) {
        Grid<CellKind> grid;
        GenerateMaze(grid, random, GetParam().shape);
        std::string text = TextOf(grid);
        SCOPED_TRACE("maze " + std::to_string(i) + ":\n" + text);
        seen.insert(text);

        Graph graph = GraphOf(grid);
        ASSERT_EQ(graph.reached, graph.cells) << "the free cells are not all connected";
        if (GetParam().shape == MazeShape::PERFECT) {
            ASSERT_EQ(graph.edges, graph.cells - 1) << "not a tree";
        } else {
            ASSERT_GT(graph.edges, graph.cells - 1) << "no loop";
        }
        ASSERT_FALSE(HasOpenSquare(grid));
        ASSERT_GE(graph.cells * 10, COLUMNS * ROWS * 4) << "less than 40% free";

        std::vector<Place> starts = PlacesOf(grid, CellKind::START);
        std::vector<Place> targets = PlacesOf(grid, CellKind::TARGET);
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(targets.size(), 1u);
        ASSERT_TRUE(NearestTo(grid, starts[0], {0, 0}));
        ASSERT_TRUE(NearestTo(grid, targets[0], {LAST_COLUMN, LAST_ROW}));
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

// Whether opening the wall would make it the fourth free cell of a 2x2 block.
bool OpensSquare(const Grid<CellKind>& grid, int column, int row) {
    for (int left = column - 1; left <= column; left++) {
        for (int top = row - 1; top <= row; top++) {
            int free = 0;
            for (int x = left; x <= left + 1; x++) {
                for (int y = top; y <= top + 1; y++) {
                    free += (x == column && y == row) || IsFree(grid, x, y);
                }
            }
            if (free == 4) {
                return true;
            }
        }
    }
    return false;
}

// The loops come on top of a perfect maze: a maze with loops is the perfect maze the same
// random numbers make with only walls opened, about a tenth of those between two corridors
// (free cells on two opposite sides) that can be opened without opening a 2x2 block.
TEST(GeneratedMazes, WithLoopsOpenAboutATenthOfTheWallsBetweenCorridors) {
    for (unsigned seed = 0; seed < MAZES; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Grid<CellKind> perfect;
        Grid<CellKind> looped;
        std::mt19937 first(seed);
        std::mt19937 second(seed);
        GenerateMaze(perfect, first, MazeShape::PERFECT);
        GenerateMaze(looped, second, MazeShape::WITH_LOOPS);
        int opened = 0;
        int between = 0;
        for (int column = 0; column < COLUMNS; column++) {
            for (int row = 0; row < ROWS; row++) {
                bool wall = perfect[column][row] == CellKind::WALL;
                ASSERT_TRUE(wall || looped[column][row] == perfect[column][row])
                    << "at " << column << "," << row;
                opened += wall && looped[column][row] != CellKind::WALL;
                bool across =
                    (IsFree(perfect, column - 1, row) && IsFree(perfect, column + 1, row)) ||
                    (IsFree(perfect, column, row - 1) && IsFree(perfect, column, row + 1));
                between += wall && across && !OpensSquare(perfect, column, row);
            }
        }
        EXPECT_GE(opened * 100, between * 8);
        EXPECT_LE(opened * 100, between * 12);
    }
}

}  // namespace
