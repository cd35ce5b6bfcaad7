// The solver's screen: title bar, maze, map name; and the same maze as plain text.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "console/console.h"
#include "maze/map_file.h"
#include "maze/route.h"
#include "solver/solver.h"

namespace {

// A wall's bytes as the console shows them, for text that does not go through the console.
constexpr char WALL_GLYPHS_UTF8[] = "\u2591\u2591\u2591";

// The name row, centred. A name too long for the row is cut at its end rather than let run
// past the bottom right corner, which would scroll the whole maze up.
void DrawMapName(const std::string& name) {
    int column = (84 - DisplayWidth(name)) / 2;
    MoveCursor(column, SCREEN_ROWS);
    WritePlain(FitToWidth(name, SCREEN_COLUMNS - CursorColumn(), false));
}

// The pause after each cell in milliseconds: a maze seen through the view may take less than
// one for each.
std::string DelayText(const Solver& solver) {
    if (!SeenThroughView(solver.maze)) {
        return std::to_string(solver.delay);
    }
    char text[24];
    snprintf(text, sizeof text, "%.4g",
             std::chrono::duration<double, std::milli>(solver.cellTime).count());
    return text;
}

// While the flood runs with a delay, the delay and whether a key holds the flood.
std::string FloodState(const Solver& solver) {
    std::string state = "delay " + DelayText(solver) + " ms ";
    return solver.paused ? "paused  " + state : state;
}

// While the flood runs the title names the map, after the search unless it is bfs, and at its
// right end shows the delay when there is one; afterwards it tells what the search found. A long
// name gives way to the delay, cut in the middle, where the ends that tell names apart stay; the
// last column stays blank as the first is.
std::string TitleText(const Solver& solver) {
    std::string text = std::string(SOLVER_TITLE) + "  ";
    if (solver.maze.columns != MAP_COLUMNS || solver.maze.rows != MAP_ROWS) {
        text += std::to_string(solver.maze.columns) + "x" + std::to_string(solver.maze.rows) + "  ";
    }
    if (solver.solved) {
        return FitToWidth(text + ResultText(solver, SCREEN_COLUMNS - text.size()), SCREEN_COLUMNS);
    }
    if (solver.search != Search::BFS) {
        text += std::string(NameOf(solver.search)) + ": ";
    }
    bool paced = SeenThroughView(solver.maze) ? solver.cellTime.count() > 0 : solver.delay > 0;
    std::string state = paced ? "  " + FloodState(solver) : " ";
    int room = SCREEN_COLUMNS - static_cast<int>(text.size() + state.size());
    return text + FitToWidth(FitInMiddle(ShownMapName(solver.mapName), room), room) + state;
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace

// The solver shows no start marker: the flood's first number stands there.
CellLook MazeLook(Cell cell) {
    return cell == Cell::START ? CellLook::FREE : LookOf(cell);
}

// Walls in the terminal's own colours, everything else in the current ones.
void DrawCell(CellLook look) {
    if (look == CellLook::WALL) {
        WritePlain(CellGlyphs(look));
    } else {
        WriteColoured(CellGlyphs(look));
    }
}

// The screen is cleared in its own colours, not in those the last drawing left, which may be
// the title bar's.
void DrawSolverScreen(const Solver& solver) {
    SetBackground(COLOUR_BLACK);
    SetForeground(COLOUR_WHITE);
    ClearScreen();
    HideCursor();
    DrawTitle(solver);
    SetBackground(COLOUR_BLACK);
    SetForeground(COLOUR_WHITE);
    if (SeenThroughView(solver.maze)) {
        DrawView(solver);
        DrawMapName(ShownMapName(solver.mapName));
        return;
    }
    WriteColoured(" ");
    std::vector<CellLook> looks = SolverLooks(solver);
    for (int row = 0; row < solver.maze.rows; row++) {
        for (int column = 0; column < solver.maze.columns; column++) {
            DrawCell(looks[IndexOf(solver.maze, {column, row})]);
        }
        WritePlain("\n ");
    }
    DrawMapName(ShownMapName(solver.mapName));
}

// Its 80 characters fill row 1, so the cursor ends at column 1 of row 2.
void DrawTitle(const Solver& solver) {
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    MoveCursor(1, 1);
    WriteColoured(TitleText(solver));
}

std::vector<CellLook> SolverLooks(const Solver& solver) {
    const Maze& maze = solver.maze;
    std::vector<CellLook> looks(maze.cells.size());
    for (size_t index = 0; index < looks.size(); index++) {
        looks[index] = MazeLook(maze.cells[index]);
    }
    if (solver.solved) {
        for (Place place : solver.result.route) {
            looks[IndexOf(maze, place)] = CellLook::PATH;
        }
        if (solver.result.marksTarget) {
            looks[IndexOf(maze, maze.target)] = CellLook::TARGET;
        }
    }
    return looks;
}

void DrawMazeCell(const Solver& solver, Place place) {
    MoveCursor(ScreenColumn(place.column), ScreenRow(place.row));
    SetBackground(COLOUR_BLACK);
    SetForeground(COLOUR_WHITE);
    DrawCell(MazeLook(At(solver.maze, place)));
}

bool PutSolvedRows(const Solver& solver, const std::function<bool(std::string_view row)>& put) {
    std::vector<CellLook> looks = SolverLooks(solver);
    std::string text;
    for (int row = 0; row < solver.maze.rows; row++) {
        text = ' ';
        for (int column = 0; column < solver.maze.columns; column++) {
            CellLook look = looks[IndexOf(solver.maze, {column, row})];
            text += look == CellLook::WALL ? WALL_GLYPHS_UTF8 : CellGlyphs(look);
        }
        text += '\n';
        if (!put(text)) {
            return false;
        }
    }
    return true;
}

std::string FindingText(const Verdict& verdict, Search search) {
    switch (verdict.finding) {
        case Finding::PATH:
            // Only the flood's path is sure to be a shortest one.
            return (search == Search::BFS ? "shortest path " : "path ") +
                   Counted(verdict.steps, " step", " steps");
        case Finding::NO_PATH:
            return "no path";
        case Finding::NO_START:
            return "no start (M) in the map";
        case Finding::NO_TARGET:
            return "no target (X) in the map";
        case Finding::NO_START_NO_TARGET:
            return "no start (M) and no target (X) in the map";
    }
    return "";
}

std::string ResultText(const Solver& solver, size_t width) {
    const Verdict& verdict = solver.result.verdict;
    std::vector<std::string> clauses = {FindingText(verdict, solver.search)};
    if (solver.search != Search::BFS) {
        clauses.front() = std::string(NameOf(solver.search)) + ": " + clauses.front();
    }
    if (verdict.starts > 1) {
        clauses.push_back("last of " + std::to_string(verdict.starts) + " starts");
    }
    if (verdict.targets > 1) {
        clauses.push_back("last of " + std::to_string(verdict.targets) + " targets");
    }
    clauses.push_back(Counted(verdict.reached, " cell reached", " cells reached"));
    std::string text = clauses.front();
    for (size_t i = 1; i < clauses.size() && text.size() + 2 + clauses[i].size() <= width; i++) {
        text += ", " + clauses[i];
    }
    return text;
}

// The last move steps onto the target.
std::string DirectionsText(const Solver& solver) {
    if (solver.result.verdict.finding != Finding::PATH) {
        return ResultText(solver, 0);
    }
    constexpr const char* WORDS[] = {"left", "right", "up", "down"};
    std::vector<Place> walk = solver.result.route;
    walk.push_back(solver.maze.target);
    std::string text;
    for (const Leg& leg : Legs(walk)) {
        text += (text.empty() ? "" : ", ") + std::string(WORDS[static_cast<int>(leg.heading)]) +
                " " + std::to_string(leg.moves);
    }
    return text;
}
