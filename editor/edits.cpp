// The edits at the cursor. Copies run away from the far end for deletions and towards it for
// insertions, so each cell is read before it is overwritten.
#include <algorithm>
#include <charconv>
#include <string>

#include "editor/editor.h"
#include "maze/generate.h"
#include "maze/random.h"

namespace {

// Arguments go column first, then row, and are passed to At in that same {column, row} order.
Cell& CellAt(Editor& editor, int column, int row) {
    return At(editor.maze, {column, row});
}

Cell& CursorCell(Editor& editor) {
    return CellAt(editor, editor.cursorColumn, editor.cursorRow);
}

// For a one-column maze this is 0, so the shift loops below run no times and only the cursor cell
// is walled.
int LastColumn(const Editor& editor) {
    return editor.maze.columns - 1;
}

int LastRow(const Editor& editor) {
    return editor.maze.rows - 1;
}

}  // namespace

void ToggleWall(Editor& editor) {
    Cell& cell = CursorCell(editor);
    // Only a wall becomes free; a free cell, the start or the target all become a wall.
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

// Only the cursor's row changes. With 5 columns and the cursor at column 1, columns 2..4 move to
// 1..3, and column 4 is walled; the row keeps its length.
void DeleteCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = editor.cursorColumn; column < LastColumn(editor); column++) {
        CellAt(editor, column, row) = CellAt(editor, column + 1, row);
    }
    CellAt(editor, LastColumn(editor), row) = Cell::WALL;
}

// The cell in the last column falls off the row. With 5 columns and the cursor at 1, cells move
// 3→4, 2→3, 1→2, and then column 1 becomes a wall.
void InsertCell(Editor& editor) {
    int row = editor.cursorRow;
    for (int column = LastColumn(editor); column > editor.cursorColumn; column--) {
        CellAt(editor, column, row) = CellAt(editor, column - 1, row);
    }
    CellAt(editor, editor.cursorColumn, row) = Cell::WALL;
}

// Every row gets the same left shift as DeleteCell, so the maze keeps its width and a wall column
// appears on the right.
void DeleteColumn(Editor& editor) {
    for (int row = 0; row < editor.maze.rows; row++) {
        for (int column = editor.cursorColumn; column < LastColumn(editor); column++) {
            CellAt(editor, column, row) = CellAt(editor, column + 1, row);
        }
        CellAt(editor, LastColumn(editor), row) = Cell::WALL;
    }
}

// Every row is shifted right from the cursor column, so the last column of the maze is lost.
void InsertColumn(Editor& editor) {
    for (int row = 0; row < editor.maze.rows; row++) {
        for (int column = LastColumn(editor); column > editor.cursorColumn; column--) {
            CellAt(editor, column, row) = CellAt(editor, column - 1, row);
        }
        CellAt(editor, editor.cursorColumn, row) = Cell::WALL;
    }
}

// Rows below the cursor move up one at a time; the row count stays the same and the bottom row is
// refilled with walls.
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

// The bottom row is lost, and the cursor's row becomes all walls.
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
    // The cursor is pulled inside a smaller maze. Sides read through ReadSize are at least 1, so
    // for them this stays at 0 or above.
    editor.cursorColumn = std::min(editor.cursorColumn, columns - 1);
    editor.cursorRow = std::min(editor.cursorRow, rows - 1);
}

// from_chars alone would take a number at the start of the text, and a sign.
bool ReadSide(std::string_view text, int& side) {
    // Rejects "", "+5", "-3", " 4" and "12a" before parsing. A run of digits too long for int
    // still fails, because from_chars then reports result_out_of_range.
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    int value = 0;
    if (!digits ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() ||
        value < 1 || value > MAX_MAP_SIDE) {
        return false;
    }
    side = value;
    return true;
}

bool ReadSize(std::string_view text, int& columns, int& rows) {
    // The text is split at the first x. "30x20" reads as 30 by 20, while "30x20x5" fails because
    // "20x5" is not all digits. On failure, columns and rows are left untouched.
    size_t by = text.find_first_of("xX");
    int width = 0;
    int height = 0;
    if (by == std::string_view::npos || !ReadSide(text.substr(0, by), width) ||
        !ReadSide(text.substr(by + 1), height)) {
        return false;
    }
    columns = width;
    rows = height;
    return true;
}

bool RoomForSize(Editor& editor, int columns, int rows) {
    std::string why;
    // The area is taken in 64 bits, so two int sides are multiplied without int overflow.
    if (RoomForMaze(static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows), why)) {
        return true;
    }
    editor.message =
        "no room for " + std::to_string(columns) + "x" + std::to_string(rows) + ": " + why;
    return false;
}

namespace {

// Alt+G's share of the walls between two corridors opened.
constexpr int LOOP_PERCENT = 10;

// Where the editor meets the generator: the chosen generator from a fresh seed, as
// `mazegen -a NAME -s SEED -l PERCENT` makes it. The seed is told so the maze can be made again.
void ReplaceWithGenerated(Editor& editor, int loopPercent) {
    // If either side is too small, the maze is left as it is and only the message changes.
    if (editor.maze.columns < MIN_GENERATED_SIDE || editor.maze.rows < MIN_GENERATED_SIDE) {
        editor.message = "mazes are generated from " + std::to_string(MIN_GENERATED_SIDE) + "x" +
                         std::to_string(MIN_GENERATED_SIDE) + " up: Alt+S makes this one larger";
        return;
    }
    MazeRecipe recipe = {.generator = editor.generator,
                         .seed = FreshSeed(),
                         .loopPercent = loopPercent,
                         .columns = editor.maze.columns,
                         .rows = editor.maze.rows};
    // The recipe takes the current maze's sides, so the size request matches the maze being
    // replaced.
    editor.maze = GenerateMaze(recipe);
    editor.message =
        std::string(GENERATOR_NAMES[recipe.generator]) + ", seed " + std::to_string(recipe.seed);
}

}  // namespace

void NewMaze(Editor& editor) {
    // A loop share of 0 opens no walls beyond the generator's own.
    ReplaceWithGenerated(editor, 0);
}

void NewMazeWithLoops(Editor& editor) {
    ReplaceWithGenerated(editor, LOOP_PERCENT);
}
