// The command line: which map, how long to pause after each cell.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "maze/map_file.h"
#include "solver/solver.h"

int ParseDelay(const char* text) {
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

namespace {

void Ignore(Solver& solver, const char* argument) {
    solver.ignored += (solver.ignored.empty() ? "" : " ") + Printable(argument);
}

}  // namespace

void ReadOptions(Solver& solver, int argc, const char* const* argv) {
    if (argc == 2 && argv[1][0] != '-') {
        solver.mapName = argv[1];
        solver.mapGiven = true;
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "-m") == 0) {
            solver.mapName = argv[i + 1];
            solver.mapGiven = true;
        } else if (strcmp(argv[i], "-d") == 0) {
            solver.delay = ParseDelay(argv[i + 1]);
        } else {
            Ignore(solver, argv[i]);
            Ignore(solver, argv[i + 1]);
        }
    }
    if (i < argc) {  // an option, or a word, with no value after it
        Ignore(solver, argv[i]);
    }
}

void PickInstalledMap(Solver& solver, const char* installedMap) {
    if (!solver.mapGiven && !IsMapFile(solver.mapName.c_str()) && IsMapFile(installedMap)) {
        solver.mapName = installedMap;
    }
}
