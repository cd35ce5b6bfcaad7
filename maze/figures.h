// The figures that tell one maze from another: how much of the grid is free, how it branches and
// loops, and how long its shortest path is.
#pragma once

#include <string>

#include "maze/maze.h"

struct MazeFigures {
    int freeCells = 0;  // every cell that is not a wall: start, target and any X included
    int deadEnds = 0;   // free cells with exactly one free neighbour of four
    int junctions = 0;  // free cells with three or four
    int loops = 0;  // independent cycles: edges between free neighbours - free cells + components
    int components = 0;  // groups of connected free cells
    bool path = false;   // the flood finds one from the start to the target
    int pathSteps = 0;
};

// The figures of a maze as loaded, before any search; the path is the one the flood and its
// trace-back find, and a map without a start or a target has none.
MazeFigures CountFigures(const Maze& maze);
// part out of whole in whole percent, to the nearest, a half up; 0 when whole is 0.
int Percent(int part, int whole);
// A line each: "free cells N", "dead ends N (P%)", "junctions N", "loops N", "components N",
// "shortest path N steps" or "no path", "path share P%": the path's cells, start and target
// included, out of the free cells.
std::string FormatFigures(const MazeFigures& figures);
