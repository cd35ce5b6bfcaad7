// The grid edits at the cursor. Each assigns cells and draws every cell it assigns right away,
// in the order assigned; copies run away from the far end for deletions and towards it for
// insertions, so each cell is read before it is overwritten.
#include "console/console.h"
#include "editor/editor.h"
#include "maze/generate.h"
#include "maze/random.h"

namespace {

void Assign(Editor& editor, int column, int row, int32_t code) {
    editor.grid[column][row] = code;
    DrawCell(editor, column, row);
}

}  // namespace

// The marker drawn next shows the new content, so the cell itself is not drawn here.
void ToggleWall(Editor& editor) {
    int32_t& cell = editor.grid[editor.cursorColumn][editor.cursorRow];
    cell = cell == WALL_CODE ? EMPTY_CODE : WALL_CODE;
}

void PlaceStart(Editor& editor) {
    Assign(editor, editor.cursorColumn, editor.cursorRow, START_CODE);
}

void PlaceTarget(Editor& editor) {
    Assign(editor, editor.cursorColumn, editor.cursorRow, TARGET_CODE);
}

// One stream of walls over the whole grid area, each row ended by a line feed and the space
// that brings the next row's first cell to column 2.
void ClearMaze(Editor& editor) {
    MoveCursor(ScreenColumn(0), ScreenRow(0));
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            WritePlain(CellGlyphs(CellLook::WALL));
            editor.grid[column][row] = WALL_CODE;
        }
        WritePlain("\n ");
    }
}

void DeleteCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = editor.cursorColumn; column < LAST_COLUMN; column++) {
        Assign(editor, column, row, editor.grid[column + 1][row]);
    }
    Assign(editor, LAST_COLUMN, row, WALL_CODE);
}

void InsertCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = LAST_COLUMN; column > editor.cursorColumn; column--) {
        Assign(editor, column, row, editor.grid[column - 1][row]);
    }
    Assign(editor, editor.cursorColumn, row, WALL_CODE);
}

void DeleteColumn(Editor& editor) {
    for (int column = editor.cursorColumn; column < LAST_COLUMN; column++) {
        for (int row = 0; row < ROWS; row++) {
            Assign(editor, column, row, editor.grid[column + 1][row]);
        }
    }
    for (int row = 0; row < ROWS; row++) {
        Assign(editor, LAST_COLUMN, row, WALL_CODE);
    }
}

void InsertColumn(Editor& editor) {
    for (int column = LAST_COLUMN; column > editor.cursorColumn; column--) {
        for (int row = 0; row < ROWS; row++) {
            Assign(editor, column, row, editor.grid[column - 1][row]);
        }
    }
    for (int row = 0; row < ROWS; row++) {
        Assign(editor, editor.cursorColumn, row, WALL_CODE);
    }
}

void DeleteRow(Editor& editor) {
    for (int row = editor.cursorRow; row < LAST_ROW; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            Assign(editor, column, row, editor.grid[column][row + 1]);
        }
    }
    for (int column = 0; column < COLUMNS; column++) {
        Assign(editor, column, LAST_ROW, WALL_CODE);
    }
}

void InsertRow(Editor& editor) {
    for (int row = LAST_ROW; row > editor.cursorRow; row--) {
        for (int column = 0; column < COLUMNS; column++) {
            Assign(editor, column, row, editor.grid[column][row - 1]);
        }
    }
    for (int column = 0; column < COLUMNS; column++) {
        Assign(editor, column, editor.cursorRow, WALL_CODE);
    }
}

namespace {

// Alt+G's share of the walls between two corridors opened.
constexpr int LOOP_PERCENT = 10;

// The default generator from a fresh seed, as `mazegen -s SEED -l PERCENT` makes it.
void ReplaceWithGenerated(Editor& editor, int loopPercent) {
    Grid<CellKind> maze;
    GenerateMaze(maze, {.generator = 0, .seed = FreshSeed(), .loopPercent = loopPercent});
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            int32_t code = CodeOfKind(maze[column][row]);
            if (editor.grid[column][row] != code) {
                Assign(editor, column, row, code);
            }
        }
    }
}

}  // namespace

void NewMaze(Editor& editor) {
    ReplaceWithGenerated(editor, 0);
}

void NewMazeWithLoops(Editor& editor) {
    ReplaceWithGenerated(editor, LOOP_PERCENT);
}
