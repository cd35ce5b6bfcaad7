// The command line: which map, how long to pause after each cell, which search, and how the
// solved maze is shared.
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/text.h"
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

// Named with -m or alone. Whether a second may follow depends on the whole command line, so
// ReadOptions tells that at the end.
std::string TakeMapName(Solver& solver, const char* name) {
    if (!solver.mapGiven) {
        solver.mapName = name;
        solver.mapGiven = true;
    }
    solver.mapNames.push_back(name);
    return "";
}

std::string TakeDelay(Solver& solver, const char* text) {
    solver.delay = ParseDelay(text);
    solver.delayGiven = true;
    return "";
}

std::string SearchList() {
    std::string list;
    for (std::string_view name : SEARCH_NAMES) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

std::string TakeSearch(Solver& solver, const char* name) {
    int search = FindSearch(name);
    if (search < 0) {
        return "unknown search " + Printable(name) + "; the searches are " + SearchList();
    }
    solver.search = static_cast<Search>(search);
    solver.searchGiven = true;
    return "";
}

std::string TakeCompare(Solver& solver, const char*) {
    solver.compare = true;
    return "";
}

std::string TakeStats(Solver& solver, const char*) {
    solver.stats = true;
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

// The text is shown as typed in the mistake, so control characters are made safe first.
std::string TakeFrom(Solver& solver, const char* text) {
    return ReadChosenPlace(solver.from, Printable(text));
}

std::string TakeTo(Solver& solver, const char* text) {
    return ReadChosenPlace(solver.to, Printable(text));
}

constexpr Option<Solver> SOLVER_OPTIONS[] = {
    {'m', nullptr, "MAPFILE", TakeMapName},
    {'d', nullptr, "MILLISECONDS", TakeDelay},
    {0, nullptr, "MAPFILE", TakeMapName},
    // Which search, or all of them side by side, or the maze's figures.
    {'a', "--algorithm", "NAME", TakeSearch},
    {0, "--from", "X,Y", TakeFrom},
    {0, "--to", "X,Y", TakeTo},
    {0, "--compare", nullptr, TakeCompare},
    {0, "--stats", nullptr, TakeStats},
    // Sharing the solved maze.
    {0, "--svg", nullptr, TakeSvg},
    {0, "--no-path", nullptr, TakeNoPath},
    {0, "--directions", nullptr, TakeDirections},
    {0, "--cast", "FILE", TakeCast},
};

// What the options mean together, once all are read: "" or the mistake. The comparison, the
// figures, a picture, the route in words and a recording are each a run of their own: the first
// four print instead of drawing, and the last records the drawing. A search may be chosen for
// any but the first two, and only the picture has a path to leave out.
std::string CheckTogether(const Solver& solver, bool terminal) {
    std::vector<const char*> given;
    const std::pair<const char*, bool> ways[] = {{"--compare", solver.compare},
                                                 {"--stats", solver.stats},
                                                 {"--svg", solver.svg},
                                                 {"--directions", solver.directions},
                                                 {"--cast", solver.cast}};
    for (auto [option, on] : ways) {
        if (on) {
            given.push_back(option);
        }
    }
    if (given.size() > 1) {
        return std::string(given[0]) + " and " + given[1] + " cannot be used together";
    }
    if (solver.searchGiven && (solver.compare || solver.stats)) {
        return std::string("-a and ") + given[0] + " cannot be used together";
    }
    if (solver.noPath && !solver.svg) {
        return "--no-path goes with --svg only";
    }
    bool several = solver.stats || solver.directions ||
                   (!terminal && !solver.compare && !solver.svg && !solver.cast);
    if (solver.mapNames.size() > 1 && !several) {
        return "more than one map file: " + Printable(solver.mapNames[1]);
    }
    return "";
}

}  // namespace

CommandLine ReadOptions(Solver& solver, int argc, const char* const* argv, bool terminal) {
    CommandLine line = ReadCommandLine<Solver>(argc, argv, SOLVER_OPTIONS, solver);
    if (line.asked == Asked::RUN) {
        line.mistake = CheckTogether(solver, terminal);
        line.asked = line.mistake.empty() ? Asked::RUN : Asked::MISTAKE;
    }
    return line;
}

void PickInstalledMap(Solver& solver, const char* installedMap) {
    if (!solver.mapGiven && !IsMapFile(solver.mapName.c_str()) && IsMapFile(installedMap)) {
        solver.mapName = installedMap;
    }
}
