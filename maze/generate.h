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

struct MazeRecipe {
    int generator = 0;  // an index in GENERATOR_NAMES
    uint64_t seed = 0;
    int loopPercent = 0;  // 0 to 100: the share of the walls between two corridors opened
};

// The recipe's maze, of the size a map file holds. Without loops it is perfect: its free cells all
// connected with exactly one path between any two, no 2x2 block of them, more than half the grid
// free; loops open walls between two corridors, never one that would open a 2x2 block. One start
// in the free cell nearest the top left corner, one target in the one nearest the bottom right.
Maze GenerateMaze(const MazeRecipe& recipe);
