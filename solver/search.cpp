// The breadth-first flood from the start, drawn cell by cell, and the walk back from the target.
#include <time.h>

#include <chrono>
#include <cstdio>

#include "console/console.h"
#include "solver/solver.h"

namespace {

struct FrontierItem {
    int32_t column;
    int32_t row;
    int32_t distance;
};

// Every numbered cell adds at most four items and the start one more, so over a whole flood
// no more than this many are ever added: a flat array needs no wrap-around and no allocation.
constexpr int QUEUE_CAPACITY = 4 * COLUMNS * ROWS + 1;

struct FrontierQueue {
    FrontierItem items[QUEUE_CAPACITY];
    int head = 0;
    int tail = 0;
};

void Add(FrontierQueue& queue, int32_t column, int32_t row, int32_t distance) {
    queue.items[queue.tail++] = {column, row, distance};
}

// Neighbours are always taken in this order: left, right, up, down.
constexpr int STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool Inside(int column, int row) {
    return column >= 0 && column <= LAST_COLUMN && row >= 0 && row <= LAST_ROW;
}

void DrawDistance(int column, int row, int32_t distance) {
    char text[12];
    int length = snprintf(text, sizeof text, "%2d", static_cast<int>(distance));
    MoveCursor(ScreenColumn(column), ScreenRow(row));
    WritePlain(std::string_view(text, static_cast<size_t>(length)));
}

// Moves to the first neighbour of (column, row) that holds distance; false when none does.
bool StepDown(const Solver& solver, int& column, int& row, int32_t distance) {
    for (const auto& step : STEPS) {
        int x = column + step[0];
        int y = row + step[1];
        if (Inside(x, y) && solver.grid[x][y] == distance) {
            column = x;
            row = y;
            return true;
        }
    }
    return false;
}

}  // namespace

void FloodFill(Solver& solver) {
    FrontierQueue queue;
    Add(queue, solver.startColumn, solver.startRow, 1);
    while (queue.head < queue.tail) {
        FrontierItem item = queue.items[queue.head++];
        int x = item.column;
        int y = item.row;
        if (!Inside(x, y) || solver.grid[x][y] != CELL_FREE) {
            continue;
        }
        int32_t next = item.distance + 1;
        Add(queue, x - 1, y, next);
        Add(queue, x + 1, y, next);
        Add(queue, x, y - 1, next);
        Add(queue, x, y + 1, next);
        solver.grid[x][y] = item.distance;
        solver.reached++;
        if (solver.drawing) {
            DrawDistance(x, y, item.distance);
            DelayMs(solver.delay);
        }
    }
}

void TracePath(Solver& solver) {
    int x = solver.targetColumn;
    int y = solver.targetRow;
    int32_t above = UNREACHED_MARK;  // one more than the distance the walk looks for next
    for (const auto& step : STEPS) {
        int nx = x + step[0];
        int ny = y + step[1];
        if (Inside(nx, ny) && solver.grid[nx][ny] > 0 && solver.grid[nx][ny] < above) {
            above = solver.grid[nx][ny] + 1;
        }
    }
    do {
        solver.grid[x][y] = CELL_PATH;
    } while (StepDown(solver, x, y, --above));
    solver.grid[solver.targetColumn][solver.targetRow] = CELL_TARGET;
    solver.solved = true;
}

void DelayMs(int ms) {
    if (ms <= 0) {
        return;
    }
    FlushConsole();
    using Clock = std::chrono::steady_clock;
    constexpr auto MAX_NAP = std::chrono::milliseconds(1);
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        auto nap = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        if (nap > MAX_NAP) {
            nap = MAX_NAP;
        }
        timespec pause = {0, static_cast<long>(nap.count())};
        nanosleep(&pause, nullptr);
    }
}
