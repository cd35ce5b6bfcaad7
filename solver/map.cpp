// The command line, the choice of map file and loading it.
#include <climits>
#include <cstdio>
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

void ReadOptions(Solver& solver, int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "-m") == 0) {
            solver.mapName = argv[i + 1];
        } else if (strcmp(argv[i], "-d") == 0) {
            solver.delay = ParseDelay(argv[i + 1]);
        }
    }
}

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
        bool tooLong = false;
        if (!ReadWord(solver.mapName, MAP_NAME_MAX, tooLong)) {
            return false;
        }
        ready = !tooLong && MapReady(solver);
    }
    return true;
}
