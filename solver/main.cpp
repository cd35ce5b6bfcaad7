#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "solver/solver.h"

namespace {

// Output to a file or a pipe gets the solved maze as text: no escape sequences, no pauses and
// no key to wait for, and no prompt, since nobody may be there to answer it.
int RunHeadless(Solver& solver) {
    if (!MapReady(solver)) {
        fprintf(stderr, "mazerun: %s is not a readable map file\n", solver.mapName.c_str());
        return 1;
    }
    solver.drawing = false;
    FloodFill(solver, solver.startColumn, solver.startRow);
    TracePath(solver);
    fputs(FormatSolvedRows(solver).c_str(), stdout);
    puts(ResultText(solver).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Solver solver;
    FillWalls(solver);
    ReadOptions(solver, argc, argv);
    if (!isatty(STDOUT_FILENO)) {
        return RunHeadless(solver);
    }
    if (!OpenConsole({.programName = "mazerun"})) {
        return 1;
    }
    SetCursorShape(0);
    if (!SettleMap(solver)) {
        WritePlain("\n");
        CloseConsole();
        fprintf(stderr, "mazerun: no map file given\n");
        return 1;
    }
    DrawSolverScreen(solver);
    FloodFill(solver, solver.startColumn, solver.startRow);
    TracePath(solver);
    DrawSolverScreen(solver);
    ReadKey();
    CloseConsole();
    return 0;
}
