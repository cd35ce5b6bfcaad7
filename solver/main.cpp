#include <cstdio>

#include "console/console.h"
#include "solver/solver.h"

int main(int argc, char** argv) {
    Solver solver;
    if (!OpenConsole({.programName = "mazerun"})) {
        return 1;
    }
    SetCursorShape(0);
    FillWalls(solver);
    ReadOptions(solver, argc, argv);
    if (!SettleMap(solver)) {
        WritePlain("\n");
        CloseConsole();
        fprintf(stderr, "mazerun: no map file given\n");
        return 1;
    }
    DrawSolverScreen(solver);
    DrawSolverScreen(solver);
    ReadKey();
    CloseConsole();
    return 0;
}
