// The choice of map file and loading it.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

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

std::string MapFileProblem(const std::string& name) {
    struct stat status;
    if (stat(name.c_str(), &status) < 0) {
        return strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return strerror(EISDIR);
    }
    return S_ISREG(status.st_mode) ? "" : "not a plain file";
}

bool MapReady(Solver& solver, std::string& why) {
    why = MapFileProblem(solver.mapName);
    if (why.empty() && !LoadMap(solver)) {
        why = strerror(errno);
    }
    return why.empty();
}

bool SettleMap(Solver& solver) {
    std::string why;
    while (!MapReady(solver, why)) {
        WritePlain(RefusalLine(solver.mapName, why) + "\n");
        WritePlain(MAP_PROMPT);
        if (ReadLine(solver.mapName, ANSWER_MAX) != LineOutcome::ACCEPTED) {
            return false;
        }
        WritePlain("\n");
    }
    return true;
}
