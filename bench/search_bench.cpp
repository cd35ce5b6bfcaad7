// Loading a map and the flood with its walk back, with the console drawing into /dev/null; and each
// search on the same 1,000 generated mazes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/console.h"
#include "maze/generate.h"
#include "solver/solver.h"

namespace {

// Each iteration is one run of the solver without its waits: load, flood (drawing each
// number) and its walk back, and writing out what the console collected.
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
        std::string why;
        if (!MapReady(solver, why)) {
            state.SkipWithError("map not found");
            break;
        }
        if (drawing) {
            AnimateSearch(solver);
        } else {
            solver.result = RunSearch(solver.maze, Search::BFS);
        }
        FlushConsole();
        reached = solver.result.verdict.reached;
        benchmark::DoNotOptimize(solver.result);
    }
    state.counters["cells"] = reached;
    CloseConsole();
    close(sink);
}

constexpr int MAZES = 1000;

// The mazes of the seeds 0 to 999, each generator in turn, perfect or with that share of loops.
std::vector<Maze> GeneratedMazes(int loopPercent) {
    std::vector<Maze> mazes;
    for (int seed = 0; seed < MAZES; seed++) {
        mazes.push_back(
            GenerateMaze({seed % GENERATORS, static_cast<uint64_t>(seed), loopPercent}));
    }
    return mazes;
}

// One iteration runs the search whole, its route found, on each of the 1,000 mazes, so its
// milliseconds are the microseconds of one search. The counters are averages over the mazes,
// worked out once before the timing: the cells reached, the route's steps where there is one,
// and the share of mazes where the search found a route and where that route is a shortest one.
void SolveGenerated(benchmark::State& state, Search search, int loopPercent) {
    std::vector<Maze> mazes = GeneratedMazes(loopPercent);
    double reached = 0;
    double steps = 0;
    int found = 0;
    int shortest = 0;
    for (const Maze& maze : mazes) {
        Verdict flooded = RunSearch(maze, Search::BFS).verdict;
        Verdict searched = RunSearch(maze, search).verdict;
        reached += searched.reached;
        steps += searched.steps;
        found += searched.steps > 0;
        shortest += searched.steps > 0 && searched.steps == flooded.steps;
    }
    for (auto _ : state) {
        for (const Maze& maze : mazes) {
            SearchResult result = RunSearch(maze, search);
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["reached"] = reached / MAZES;
    state.counters["steps"] = found > 0 ? steps / found : 0;
    state.counters["found_pct"] = 100.0 * found / MAZES;
    state.counters["shortest_pct"] = 100.0 * shortest / MAZES;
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
    for (int search = 0; search < SEARCHES; search++) {
        for (int loops : {0, 10}) {
            std::string name =
                "Search/" + std::string(SEARCH_NAMES[search]) + "/loops:" + std::to_string(loops);
            benchmark::RegisterBenchmark(name.c_str(), SolveGenerated, static_cast<Search>(search),
                                         loops)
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
