// The solver's screen: title bar, maze, map name.
#include "console/console.h"
#include "solver/solver.h"

namespace {

constexpr char WALL_GLYPHS[] = "\xB0\xB0\xB0";

void DrawCell(int32_t cell) {
    switch (cell) {
        case CELL_PATH:
            WriteColoured(" o ");
            break;
        case CELL_TARGET:
            WriteColoured(" X ");
            break;
        case CELL_WALL:
            WritePlain(WALL_GLYPHS);
            break;
        default:
            WriteColoured("   ");
            break;
    }
}

// The name row, centred. A name too long for the row is cut at its end rather than let run
// past the bottom right corner, which would scroll the whole maze up.
void DrawMapName(const std::string& name) {
    int column = (84 - static_cast<int>(name.size())) / 2;
    MoveCursor(column, SCREEN_ROWS);
    WritePlain(FitToWidth(name, SCREEN_COLUMNS - CursorColumn(), false));
}

}  // namespace

void DrawSolverScreen(const Solver& solver) {
    ClearScreen();
    SetCursorShape(0);
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    MoveCursor(1, 1);
    WriteColoured(FitToWidth(std::string(SOLVER_TITLE) + "  " + solver.mapName, SCREEN_COLUMNS));
    SetBackground(COLOUR_BLACK);
    SetForeground(COLOUR_WHITE);
    WriteColoured(" ");
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            DrawCell(solver.grid[column][row]);
        }
        WritePlain("\n ");
    }
    DrawMapName(solver.mapName);
}
