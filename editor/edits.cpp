// The grid edits at the cursor. Copies run away from the far end for deletions and towards it
// for insertions, so each cell is read before it is overwritten.
#include <string>

#include "editor/editor.h"
#include "maze/generate.h"
#include "maze/random.h"

void ToggleWall(Editor& editor) {
    CellKind& cell = editor.grid[editor.cursorColumn][editor.cursorRow];
    cell = cell == CellKind::WALL ? CellKind::FREE : CellKind::WALL;
}

void PlaceStart(Editor& editor) {
    editor.grid[editor.cursorColumn][editor.cursorRow] = CellKind::START;
}

void PlaceTarget(Editor& editor) {
    editor.grid[editor.cursorColumn][editor.cursorRow] = CellKind::TARGET;
}

void ClearMaze(Editor& editor) {
    for (auto& column : editor.grid) {
        for (CellKind& cell : column) {
            cell = CellKind::WALL;
        }
    }
}

void DeleteCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = editor.cursorColumn; column < LAST_COLUMN; column++) {
        editor.grid[column][row] = editor.grid[column + 1][row];
    }
    editor.grid[LAST_COLUMN][row] = CellKind::WALL;
}

void InsertCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = LAST_COLUMN; column > editor.cursorColumn; column--) {
        editor.grid[column][row] = editor.grid[column - 1][row];
    }
    editor.grid[editor.cursorColumn][row] = CellKind::WALL;
}

void DeleteColumn(Editor& editor) {
    for (int column = editor.cursorColumn; column < LAST_COLUMN; column++) {
        for (int row = 0; row < ROWS; row++) {
            editor.grid[column][row] = editor.grid[column + 1][row];
        }
    }
    for (int row = 0; row < ROWS; row++) {
        editor.grid[LAST_COLUMN][row] = CellKind::WALL;
    }
}

void InsertColumn(Editor& editor) {
    for (int column = LAST_COLUMN; column > editor.cursorColumn; column--) {
        for (int row = 0; row < ROWS; row++) {
            editor.grid[column][row] = editor.grid[column - 1][row];
        }
    }
    for (int row = 0; row < ROWS; row++) {
        editor.grid[editor.cursorColumn][row] = CellKind::WALL;
    }
}

void DeleteRow(Editor& editor) {
    for (int row = editor.cursorRow; row < LAST_ROW; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            editor.grid[column][row] = editor.grid[column][row + 1];
        }
    }
    for (int column = 0; column < COLUMNS; column++) {
        editor.grid[column][LAST_ROW] = CellKind::WALL;
    }
}

void InsertRow(Editor& editor) {
    for (int row = LAST_ROW; row > editor.cursorRow; row--) {
        for (int column = 0; column < COLUMNS; column++) {
            editor.grid[column][row] = editor.grid[column][row - 1];
        }
    }
    for (int column = 0; column < COLUMNS; column++) {
        editor.grid[column][editor.cursorRow] = CellKind::WALL;
    }
}

namespace {

// Alt+G's share of the walls between two corridors opened.
constexpr int LOOP_PERCENT = 10;

// Where the editor meets the generator: the chosen generator from a fresh seed, as
// `mazegen -a NAME -s SEED -l PERCENT` makes it. The seed is told so the maze can be made again.
void ReplaceWithGenerated(Editor& editor, int loopPercent) {
    MazeRecipe recipe = {
        .generator = editor.generator, .seed = FreshSeed(), .loopPercent = loopPercent};
    GenerateMaze(editor.grid, recipe);
    editor.message =
        std::string(GENERATOR_NAMES[recipe.generator]) + ", seed " + std::to_string(recipe.seed);
}

}  // namespace

void NewMaze(Editor& editor) {
    ReplaceWithGenerated(editor, 0);
}

void NewMazeWithLoops(Editor& editor) {
    ReplaceWithGenerated(editor, LOOP_PERCENT);
}
