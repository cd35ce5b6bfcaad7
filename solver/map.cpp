// The choice of map file and loading it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "base/text.h"
#include "console/console.h"
#include "maze/map_file.h"
#include "solver/solver.h"

namespace {

// Typed past the longest path the system takes, so that a longer one is refused whole by the
// system rather than cut to another name.
constexpr size_t ANSWER_MAX = 2 * PATH_MAX;

// "cannot read NAME: why" in one row: a long name keeps its two ends, the reason stays whole.
std::string RefusalLine(const std::string& name, const std::string& why) {
    const std::string before = "cannot read ";
    const std::string after = ": " + why;
    int room = SCREEN_COLUMNS - 1 - DisplayWidth(before) - DisplayWidth(after);
    return before + FitInMiddle(ShownMapName(name), room > 3 ? room : 3) + after;
}

}  // namespace

std::string MapFileProblem(const std::string& name) {
    Maze maze;
    std::string why;
    return LoadMapFile(name, maze, why) ? "" : why;
}

std::string ShownMapName(const std::string& name) {
    return name == STANDARD_INPUT ? STANDARD_INPUT_SHOWN : name;
}

void TakeMapFromInput(Solver& solver) {
    struct stat status;
    if (solver.mapGiven || fstat(STDIN_FILENO, &status) < 0 ||
        !(S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode))) {
        return;
    }
    solver.mapName = STANDARD_INPUT;
    solver.mapGiven = true;
    solver.mapNames.push_back(STANDARD_INPUT);
}

bool MapFromInput(const Solver& solver) {
    if (solver.mapName == STANDARD_INPUT) {
        return true;
    }
    // Named as /dev/stdin, or as a path to the same pipe or file.
    struct stat input;
    struct stat map;
    return !isatty(STDIN_FILENO) && fstat(STDIN_FILENO, &input) == 0 &&
           stat(solver.mapName.c_str(), &map) == 0 && input.st_dev == map.st_dev &&
           input.st_ino == map.st_ino;
}

// Standard input is read once: a second "-" finds it at its end, empty.
bool MapReady(Solver& solver, std::string& why) {
    if (solver.mapName == STANDARD_INPUT) {
        return ReadMapStream(STDIN_FILENO, solver.maze, why);
    }
    return LoadMapSource(solver.mapName, solver.maze, why);
}

bool SettleMap(Solver& solver, std::string& broken) {
    std::string why;
    for (bool named = solver.mapGiven; !MapReady(solver, why); named = false) {
        // A map that is there but breaks its format's rules: no other name is the one meant.
        bool broke = errno == EINVAL;
        bool there = solver.mapName == STANDARD_INPUT || IsMapFile(solver.mapName.c_str());
        if (named && broke && there) {
            broken = why;
            return false;
        }
        WritePlain(RefusalLine(solver.mapName, why) + "\n");
        WritePlain(MAP_PROMPT);
        if (ReadLine(solver.mapName, ANSWER_MAX) != LineOutcome::ACCEPTED) {
            return false;
        }
        WritePlain("\n");
    }
    return true;
}
