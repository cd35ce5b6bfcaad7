// The command line, the choice of map file and loading it.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "maze/map_file.h"
#include "solver/solver.h"

void FillWalls(Solver& solver) {
    for (auto& column : solver.grid) {
        for (int32_t& cell : column) {
            cell = CELL_WALL;
        }
    }
}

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
            solver.mapGiven = true;
        } else if (strcmp(argv[i], "-d") == 0) {
            solver.delay = ParseDelay(argv[i + 1]);
        }
    }
}

void PickInstalledMap(Solver& solver, const char* installedMap) {
    if (!solver.mapGiven && !IsMapFile(solver.mapName.c_str()) && IsMapFile(installedMap)) {
        solver.mapName = installedMap;
    }
}

void PlaceMapByte(Solver& solver, int column, int row, unsigned char byte) {
    int32_t& cell = solver.grid[column][row];
    switch (KindOfByte(byte)) {
        case CellKind::FREE:
            cell = CELL_FREE;
            break;
        case CellKind::START:
            cell = CELL_FREE;
            solver.startColumn = column;
            solver.startRow = row;
            break;
        case CellKind::TARGET:
            cell = CELL_TARGET;
            solver.targetColumn = column;
            solver.targetRow = row;
            break;
        case CellKind::WALL:
            cell = CELL_WALL;
            break;
    }
}

bool LoadMap(Solver& solver) {
    std::FILE* file = std::fopen(solver.mapName.c_str(), "rb");
    if (!file) {
        return false;
    }
    ReadMapFile(file, [&solver](int column, int row, unsigned char byte) {
        PlaceMapByte(solver, column, row, byte);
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
