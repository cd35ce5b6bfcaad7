// The choice of map file and loading it.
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
    return before + FitInMiddle(name, room > 3 ? room : 3) + after;
}

}  // namespace

std::string MapFileProblem(const std::string& name) {
    Maze maze;
    std::string why;
    return LoadMapFile(name, maze, why) ? "" : why;
}

bool MapReady(Solver& solver, std::string& why) {
    return LoadMapFile(solver.mapName, solver.maze, why);
}

bool SettleMap(Solver& solver, std::string& broken) {
    std::string why;
    for (bool named = solver.mapGiven; !MapReady(solver, why); named = false) {
        if (named && errno == EINVAL) {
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
