// The command line: which map, how long to pause after each cell, and how the solved maze is
// shared.
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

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

std::string TakeSvg(Solver& solver, const char*) {
    solver.svg = true;
    return "";
}

std::string TakeNoPath(Solver& solver, const char*) {
    solver.noPath = true;
    return "";
}

std::string TakeDirections(Solver& solver, const char*) {
    solver.directions = true;
    return "";
}

// One recording, to a file named: a second name is as much a mistake as a second map.
std::string TakeCast(Solver& solver, const char* file) {
    if (solver.cast) {
        return "more than one recording file: " + Printable(file);
    }
    if (file[0] == '\0') {
        return "--cast needs a file name";
    }
    solver.cast = true;
    solver.castName = file;
    return "";
}

constexpr Option<Solver> SOLVER_OPTIONS[] = {
    {'m', nullptr, "MAPFILE", TakeMapName},
    {'d', nullptr, "MILLISECONDS", TakeDelay},
    {0, "--svg", nullptr, TakeSvg},
    {0, "--no-path", nullptr, TakeNoPath},
    {0, "--directions", nullptr, TakeDirections},
    {0, "--cast", "FILE", TakeCast},
    {0, nullptr, "MAPFILE", TakeMapName},
};

// A picture, the route in words and a recording of the screen are each a run of their own: the
// first two print instead of drawing, and the last records the drawing. Only the picture has a
// path to leave out.
std::string ShareMistake(const Solver& solver) {
    std::vector<const char*> given;
    const std::pair<const char*, bool> ways[] = {
        {"--svg", solver.svg}, {"--directions", solver.directions}, {"--cast", solver.cast}};
    for (auto [option, on] : ways) {
        if (on) {
            given.push_back(option);
        }
    }
    if (given.size() > 1) {
        return std::string(given[0]) + " and " + given[1] + " cannot be used together";
    }
    return solver.noPath && !solver.svg ? "--no-path goes with --svg only" : "";
}

}  // namespace

CommandLine ReadOptions(Solver& solver, int argc, const char* const* argv) {
    CommandLine line = ReadCommandLine<Solver>(argc, argv, SOLVER_OPTIONS, solver, Printable);
    if (line.asked == Asked::RUN) {
        line.mistake = ShareMistake(solver);
        line.asked = line.mistake.empty() ? Asked::RUN : Asked::MISTAKE;
    }
    return line;
}

void PickInstalledMap(Solver& solver, const char* installedMap) {
    if (!solver.mapGiven && !IsMapFile(solver.mapName.c_str()) && IsMapFile(installedMap)) {
        solver.mapName = installedMap;
    }
}
