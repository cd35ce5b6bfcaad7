// A maze larger than the window is seen through part of it: the view, as many cells as the
// window's grid holds at three columns a cell, or the overview, two cells a character (the upper
// and the lower half of a block, each in its cell's colour), six times as many. Either follows
// the search, so that the newest cell is always in sight, and the keys move it afterwards. Each
// drawing comes whole from the solver's state, so that the search, a step back, a key or the
// overview switched on draw alike.
#include <algorithm>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "solver/solver.h"

namespace {

constexpr int VIEW_COLUMNS = (SCREEN_COLUMNS - 2) / CELL_WIDTH;
constexpr int VIEW_ROWS = SCREEN_ROWS - 2;
constexpr int OVERVIEW_COLUMNS = SCREEN_COLUMNS - 2;
constexpr int OVERVIEW_ROWS = 2 * VIEW_ROWS;

// PC palette indices of the overview's colours, all of them backgrounds a cell may take.
constexpr int COLOUR_BLUE = 1;
constexpr int COLOUR_GREEN = 2;
constexpr int COLOUR_CYAN = 3;
constexpr int COLOUR_RED = 4;
constexpr int COLOUR_MAGENTA = 5;
constexpr int COLOUR_BROWN = 6;
// Reached cells by how far, nearest first.
constexpr int DISTANCE_COLOURS[] = {COLOUR_BLUE, COLOUR_CYAN, COLOUR_MAGENTA};

constexpr char UPPER_HALF_BLOCK[] = "\u2580";

// How many cells the view or the overview shows across and down.
Place Span(const Solver& solver) {
    return solver.overview ? Place{OVERVIEW_COLUMNS, OVERVIEW_ROWS}
                           : Place{VIEW_COLUMNS, VIEW_ROWS};
}

// The top left cell shown: the view's corner kept inside the maze, or the maze's first cell
// where the maze is smaller. The corner itself is kept as it is, so that the view and the
// overview each show what they showed before z switched between them.
Place Corner(const Solver& solver) {
    Place span = Span(solver);
    return {std::clamp(solver.view.column, 0, std::max(0, solver.maze.columns - span.column)),
            std::clamp(solver.view.row, 0, std::max(0, solver.maze.rows - span.row))};
}

// The number of the cell at index as far as the animation has drawn, or 0.
int32_t ShownNumber(const Solver& solver, size_t index) {
    if (solver.shown == 0) {
        return 0;  // nothing drawn yet, and perhaps nothing searched
    }
    uint32_t order = solver.order[index];
    return order != 0 && order <= solver.shown ? solver.result.reached[order - 1].number : 0;
}

// The look of a cell as the solver shows it at three columns: the maze's, a number drawn on it,
// or once solved the route.
void DrawViewCell(const Solver& solver, Place place) {
    size_t index = IndexOf(solver.maze, place);
    int32_t number = solver.solved ? 0 : ShownNumber(solver, index);
    if (number != 0) {
        WritePlain(CellNumber(number));
        return;
    }
    CellLook look = solver.solved ? solver.looks[index] : MazeLook(solver.maze.cells[index]);
    SetBackground(COLOUR_BLACK);
    SetForeground(COLOUR_WHITE);
    DrawCell(look);
}

void DrawCells(const Solver& solver) {
    Place corner = Corner(solver);
    for (int row = 0; row < VIEW_ROWS; row++) {
        MoveCursor(1, ScreenRow(row));
        WritePlain(" ");
        for (int column = 0; column < VIEW_COLUMNS; column++) {
            Place place = {corner.column + column, corner.row + row};
            if (Inside(solver.maze, place)) {
                DrawViewCell(solver, place);
            } else {
                WritePlain("   ");
            }
        }
        WritePlain(" ");
    }
}

// The colour a cell has in the overview: the start and the target their own, then the route
// once solved, walls, and reached cells by how far they are from where the search began.
int OverviewColour(const Solver& solver, Place place) {
    if (!Inside(solver.maze, place)) {
        return COLOUR_BLACK;
    }
    size_t index = IndexOf(solver.maze, place);
    Cell cell = solver.maze.cells[index];
    if (cell == Cell::START) {
        return COLOUR_GREEN;
    }
    CellLook look = solver.solved ? solver.looks[index] : MazeLook(cell);
    if (look == CellLook::TARGET) {
        return COLOUR_RED;
    }
    if (look == CellLook::PATH) {
        return COLOUR_BROWN;
    }
    if (look == CellLook::WALL) {
        return COLOUR_LIGHT_GREY;
    }
    int64_t number = ShownNumber(solver, index);
    if (number == 0) {
        return COLOUR_BLACK;
    }
    int64_t shade = number * std::size(DISTANCE_COLOURS) / (int64_t{solver.farthest} + 1);
    return DISTANCE_COLOURS[std::clamp<int64_t>(shade, 0, std::size(DISTANCE_COLOURS) - 1)];
}

void DrawOverview(const Solver& solver) {
    Place corner = Corner(solver);
    for (int row = 0; row < VIEW_ROWS; row++) {
        MoveCursor(1, ScreenRow(row));
        WritePlain(" ");
        for (int column = 0; column < OVERVIEW_COLUMNS; column++) {
            Place upper = {corner.column + column, corner.row + 2 * row};
            SetForeground(OverviewColour(solver, upper));
            SetBackground(OverviewColour(solver, {upper.column, upper.row + 1}));
            WriteColoured(UPPER_HALF_BLOCK);
        }
        WritePlain(" ");
    }
}

}  // namespace

