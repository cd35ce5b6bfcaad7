// Counting the free cells, their neighbours and their groups.
#include "maze/figures.h"

#include <vector>

#include "maze/search.h"

namespace {

// Marks the group of free cells that holds place, a cell at a time from a stack.
void MarkGroup(const Maze& maze, std::vector<bool>& seen, Place place) {
    // Each cell is marked seen as it is pushed, not as it is popped, so no cell enters the stack
    // twice.
    std::vector<Place> stack = {place};
    seen[IndexOf(maze, place)] = true;
    while (!stack.empty()) {
        Place cell = stack.back();
        stack.pop_back();
        for (int heading = 0; heading < HEADINGS; heading++) {
            Place next = Moved(cell, heading);
            if (IsOpen(maze, next) && !seen[IndexOf(maze, next)]) {
                seen[IndexOf(maze, next)] = true;
                stack.push_back(next);
            }
        }
    }
}

}  // namespace

MazeFigures CountFigures(const Maze& maze) {
    MazeFigures figures;
    std::vector<bool> seen(maze.cells.size(), false);
    int edges = 0;
    for (int row = 0; row < maze.rows; row++) {
        for (int column = 0; column < maze.columns; column++) {
            Place place = {column, row};
            if (!IsOpen(maze, place)) {
                continue;
            }
            int neighbours = 0;
            for (int heading = 0; heading < HEADINGS; heading++) {
                // Counts the free cells among the four around this one: 1 makes a dead end, 3 or 4
                // a junction.
                neighbours += IsOpen(maze, Moved(place, heading));
            }
            figures.freeCells++;
            figures.deadEnds += neighbours == 1;
            figures.junctions += neighbours >= 3;
            // Only the right and down neighbours are counted, so each edge between two free cells
            // is counted once, from its left or upper cell.
            edges += IsOpen(maze, Moved(place, static_cast<int>(Heading::RIGHT))) +
                     IsOpen(maze, Moved(place, static_cast<int>(Heading::DOWN)));
            if (!seen[IndexOf(maze, place)]) {
                figures.components++;
                MarkGroup(maze, seen, place);
            }
        }
    }
    // Edges minus cells plus components counts the independent cycles. An open 2x2 block has 4
    // cells, 4 edges and 1 component: 4 - 4 + 1 = 1 loop.
    figures.loops = edges - figures.freeCells + figures.components;
    Verdict verdict = RunSearch(maze, Search::BFS).verdict;
    figures.path = verdict.finding == Finding::PATH;
    figures.pathSteps = verdict.steps;
    return figures;
}

int Percent(int part, int whole) {
    // Rounds 100 * part / whole to the nearest, a half up, in integers: part 1 of whole 8 gives
    // (200 + 8) / 16 = 13, where the exact value is 12.5.
    return whole > 0 ? (200 * part + whole) / (2 * whole) : 0;
}

std::string FormatFigures(const MazeFigures& figures) {
    auto line = [](const char* name, int value) { return name + std::to_string(value) + "\n"; };
    std::string text = line("free cells ", figures.freeCells);
    text += "dead ends " + std::to_string(figures.deadEnds) + " (" +
            std::to_string(Percent(figures.deadEnds, figures.freeCells)) + "%)\n";
    text += line("junctions ", figures.junctions);
    text += line("loops ", figures.loops);
    text += line("components ", figures.components);
    int pathCells = 0;
    if (figures.path) {
        text += "shortest path " + std::to_string(figures.pathSteps) +
                (figures.pathSteps == 1 ? " step\n" : " steps\n");
        // A path of N steps passes through N + 1 cells, start and target included; with no path
        // the share is 0%.
        pathCells = figures.pathSteps + 1;
    } else {
        text += "no path\n";
    }
    text += "path share " + std::to_string(Percent(pathCells, figures.freeCells)) + "%\n";
    return text;
}
