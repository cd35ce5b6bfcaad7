// Every generator on the same 1,000 seeds, without and with loops, and what its mazes are like:
// dead ends, junctions and the solver's shortest path from M to X, averaged over those mazes.
// Then every generator on one large maze, in nanoseconds of CPU time a cell, beside the least any
// generator could take on the same size in the same run: one random draw for each room and each
// cell written once.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "maze/figures.h"
#include "maze/generate.h"
#include "maze/random.h"

namespace {

constexpr int MAZES = 1000;

struct Figures {
    double deadEnds = 0;   // % of the free cells with one free neighbour
    double junctions = 0;  // % with three or four
    double steps = 0;      // of the shortest path
};

Figures FiguresOf(const Maze& maze) {
    MazeFigures figures = CountFigures(maze);
    return {100.0 * figures.deadEnds / figures.freeCells,
            100.0 * figures.junctions / figures.freeCells, static_cast<double>(figures.pathSteps)};
}

// One iteration makes the mazes of the seeds 0 to 999, so its milliseconds are the microseconds
// of one maze.
void Generate(benchmark::State& state, int generator, int loopPercent) {
    Figures sum;
    for (int seed = 0; seed < MAZES; seed++) {
        Figures figures =
            FiguresOf(GenerateMaze({generator, static_cast<uint64_t>(seed), loopPercent}));
        sum.deadEnds += figures.deadEnds;
        sum.junctions += figures.junctions;
        sum.steps += figures.steps;
    }
    for (auto _ : state) {
        for (int seed = 0; seed < MAZES; seed++) {
            Maze maze = GenerateMaze({generator, static_cast<uint64_t>(seed), loopPercent});
            benchmark::DoNotOptimize(maze);
        }
    }
    state.counters["dead_ends_pct"] = sum.deadEnds / MAZES;
    state.counters["junctions_pct"] = sum.junctions / MAZES;
    state.counters["path_steps"] = sum.steps / MAZES;
}

double CpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Counts the CPU time of each maze (its bytes written as mazegen writes them left out), for the
// counter ns_per_cell.
template <typename Make>
void PerCell(benchmark::State& state, int side, Make make) {
    double seconds = 0;
    for (auto _ : state) {
        double start = CpuSeconds();
        make();
        seconds += CpuSeconds() - start;
    }
    double cells = static_cast<double>(side) * side;
    state.counters["ns_per_cell"] = seconds * 1e9 / cells / static_cast<double>(state.iterations());
}

void GenerateLarge(benchmark::State& state, int generator, int loopPercent, int side) {
    PerCell(state, side, [&] {
        Maze maze = GenerateMaze({generator, 1, loopPercent, side, side});
        benchmark::DoNotOptimize(maze.cells.data());
    });
}

// The yardstick: a maze of walls made, one SplitMix64 draw for each room and the room's cell and
// one beside it freed at random. No generator can do less: each draws for every room at least
// once and writes the cells.
void LeastWork(benchmark::State& state, int side) {
    PerCell(state, side, [&] {
        Maze maze = MakeMaze(side, side, Cell::WALL);
        RandomSource random = {1};
        for (int row = 0; row < side; row += 2) {
            for (int column = 0; column < side; column += 2) {
                At(maze, {column, row}) = Cell::FREE;
                bool right = (NextRandom(random) & 1) != 0 && column + 1 < side;
                At(maze, right ? Place{column + 1, row} : Place{column, row + (row + 1 < side)}) =
                    Cell::FREE;
            }
        }
        benchmark::DoNotOptimize(maze.cells.data());
    });
}

void RegisterLarge() {
    for (int side : {1024, 4096}) {
        std::string size = std::to_string(side) + "x" + std::to_string(side);
        benchmark::RegisterBenchmark(("Large/least-work/" + size).c_str(), LeastWork, side)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        for (int generator = 0; generator < GENERATORS; generator++) {
            std::string name(GENERATOR_NAMES[generator]);
            benchmark::RegisterBenchmark(("Large/" + name + "/" + size).c_str(), GenerateLarge,
                                         generator, 0, side)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
        benchmark::RegisterBenchmark(("Large/backtracker/loops:10/" + size).c_str(), GenerateLarge,
                                     0, 10, side)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

void RegisterAll() {
    for (int generator = 0; generator < GENERATORS; generator++) {
        std::string name(GENERATOR_NAMES[generator]);
        for (int loops : {0, 10}) {
            benchmark::RegisterBenchmark(
                ("Generate/" + name + "/loops:" + std::to_string(loops)).c_str(), Generate,
                generator, loops)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    RegisterLarge();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
