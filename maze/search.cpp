// The breadth-first flood from the start, a cell a step, and the walk back from the target.
#include "maze/search.h"

#include <algorithm>

namespace {

void Add(FrontierQueue& queue, int32_t column, int32_t row, int32_t distance) {
    queue.items[queue.tail++] = {column, row, distance};
}

// Neighbours are always taken in this order: left, right, up, down.
constexpr int STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool Inside(int column, int row) {
    return column >= 0 && column <= LAST_COLUMN && row >= 0 && row <= LAST_ROW;
}

// Moves to the first neighbour of (column, row) that holds distance; false when none does.
bool StepDown(const Maze& maze, int& column, int& row, int32_t distance) {
    for (const auto& step : STEPS) {
        int x = column + step[0];
        int y = row + step[1];
        if (Inside(x, y) && maze.grid[x][y] == distance) {
            column = x;
            row = y;
            return true;
        }
    }
    return false;
}

}  // namespace

void StartFlood(FrontierQueue& queue, const Maze& maze) {
    queue.head = 0;
    queue.tail = 0;
    Add(queue, maze.startColumn, maze.startRow, 1);
}

bool FloodStep(Maze& maze, FrontierQueue& queue, FrontierItem& numbered) {
    while (queue.head < queue.tail) {
        FrontierItem item = queue.items[queue.head++];
        int x = item.column;
        int y = item.row;
        if (!Inside(x, y) || maze.grid[x][y] != CELL_FREE) {
            continue;
        }
        int32_t next = item.distance + 1;
        Add(queue, x - 1, y, next);
        Add(queue, x + 1, y, next);
        Add(queue, x, y - 1, next);
        Add(queue, x, y + 1, next);
        maze.grid[x][y] = item.distance;
        maze.reached++;
        numbered = item;
        return true;
    }
    return false;
}

void FloodFill(Maze& maze) {
    FrontierQueue queue;
    StartFlood(queue, maze);
    FrontierItem numbered;
    while (FloodStep(maze, queue, numbered)) {
    }
}

void TracePath(Maze& maze) {
    int x = maze.targetColumn;
    int y = maze.targetRow;
    int32_t above = UNREACHED_MARK;  // one more than the distance the walk looks for next
    for (const auto& step : STEPS) {
        int nx = x + step[0];
        int ny = y + step[1];
        if (Inside(nx, ny) && maze.grid[nx][ny] > 0 && maze.grid[nx][ny] < above) {
            above = maze.grid[nx][ny] + 1;
        }
    }
    do {
        maze.grid[x][y] = CELL_PATH;
    } while (StepDown(maze, x, y, --above));
    maze.grid[maze.targetColumn][maze.targetRow] = CELL_TARGET;
}

int PathSteps(const Maze& maze) {
    int steps = 0;
    for (const auto& column : maze.grid) {
        steps += static_cast<int>(std::count(column, column + ROWS, CELL_PATH));
    }
    return steps;
}

Verdict VerdictOf(const Maze& maze) {
    Verdict verdict = {.starts = maze.starts, .targets = maze.targets, .reached = maze.reached};
    if (maze.starts == 0 || maze.targets == 0) {
        verdict.finding = maze.targets > 0  ? Finding::NO_START
                          : maze.starts > 0 ? Finding::NO_TARGET
                                            : Finding::NO_START_NO_TARGET;
        return verdict;
    }
    verdict.steps = PathSteps(maze);
    verdict.finding = verdict.steps > 0 ? Finding::PATH : Finding::NO_PATH;
    return verdict;
}