bool SeenThroughView(const Maze& maze) {
    return maze.columns > VIEW_COLUMNS || maze.rows > VIEW_ROWS;
}

// Numbers up to 999 as they are, right-aligned; larger ones by their first one or two digits and
// the thousands, millions or billions they count in, cut rather than rounded, so that a number
// never shows more than the cell holds: 1k2 for 1200 to 1299, 12k, .1M for 100000 to 199999,
// 1M2, 12M, .1G, 1G2.
std::string CellNumber(int64_t number) {
    char text[8];
    if (number < 100) {
        snprintf(text, sizeof text, "%2d ", static_cast<int>(number));
        return text;
    }
    if (number < 1000) {
        snprintf(text, sizeof text, "%3d", static_cast<int>(number));
        return text;
    }
    constexpr char UNITS[] = "kMG";
    int64_t unit = 1000;
    for (int i = 0;; i++, unit *= 1000) {
        if (number < 10 * unit || UNITS[i + 1] == '\0') {
            snprintf(text, sizeof text, "%d%c%d", static_cast<int>(number / unit), UNITS[i],
                     static_cast<int>(number % unit / (unit / 10)));
            return std::string(text).substr(0, 3);
        }
        if (number < 100 * unit) {
            snprintf(text, sizeof text, "%2d%c", static_cast<int>(number / unit), UNITS[i]);
            return text;
        }
        if (number < 1000 * unit) {
            snprintf(text, sizeof text, ".%d%c", static_cast<int>(number / (100 * unit)),
                     UNITS[i + 1]);
            return text;
        }
    }
}

void PrepareView(Solver& solver) {
    solver.order.assign(solver.maze.cells.size(), 0);
    solver.farthest = 0;
    for (size_t i = 0; i < solver.result.reached.size(); i++) {
        const Reached& reached = solver.result.reached[i];
        solver.order[reached.cell] = static_cast<uint32_t>(i + 1);
        solver.farthest = std::max(solver.farthest, reached.number);
    }
    solver.shown = 0;
}

void ShowPlace(Solver& solver, Place place) {
    Place span = Span(solver);
    Place corner = Corner(solver);
    if (place.column < corner.column || place.column >= corner.column + span.column ||
        place.row < corner.row || place.row >= corner.row + span.row) {
        solver.view = {place.column - span.column / 2, place.row - span.row / 2};
        solver.view = Corner(solver);
    }
}

// One cell or one character at a time, a screen at a time, or to an end of the maze.
bool MoveView(Solver& solver, const InputEvent& event) {
    if (event.kind != InputKind::KEY) {
        return false;
    }
    if (event.code == 'z' || event.code == 'Z') {
        solver.overview = !solver.overview;
        return true;
    }
    Place span = Span(solver);
    int step = solver.overview ? 2 : 1;
    struct Move {
        int scan;
        Place by;
    };
    const Move moves[] = {
        {SCAN_LEFT, {-1, 0}},
        {SCAN_RIGHT, {1, 0}},
        {SCAN_UP, {0, -step}},
        {SCAN_DOWN, {0, step}},
        {SCAN_PAGE_UP, {0, -span.row}},
        {SCAN_PAGE_DOWN, {0, span.row}},
        {SCAN_HOME, {-solver.maze.columns, -solver.maze.rows}},
        {SCAN_END, {solver.maze.columns, solver.maze.rows}},
    };
    for (const Move& move : moves) {
        if (event.code == KEY_EXTENDED && event.scan == move.scan) {
            Place corner = Corner(solver);
            solver.view = {corner.column + move.by.column, corner.row + move.by.row};
            solver.view = Corner(solver);
            return true;
        }
    }
    return false;
}

void ShowSolved(Solver& solver) {
    solver.looks = SolverLooks(solver);
    if (!solver.result.route.empty()) {
        ShowPlace(solver, solver.result.route.back());
    }
}

void DrawView(const Solver& solver) {
    if (solver.overview) {
        DrawOverview(solver);
    } else {
        DrawCells(solver);
    }
}
