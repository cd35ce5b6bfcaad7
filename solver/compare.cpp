// Every search on one maze, side by side.
#include <cstdio>
#include <string>

#include "solver/solver.h"

namespace {

std::string Row(std::string_view name, const std::string& steps, const std::string& reached,
                const std::string& shortest) {
    char row[64];
    snprintf(row, sizeof row, "%-6.*s  %5s  %7s  %s\n", static_cast<int>(name.size()), name.data(),
             steps.c_str(), reached.c_str(), shortest.c_str());
    return row;
}

}  // namespace

// bfs comes first, so its steps are known before any path is judged against them. The flood would
// run without markers, from the top left cell, where every other search has nothing to look for.
std::string FormatComparison(const Maze& maze) {
    std::string text = Row("search", "steps", "reached", "shortest");
    bool markers = maze.starts > 0 && maze.targets > 0;
    int shortest = 0;
    for (int search = 0; search < SEARCHES; search++) {
        Verdict verdict;
        if (markers) {
            verdict = RunSearch(maze, static_cast<Search>(search)).verdict;
        }
        bool path = verdict.finding == Finding::PATH;
        if (search == static_cast<int>(Search::BFS)) {
            shortest = verdict.steps;
        }
        text += Row(SEARCH_NAMES[search], path ? std::to_string(verdict.steps) : "-",
                    std::to_string(verdict.reached),
                    path ? (verdict.steps == shortest ? "yes" : "no") : "-");
    }
    return text;
}
