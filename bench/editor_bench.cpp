// The editor's own work after a change of the grid: the title's path status found again, the
// memory the undo history holds for 1000 steps, and the whole window drawn before each key.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>

#include "console/console.h"
#include "editor/editor.h"

namespace {

// The search the title runs after every change, on the grid of a map file.
void Status(benchmark::State& state, const std::string& map) {
    auto editor = std::make_unique<Editor>();
    std::string message;
    if (!SetFileName(*editor, map) || LoadMaze(*editor, message) != LoadOutcome::READ) {
        state.SkipWithError("map not loaded");
        return;
    }
    std::string status;
    for (auto _ : state) {
        status = PathStatus(editor->maze);
        benchmark::DoNotOptimize(status);
    }
    state.SetLabel(status);
}

constexpr Cell KINDS[] = {Cell::WALL, Cell::FREE, Cell::START, Cell::TARGET};

void FillRandom(Maze& maze, std::mt19937& random) {
    for (Cell& cell : maze.cells) {
        cell = KINDS[random() % std::size(KINDS)];
    }
}

// One change of a kind, made as a key makes it: between BeginStep and EndStep.
using Change = void (*)(Editor&, int step);

void ToggleOneCell(Editor& editor, int step) {
    editor.cursorColumn = step % MAP_COLUMNS;
    editor.cursorRow = step / MAP_COLUMNS % MAP_ROWS;
    ToggleWall(editor);
}

// A row of varied cells shifted one way and back, so that each step moves most of the row.
void ShiftRow(Editor& editor, int step) {
    editor.cursorColumn = 0;
    editor.cursorRow = step / 2 % MAP_ROWS;
    (step % 2 ? InsertCell : DeleteCell)(editor);
}

// Every cell changed, as when a generated maze replaces the grid.
void ReplaceGrid(Editor& editor, int step) {
    for (size_t index = 0; index < editor.maze.cells.size(); index++) {
        editor.maze.cells[index] = KINDS[(step + index) % std::size(KINDS)];
    }
}

// The heap the history takes for 1000 steps of a kind, as the C library counts it in use.
void HistoryMemory(benchmark::State& state, Change change) {
    int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!OpenConsole({.programName = "bench", .outputFd = sink})) {
        state.SkipWithError("no console");
        return;
    }
    size_t bytes = 0;
    size_t cells = 0;
    for (auto _ : state) {
        auto editor = std::make_unique<Editor>();
        std::mt19937 random(1);
        FillRandom(editor->maze, random);
        size_t before = mallinfo2().uordblks;
        for (size_t step = 0; step < UNDO_STEPS; step++) {
            BeginStep(*editor);
            change(*editor, static_cast<int>(step));
            EndStep(*editor);
        }
        bytes = mallinfo2().uordblks - before;
        cells = 0;
        for (const Step& step : editor->history.steps) {
            cells += step.cells.size();
        }
        benchmark::DoNotOptimize(editor->history);
    }
    state.counters["steps"] = static_cast<double>(UNDO_STEPS);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["heap_bytes"] = static_cast<double>(bytes);
    CloseConsole();
    close(sink);
}

// What the key loop does before it waits for the next key: the whole window drawn from the
// state, and the console's difference sent, here after the marker moved one cell.
void DrawAfterAMove(benchmark::State& state, const std::string& map) {
    int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    auto editor = std::make_unique<Editor>();
    std::string message;
    if (!OpenConsole({.programName = "bench", .outputFd = sink}) || !SetFileName(*editor, map) ||
        LoadMaze(*editor, message) != LoadOutcome::READ) {
        state.SkipWithError("no console or map");
        return;
    }
    for (auto _ : state) {
        editor->cursorColumn = (editor->cursorColumn + 1) % MAP_COLUMNS;
        DrawEditor(*editor);
        FlushConsole();
    }
    CloseConsole();
    close(sink);
}

void RegisterAll() {
    for (const char* name : {"stdmap", "open", "spiral", "nopath"}) {
        benchmark::RegisterBenchmark((std::string("PathStatus/") + name).c_str(), Status,
                                     std::string(MAPS_DIR) + "/" + name + ".txt");
    }
    benchmark::RegisterBenchmark("DrawAfterAMove/stdmap", DrawAfterAMove,
                                 std::string(MAPS_DIR) + "/stdmap.txt");
    const std::pair<const char*, Change> changes[] = {
        {"OneCell", ToggleOneCell}, {"ShiftRow", ShiftRow}, {"WholeGrid", ReplaceGrid}};
    for (const auto& [name, change] : changes) {
        benchmark::RegisterBenchmark((std::string("HistoryOf1000Steps/") + name).c_str(),
                                     HistoryMemory, change)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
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
