// Every generator on the same 1,000 seeds, without and with loops, and what its mazes are like:
// dead ends, junctions and the solver's shortest path from M to X, averaged over those mazes.
#include <benchmark/benchmark.h>

#include <string>

#include "maze/figures.h"
#include "maze/generate.h"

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
