// Random mazes to start drawing from.
#pragma once

#include <random>

#include "maze/map_file.h"

enum class MazeShape {
    PERFECT,     // exactly one path between any two free cells
    WITH_LOOPS,  // the same with about a tenth of the walls between two corridors opened
};

// Fills the grid with a new maze drawn from random: its free cells all connected, no 2x2 block
// of them, more than half the grid free; one start in the free cell nearest the top left corner
// and one target in the free cell nearest the bottom right corner.
void GenerateMaze(Grid<CellKind>& grid, std::mt19937& random, MazeShape shape);
