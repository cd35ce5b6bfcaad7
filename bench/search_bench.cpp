// Loading a map, the flood and the trace-back, with the console drawing into /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "console/console.h"
#include "solver/solver.h"

namespace {

// Each iteration is one run of the solver without its waits: load, flood (drawing each
// number), trace, and writing out what the console collected.
void LoadFloodTrace(benchmark::State& state, const std::string& map, bool drawing) {
    int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!OpenConsole({.programName = "bench", .outputFd = sink})) {
        state.SkipWithError("no console");
        return;
    }
    int reached = 0;
    for (auto _ : state) {
        Solver solver;
        solver.mapName = map;
        solver.delay = 0;
        FillWalls(solver.maze);
        if (!LoadMap(solver)) {
            state.SkipWithError("map not found");
            break;
        }
        if (drawing) {
            AnimateSearch(solver);
        } else {
            FloodFill(solver.maze);
        }
        TracePath(solver.maze);
        FlushConsole();
        reached = solver.maze.reached;
        benchmark::DoNotOptimize(solver.maze.grid);
    }
    state.counters["cells"] = reached;
    CloseConsole();
    close(sink);
}

// The pause after each cell, as the flood waits it: to deadlines a delay apart, counted from the
// first. The CPU column against the time column is what waiting costs.
void Delay(benchmark::State& state) {
    auto delay = std::chrono::milliseconds(state.range(0));
    auto deadline = ConsoleClock::now();
    for (auto _ : state) {
        deadline += delay;
        WaitUntil(deadline);
    }
}

void RegisterAll() {
    benchmark::RegisterBenchmark("WaitUntil", Delay)
        ->Arg(1)
        ->Arg(50)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    for (const char* name : {"stdmap", "open", "spiral", "nopath"}) {
        std::string map = std::string(MAPS_DIR) + "/" + name + ".txt";
        benchmark::RegisterBenchmark((std::string("Drawn/") + name).c_str(), LoadFloodTrace, map,
                                     true);
        benchmark::RegisterBenchmark((std::string("Silent/") + name).c_str(), LoadFloodTrace, map,
                                     false);
    }
    std::string free = std::string(BENCH_DIR) + "/free.txt";
    benchmark::RegisterBenchmark("Drawn/free", LoadFloodTrace, free, true);
    benchmark::RegisterBenchmark("Silent/free", LoadFloodTrace, free, false);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
