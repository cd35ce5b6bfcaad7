// The maze as the search sees it, the map reading rule onto it, and the search itself: the
// breadth-first flood from the start and the walk back from the target. Nothing here draws or
// waits, so the solver can show the flood as it likes and the editor can run the same search.
#pragma once

#include <cstdint>

#include "maze/grid.h"

constexpr int32_t CELL_FREE = 0;
constexpr int32_t CELL_WALL = -1;
constexpr int32_t CELL_TARGET = -2;
constexpr int32_t CELL_PATH = -3;
// Where the walk back from the target starts: above any distance the flood can reach.
constexpr int32_t UNREACHED_MARK = 0x10000;

struct Maze {
    Grid<int32_t> grid;  // a cell value, or from 1 up the distance at which the flood reached it
    int startColumn = 0;
    int startRow = 0;
    int targetColumn = 0;
    int targetRow = 0;
    int reached = 0;  // cells the flood numbered
    int starts = 0;   // "M" and "X" bytes in the map; the last of each is the one used
    int targets = 0;
};

// Every cell a wall, as before a map is read.
void FillWalls(Maze& maze);
// One cell of a map file into the grid: a start or target marker also moves that position.
void PlaceMapByte(Maze& maze, int column, int row, unsigned char byte);

// A place the flood is to look at, and the distance it gets if it is free and not yet reached.
struct FrontierItem {
    int32_t column;
    int32_t row;
    int32_t distance;
};

// Every numbered cell adds at most four items and the start one more, so over a whole flood
// no more than this many are ever added: a flat array needs no wrap-around and no allocation.
constexpr int QUEUE_CAPACITY = 4 * COLUMNS * ROWS + 1;

// The flood between steps: places in the order they were found. Items are added without any
// test and dropped when taken out if they lie outside the grid or are not free.
struct FrontierQueue {
    FrontierItem items[QUEUE_CAPACITY];
    int head = 0;
    int tail = 0;
};

// Begins a flood from the maze's start.
void StartFlood(FrontierQueue& queue, const Maze& maze);
// Numbers the next cell the flood reaches and reports it in numbered; false once the flood is
// over. Cells come in breadth-first order: by distance, and among equal distances in the order
// their discoverers were numbered, each one's neighbours left, right, up, down.
bool FloodStep(Maze& maze, FrontierQueue& queue, FrontierItem& numbered);
// The whole flood at once: every free cell reachable from the start numbered with its distance
// (the start is 1). Targets and walls are never numbered, so the flood does not stop at a target.
void FloodFill(Maze& maze);
// Marks one shortest path from the target back to the start as CELL_PATH, preferring the
// neighbours left, right, up, down in that order; the target itself stays CELL_TARGET.
void TracePath(Maze& maze);
// The steps of the marked path: one from each path cell to the next, and from the last to the
// target. 0 when there is no path.
int PathSteps(const Maze& maze);

// What a search found, as both programs tell it in their own words.
enum class Finding { PATH, NO_PATH, NO_START, NO_TARGET, NO_START_NO_TARGET };
struct Verdict {
    Finding finding = Finding::NO_PATH;
    int steps = 0;   // of the marked path, when there is one
    int starts = 0;  // markers the map holds; with several, the last read is the one used
    int targets = 0;
    int reached = 0;  // cells the flood numbered
};
// The verdict on a maze after FloodFill and TracePath. A map without a start floods from the
// cell (0, 0) and one without a target traces back from it, so a path found then means nothing.
Verdict VerdictOf(const Maze& maze);
