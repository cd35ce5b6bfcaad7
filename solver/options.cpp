// The command line: which map, how long to pause after each cell, and which search.
#include <climits>
#include <cstdlib>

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

constexpr Option<Solver> SOLVER_OPTIONS[] = {
    {'m', nullptr, "MAPFILE", TakeMapName},
    {'d', nullptr, "MILLISECONDS", TakeDelay},
    {0, nullptr, "MAPFILE", TakeMapName},
    // The search lab.
    {'a', "--algorithm", "NAME", TakeSearch},
    {0, "--compare", nullptr, TakeCompare},
    {0, "--stats", nullptr, TakeStats},
};

// What the options mean together, once all are read: "" or the mistake.
std::string CheckTogether(const Solver& solver, bool terminal) {
    if (solver.compare && solver.stats) {
        return "--compare and --stats do not go together";
    }
    if (solver.searchGiven && (solver.compare || solver.stats)) {
        return std::string("-a and ") + (solver.compare ? "--compare" : "--stats") +
               " do not go together";
    }
    bool several = solver.stats || (!terminal && !solver.compare);
    if (solver.mapNames.size() > 1 && !several) {
        return "more than one map file: " + Printable(solver.mapNames[1]);
    }
    return "";
}

}  // namespace

CommandLine ReadOptions(Solver& solver, int argc, const char* const* argv, bool terminal) {
    CommandLine line = ReadCommandLine<Solver>(argc, argv, SOLVER_OPTIONS, solver, Printable);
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
