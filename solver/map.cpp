// The choice of map file and loading it.
#include <string>

#include "console/console.h"
#include "maze/map_file.h"
#include "solver/solver.h"

// A longer name is never cut short, since the shortened name could be another file.
bool MapReady(Solver& solver) {
    std::string error;
    return solver.mapName.size() <= MAP_NAME_MAX && LoadMapFile(solver.mapName, solver.maze, error);
}

bool SettleMap(Solver& solver) {
    bool ready = MapReady(solver);
    while (!ready) {
        WritePlain(MAP_PROMPT);
        // Typed past the longest name, to be refused whole rather than cut to another name.
        if (ReadLine(solver.mapName, 4 * MAP_NAME_MAX) != LineOutcome::ACCEPTED) {
            return false;
        }
        WritePlain("\n");
        ready = MapReady(solver);
    }
    return true;
}
