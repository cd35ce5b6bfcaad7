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
