// What the solver would find in the maze as it stands, for the title bar and the figures of `i`:
// searched by the same search, told from the same verdict and counted by the same figures.
#include <string>

#include "editor/editor.h"
#include "maze/figures.h"
#include "maze/search.h"

std::string PathStatus(const Maze& maze) {
    Verdict verdict = RunSearch(maze, Search::BFS).verdict;
    std::string text;
    switch (verdict.finding) {
        case Finding::PATH:
            text = "path " + std::to_string(verdict.steps);
            break;
        case Finding::NO_PATH:
            text = "no path";
            break;
        case Finding::NO_START:
            text = "no start";
            break;
        case Finding::NO_TARGET:
            text = "no target";
            break;
        case Finding::NO_START_NO_TARGET:
            text = "no start, no target";
            break;
    }
    if (verdict.starts > 1) {
        text += ", " + std::to_string(verdict.starts) + " starts";
    }
    if (verdict.targets > 1) {
        text += ", " + std::to_string(verdict.targets) + " targets";
    }
    return text;
}

// The path's cells, start and target included, are its steps and one; its share is of the free
// cells, as mazerun --stats gives it.
std::string FiguresText(const Maze& maze) {
    MazeFigures figures = CountFigures(maze);
    auto number = [](int value) { return std::to_string(value); };
    auto percent = [&figures](int part) {
        return " (" + std::to_string(Percent(part, figures.freeCells)) + "%)";
    };
    std::string text = "free " + number(figures.freeCells) + ", dead ends " +
                       number(figures.deadEnds) + percent(figures.deadEnds) + ", junctions " +
                       number(figures.junctions) + ", loops " + number(figures.loops) + ", parts " +
                       number(figures.components) + ", ";
    if (!figures.path) {
        return text + "no path";
    }
    return text + "path " + number(figures.pathSteps) + percent(figures.pathSteps + 1);
}

void ShowFigures(Editor& editor) {
    editor.message = FiguresText(editor.maze);
}
