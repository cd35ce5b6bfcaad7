// The edits at the cursor. Copies run away from the far end for deletions and towards it for
// insertions, so each cell is read before it is overwritten.
#include <algorithm>
#include <string>

#include "editor/editor.h"
#include "maze/generate.h"
#include "maze/random.h"

namespace {

Cell& CellAt(Editor& editor, int column, int row) {
    return At(editor.maze, {column, row});
}

Cell& CursorCell(Editor& editor) {
    return CellAt(editor, editor.cursorColumn, editor.cursorRow);
}

int LastColumn(const Editor& editor) {
    return editor.maze.columns - 1;
}

int LastRow(const Editor& editor) {
    return editor.maze.rows - 1;
}

}  // namespace

void ToggleWall(Editor& editor) {
    Cell& cell = CursorCell(editor);
    cell = cell == Cell::WALL ? Cell::FREE : Cell::WALL;
}

void PlaceStart(Editor& editor) {
    CursorCell(editor) = Cell::START;
}

void PlaceTarget(Editor& editor) {
    CursorCell(editor) = Cell::TARGET;
}

void ClearMaze(Editor& editor) {
    std::fill(editor.maze.cells.begin(), editor.maze.cells.end(), Cell::WALL);
}

void DeleteCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = editor.cursorColumn; column < LastColumn(editor); column++) {
        CellAt(editor, column, row) = CellAt(editor, column + 1, row);
    }
    CellAt(editor, LastColumn(editor), row) = Cell::WALL;
}

void InsertCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = LastColumn(editor); column > editor.cursorColumn; column--) {
        CellAt(editor, column, row) = CellAt(editor, column - 1, row);
    }
    CellAt(editor, editor.cursorColumn, row) = Cell::WALL;
}

void DeleteColumn(Editor& editor) {
    for (int row = 0; row < editor.maze.rows; row++) {
        for (int column = editor.cursorColumn; column < LastColumn(editor); column++) {
            CellAt(editor, column, row) = CellAt(editor, column + 1, row);
        }
        CellAt(editor, LastColumn(editor), row) = Cell::WALL;
    }
}

void InsertColumn(Editor& editor) {
    for (int row = 0; row < editor.maze.rows; row++) {
        for (int column = LastColumn(editor); column > editor.cursorColumn; column--) {
            CellAt(editor, column, row) = CellAt(editor, column - 1, row);
        }
        CellAt(editor, editor.cursorColumn, row) = Cell::WALL;
    }
}

void DeleteRow(Editor& editor) {
    for (int row = editor.cursorRow; row < LastRow(editor); row++) {
        for (int column = 0; column < editor.maze.columns; column++) {
            CellAt(editor, column, row) = CellAt(editor, column, row + 1);
        }
    }
    for (int column = 0; column < editor.maze.columns; column++) {
        CellAt(editor, column, LastRow(editor)) = Cell::WALL;
    }
}

void InsertRow(Editor& editor) {
    for (int row = LastRow(editor); row > editor.cursorRow; row--) {
        for (int column = 0; column < editor.maze.columns; column++) {
            CellAt(editor, column, row) = CellAt(editor, column, row - 1);
        }
    }
    for (int column = 0; column < editor.maze.columns; column++) {
        CellAt(editor, column, editor.cursorRow) = Cell::WALL;
    }
}

void ResizeMaze(Editor& editor, int columns, int rows) {
    editor.maze = Resized(editor.maze, columns, rows);
    editor.cursorColumn = std::min(editor.cursorColumn, columns - 1);
    editor.cursorRow = std::min(editor.cursorRow, rows - 1);
}

namespace {

// Alt+G's share of the walls between two corridors opened.
constexpr int LOOP_PERCENT = 10;

// Where the editor meets the generator: the chosen generator from a fresh seed, as
// `mazegen -a NAME -s SEED -l PERCENT` makes it. The seed is told so the maze can be made again.
void ReplaceWithGenerated(Editor& editor, int loopPercent) {
    MazeRecipe recipe = {
        .generator = editor.generator, .seed = FreshSeed(), .loopPercent = loopPercent};
    editor.maze = GenerateMaze(recipe);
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
