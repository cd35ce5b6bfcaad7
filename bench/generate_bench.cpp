// Every generator on the same 1,000 seeds, without and with loops, and what its mazes are like:
// dead ends, junctions and the solver's shortest path from M to X, averaged over those mazes.
#include <benchmark/benchmark.h>

#include <string>

#include "maze/generate.h"
#include "maze/search.h"

namespace {

constexpr int MAZES = 1000;

struct Figures {
    double deadEnds = 0;   // % of the free cells with one free neighbour
    double junctions = 0;  // % with three or four
    double steps = 0;      // of the shortest path
};

Figures FiguresOf(const Grid<CellKind>& grid) {
    auto free = [&grid](int column, int row) {
        return column >= 0 && column < COLUMNS && row >= 0 && row < ROWS &&
               grid[column][row] != CellKind::WALL;
    };
    int cells = 0;
    int deadEnds = 0;
    int junctions = 0;
    Maze maze;
    FillWalls(maze);
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            PlaceMapByte(maze, column, row, ByteOfKind(grid[column][row]));
            if (free(column, row)) {
                int neighbours = free(column - 1, row) + free(column + 1, row) +
                                 free(column, row - 1) + free(column, row + 1);
                cells++;
                deadEnds += neighbours == 1;
                junctions += neighbours >= 3;
            }
        }
    }
    FloodFill(maze);
    TracePath(maze);
    return {100.0 * deadEnds / cells, 100.0 * junctions / cells,
            static_cast<double>(PathSteps(maze))};
}

// One iteration makes the mazes of the seeds 0 to 999, so its milliseconds are the microseconds
// of one maze.
void Generate(benchmark::State& state, int generator, int loopPercent) {
    Figures sum;
    Grid<CellKind> grid;
    for (int seed = 0; seed < MAZES; seed++) {
        GenerateMaze(grid, {generator, static_cast<uint64_t>(seed), loopPercent});
        Figures figures = FiguresOf(grid);
        sum.deadEnds += figures.deadEnds;
        sum.junctions += figures.junctions;
        sum.steps += figures.steps;
    }
    for (auto _ : state) {
        for (int seed = 0; seed < MAZES; seed++) {
            GenerateMaze(grid, {generator, static_cast<uint64_t>(seed), loopPercent});
            benchmark::DoNotOptimize(grid);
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
