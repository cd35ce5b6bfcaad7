// The choice of map file and loading it.
#include <cstdio>

#include "console/console.h"
#include "maze/map_file.h"
#include "solver/solver.h"

bool LoadMap(Solver& solver) {
    std::FILE* file = std::fopen(solver.mapName.c_str(), "rb");
    if (!file) {
        return false;
    }
    ReadMapFile(file, [&solver](int column, int row, unsigned char byte) {
        PlaceMapByte(solver.maze, column, row, byte);
    });
    std::fclose(file);
    return true;
}

// A longer name is never cut short, since the shortened name could be another file.
bool MapReady(Solver& solver) {
    return solver.mapName.size() <= MAP_NAME_MAX && IsMapFile(solver.mapName.c_str()) &&
           LoadMap(solver);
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
