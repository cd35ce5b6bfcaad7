// What the solver would find in the maze as it stands, for the title bar and the figures of `i`:
// searched by the same search, told from the same verdict and counted by the same figures.
#include <cstring>
#include <string>

#include "base/text.h"
#include "editor/editor.h"
#include "maze/figures.h"
#include "maze/search.h"

namespace {

std::string TextOf(const Verdict& verdict) {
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

// Compared byte for byte: the cells of a big maze are many, and this is done before each screen.
bool SameCells(const Maze& a, const Maze& b) {
    return a.columns == b.columns && a.rows == b.rows &&
           memcmp(a.cells.data(), b.cells.data(), a.cells.size() * sizeof(Cell)) == 0;
}

// The search works on a copy of the maze, so that an edit made while it goes on cannot move the
// cells under it; the edit starts it again instead.
void RestartStatus(Editor& editor) {
    StatusCache& status = editor.status;
    status.maze = editor.maze;
    StartSearch(status.run, status.maze, Search::BFS);
    status.searching = true;
    status.known = false;
}

}  // namespace

std::string PathStatus(const Maze& maze) {
    return TextOf(RunSearch(maze, Search::BFS).verdict);
}

std::string StatusText(Editor& editor) {
    StatusCache& status = editor.status;
    if (!(status.known || status.searching) || !SameCells(status.maze, editor.maze)) {
        RestartStatus(editor);
    }
    if (status.searching) {
        WorkOnStatus(editor);
    }
    if (!status.known) {
        return Utf8() ? "checking\u2026" : "checking...";
    }
    return status.text;
}

bool StatusPending(const Editor& editor) {
    return editor.status.searching;
}

bool WorkOnStatus(Editor& editor) {
    StatusCache& status = editor.status;
    if (!status.searching) {
        return false;
    }
    Reached reached;
    for (int step = 0; step < STATUS_SLICE; step++) {
        if (!SearchStep(status.run, status.maze, reached)) {
            SearchResult result;
            FinishSearch(status.run, status.maze, result);
            status.run = SearchRun();
            status.text = TextOf(result.verdict);
            status.known = true;
            status.searching = false;
            return true;
        }
    }
    return false;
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
