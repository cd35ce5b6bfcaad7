// The command line: which map, how long to pause after each cell.
#include <climits>
#include <cstdlib>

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

// One map, named with -m or alone: a second is a mistake, not one of the two quietly left out.
std::string TakeMapName(Solver& solver, const char* name) {
    if (solver.mapGiven) {
        return "more than one map file: " + Printable(name);
    }
    solver.mapName = name;
    solver.mapGiven = true;
    return "";
}

std::string TakeDelay(Solver& solver, const char* text) {
    solver.delay = ParseDelay(text);
    return "";
}

constexpr Option<Solver> SOLVER_OPTIONS[] = {
    {'m', nullptr, "MAPFILE", TakeMapName},
    {'d', nullptr, "MILLISECONDS", TakeDelay},
    {0, nullptr, "MAPFILE", TakeMapName},
};

}  // namespace

CommandLine ReadOptions(Solver& solver, int argc, const char* const* argv) {
    return ReadCommandLine<Solver>(argc, argv, SOLVER_OPTIONS, solver, Printable);
}

void PickInstalledMap(Solver& solver, const char* installedMap) {
    if (!solver.mapGiven && !IsMapFile(solver.mapName.c_str()) && IsMapFile(installedMap)) {
        solver.mapName = installedMap;
    }
}
