// Random mazes, each made by one of eleven generators from a seed: the same generator, seed and
// share of loops give the same maze on every machine.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "maze/map_file.h"

// The generators by name, in the order the editor goes round them; the first is the default.
constexpr std::string_view GENERATOR_NAMES[] = {
    "backtracker",   "prim",         "kruskal",     "wilson",     "aldous-broder", "eller",
    "hunt-and-kill", "growing-tree", "binary-tree", "sidewinder", "division"};
constexpr int GENERATORS = static_cast<int>(std::size(GENERATOR_NAMES));

// The generator's index in GENERATOR_NAMES, or -1 for a name that is none of them.
int FindGenerator(std::string_view name);

// The narrowest and the lowest maze made: three rooms across and down.
constexpr int MIN_GENERATED_SIDE = 5;

struct MazeRecipe {
    int generator = 0;  // an index in GENERATOR_NAMES
    uint64_t seed = 0;
    int loopPercent = 0;  // 0 to 100: the share of the walls between two corridors opened
    // The size, each side from MIN_GENERATED_SIDE to MAX_MAP_SIDE; format 1's by default.
    int columns = MAP_COLUMNS;
    int rows = MAP_ROWS;
};

// The recipe's maze, of the recipe's size. Without loops it is perfect: its free cells all
// connected with exactly one path between any two, no 2x2 block of them, more than half the grid
// free; loops open walls between two corridors, never one that would open a 2x2 block. One start
// in the free cell nearest the top left corner, one target in the one nearest the bottom right.
// The memory it takes is a few bytes a cell, well within what RoomForMaze asks of the machine.
Maze GenerateMaze(const MazeRecipe& recipe);
