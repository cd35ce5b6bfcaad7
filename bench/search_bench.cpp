// Loading a map and the flood with its walk back, with the console drawing into /dev/null; each
// search on the same 1,000 generated mazes and on large ones, against a plain breadth-first
// search written here; and reading a large map.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "maze/generate.h"
#include "maze/map_file.h"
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

// The yardstick: a plain breadth-first search over a flat array, as anyone would write it, with
// the route walked back from the target by falling distances, in memory of its own each time as
// the solver's one search has. Returns the cells reached.
size_t PlainBfs(const Maze& maze, std::vector<int32_t>& distance, std::vector<uint32_t>& queue,
                std::vector<uint32_t>& route) {
    const int columns = maze.columns;
    const size_t cells = maze.cells.size();
    distance.assign(cells, 0);
    queue.clear();
    route.clear();
    uint32_t start = static_cast<uint32_t>(IndexOf(maze, maze.start));
    distance[start] = 1;
    queue.push_back(start);
    for (size_t head = 0; head < queue.size(); head++) {
        uint32_t at = queue[head];
        int column = static_cast<int>(at % columns);
        const uint32_t beside[] = {at - 1, at + 1, at - columns, at + columns};
        const bool inside[] = {column > 0, column + 1 < columns, at >= uint32_t(columns),
                               at + columns < cells};
        for (int i = 0; i < 4; i++) {
            if (inside[i] && distance[beside[i]] == 0 && maze.cells[beside[i]] == Cell::FREE) {
                distance[beside[i]] = distance[at] + 1;
                queue.push_back(beside[i]);
            }
        }
    }
    uint32_t target = static_cast<uint32_t>(IndexOf(maze, maze.target));
    int32_t best = 0;
    uint32_t at = target;
    for (uint32_t next : {target - 1, target + 1, target - columns, target + columns}) {
        if (next < cells && distance[next] > 0 && (best == 0 || distance[next] < best)) {
            best = distance[next];
            at = next;
        }
    }
    while (best > 0) {
        route.push_back(at);
        int column = static_cast<int>(at % columns);
        const uint32_t beside[] = {at - 1, at + 1, at - columns, at + columns};
        const bool inside[] = {column > 0, column + 1 < columns, at >= uint32_t(columns),
                               at + columns < cells};
        best--;
        for (int i = 0; i < 4 && best > 0; i++) {
            if (inside[i] && distance[beside[i]] == best) {
                at = beside[i];
                break;
            }
        }
    }
    return queue.size();
}

// The yardstick on the 1,000 mazes of SolveGenerated.
void PlainGenerated(benchmark::State& state, int loopPercent) {
    std::vector<Maze> mazes = GeneratedMazes(loopPercent);
    for (auto _ : state) {
        for (const Maze& maze : mazes) {
            std::vector<int32_t> distance;
            std::vector<uint32_t> queue;
            std::vector<uint32_t> route;
            benchmark::DoNotOptimize(PlainBfs(maze, distance, queue, route));
            benchmark::DoNotOptimize(route);
        }
    }
}

// One large maze a size and a share of loops, made once.
const Maze& LargeMaze(int side, int loopPercent) {
    static std::vector<std::pair<std::pair<int, int>, Maze>> made;
    for (const auto& [key, maze] : made) {
        if (key == std::pair{side, loopPercent}) {
            return maze;
        }
    }
    made.push_back({{side, loopPercent},
                    GenerateMaze({.generator = 0,
                                  .seed = 1,
                                  .loopPercent = loopPercent,
                                  .columns = side,
                                  .rows = side})});
    return made.back().second;
}

// A search on a large maze; its items are the cells it reached, so items per second gives the
// nanoseconds a cell.
void SolveLarge(benchmark::State& state, Search search, int side, int loopPercent) {
    const Maze& maze = LargeMaze(side, loopPercent);
    size_t reached = 0;
    for (auto _ : state) {
        SearchResult result = RunSearch(maze, search);
        reached = result.reached.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * reached));
}

void PlainLarge(benchmark::State& state, int side, int loopPercent) {
    const Maze& maze = LargeMaze(side, loopPercent);
    size_t reached = 0;
    for (auto _ : state) {
        std::vector<int32_t> distance;
        std::vector<uint32_t> queue;
        std::vector<uint32_t> route;
        reached = PlainBfs(maze, distance, queue, route);
        benchmark::DoNotOptimize(route);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * reached));
}

// Reading a 4096x4096 map in format 2, against reading its bytes into memory and no more.
std::string LargeMapFile() {
    std::string path = "/tmp/search_bench_4096.maze";
    if (FILE* file = fopen(path.c_str(), "wb")) {
        std::string text = FormatMap(LargeMaze(4096, 10));
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    return path;
}

void ReadMap(benchmark::State& state, bool parse) {
    static const std::string path = LargeMapFile();
    size_t bytes = 0;
    for (auto _ : state) {
        if (parse) {
            Maze maze;
            std::string error;
            benchmark::DoNotOptimize(LoadMapFile(path, maze, error));
            bytes = maze.cells.size() + maze.cells.size() / maze.columns;
        } else {
            std::string text;
            FILE* file = fopen(path.c_str(), "rb");
            char buffer[1 << 16];
            for (size_t count; file && (count = fread(buffer, 1, sizeof buffer, file)) > 0;) {
                text.append(buffer, count);
            }
            if (file) {
                fclose(file);
            }
            bytes = text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Text output of a solved large maze, as mazerun prints it to a pipe, against a plain loop that
// writes the same text a cell at a time; items are the cells.
void PrintSolved(benchmark::State& state, bool plain) {
    Solver solver;
    solver.maze = LargeMaze(4096, 10);
    solver.result = RunSearch(solver.maze, Search::BFS);
    solver.solved = true;
    for (auto _ : state) {
        std::string text;
        if (plain) {
            std::vector<bool> route(solver.maze.cells.size());
            for (Place place : solver.result.route) {
                route[IndexOf(solver.maze, place)] = true;
            }
            for (int row = 0; row < solver.maze.rows; row++) {
                text += ' ';
                for (int column = 0; column < solver.maze.columns; column++) {
                    size_t index = IndexOf(solver.maze, {column, row});
                    Cell cell = solver.maze.cells[index];
                    text += route[index]           ? " o "
                            : cell == Cell::WALL   ? "\u2591\u2591\u2591"
                            : cell == Cell::TARGET ? " X "
                                                   : "   ";
                }
                text += '\n';
            }
        } else {
            PutSolvedRows(solver, [&text](std::string_view row) {
                text += row;
                return true;
            });
        }
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * solver.maze.cells.size()));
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
    for (int loops : {0, 10}) {
        benchmark::RegisterBenchmark(("Search/plain/loops:" + std::to_string(loops)).c_str(),
                                     PlainGenerated, loops)
            ->Unit(benchmark::kMillisecond);
    }
    for (int side : {512, 4096}) {
        for (int loops : {0, 10}) {
            std::string size = "/" + std::to_string(side) + "/loops:" + std::to_string(loops);
            for (int search = 0; search < SEARCHES; search++) {
                benchmark::RegisterBenchmark(
                    ("Large/" + std::string(SEARCH_NAMES[search]) + size).c_str(), SolveLarge,
                    static_cast<Search>(search), side, loops)
                    ->Unit(benchmark::kMillisecond);
            }
            benchmark::RegisterBenchmark(("Large/plain" + size).c_str(), PlainLarge, side, loops)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Read/4096/map", ReadMap, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Text/4096/solver", PrintSolved, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Text/4096/plain", PrintSolved, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Read/4096/bytes", ReadMap, false)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
