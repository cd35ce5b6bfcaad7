// The flood shown as it spreads: each distance written at its cell the moment the cell is
// reached, then the delay.
#include <time.h>

#include <chrono>
#include <cstdio>

#include "console/console.h"
#include "solver/solver.h"

namespace {

// Right-aligned in two columns; from 100 up the number also covers the cell's third column.
void DrawDistance(const FrontierItem& numbered) {
    char text[12];
    int length = snprintf(text, sizeof text, "%2d", static_cast<int>(numbered.distance));
    MoveCursor(ScreenColumn(numbered.column), ScreenRow(numbered.row));
    WritePlain(std::string_view(text, static_cast<size_t>(length)));
}

}  // namespace

void AnimateFlood(Solver& solver) {
    FrontierQueue queue;
    StartFlood(queue, solver.maze);
    FrontierItem numbered;
    while (FloodStep(solver.maze, queue, numbered)) {
        DrawDistance(numbered);
        DelayMs(solver.delay);
    }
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
