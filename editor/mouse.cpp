// The mouse on the grid: a stroke of the left button draws walls or clears cells, one of the
// right button clears them, from a press to its release.
#include <algorithm>
#include <cstdlib>

#include "editor/editor.h"

namespace {

// The grid cell under the pointer, in the view the window shows; false off the grid: the title
// bar, row 25, the blank first and last screen columns, and the window past a small maze's edge.
bool CellUnder(const Editor& editor, const MouseReport& mouse, int& column, int& row) {
    int x = mouse.column - ScreenColumn(0);
    int y = mouse.row - ScreenRow(0);
    int shownColumns = std::min(editor.maze.columns - editor.viewColumn, VIEW_COLUMNS);
    int shownRows = std::min(editor.maze.rows - editor.viewRow, VIEW_ROWS);
    if (x < 0 || y < 0 || x >= shownColumns * CELL_WIDTH || y >= shownRows) {
        return false;
    }
    column = editor.viewColumn + x / CELL_WIDTH;
    row = editor.viewRow + y;
    return true;
}

// The stroke becomes an undo step only at its release, yet a cell it changed is an edit no file
// holds from then on: the title's mark shows it, and a hang-up before the release keeps it. No
// later report of the stroke can set the cell back, so the step will not come out empty.
void NoteStrokeEdit(Editor& editor) {
    editor.dirty = 1;
}

bool IsMarker(Cell cell) {
    return cell == Cell::START || cell == Cell::TARGET;
}

// A cell the stroke enters becomes what the stroke paints, unless it is a start or a target.
void Paint(Editor& editor, int column, int row) {
    Cell& cell = At(editor.maze, {column, row});
    if (!editor.stroke.paints || IsMarker(cell) || cell == editor.stroke.paint) {
        return;
    }
    cell = editor.stroke.paint;
    NoteStrokeEdit(editor);
}

// Paints every cell on the way from the stroke's last cell to (column, row), each beside or
// above or below the one before, keeping near the straight line: the terminal reports a fast
// move in jumps, and the line painted stays one a path can follow.
void PaintTo(Editor& editor, int column, int row) {
    const Stroke& stroke = editor.stroke;
    int dx = column - stroke.column;
    int dy = row - stroke.row;
    int stepX = dx < 0 ? -1 : 1;
    int stepY = dy < 0 ? -1 : 1;
    int x = stroke.column;
    int y = stroke.row;
    while (x != column || y != row) {
        int offX = std::abs((x + stepX - stroke.column) * dy - (y - stroke.row) * dx);
        int offY = std::abs((x - stroke.column) * dy - (y + stepY - stroke.row) * dx);
        if (x != column && (y == row || offX <= offY)) {
            x += stepX;
        } else {
            y += stepY;
        }
        Paint(editor, x, y);
    }
}

}  // namespace

// The left button toggles the cell as Space does and paints what it became, but leaves a start
// or a target as it is and then paints nothing: the stroke took no side, wall or free. The right
// button paints free cells. The stroke is one undo step, made where it began.
bool StartStroke(Editor& editor, const MouseReport& press) {
    int column = 0;
    int row = 0;
    bool drawing = press.button == MouseButton::LEFT || press.button == MouseButton::RIGHT;
    if (!drawing || !CellUnder(editor, press, column, row)) {
        return false;
    }
    editor.cursorColumn = column;
    editor.cursorRow = row;
    BeginStep(editor);
    editor.stroke = {true, press.button, true, Cell::FREE, true, column, row};
    Cell& cell = At(editor.maze, {column, row});
    if (press.button == MouseButton::RIGHT) {
        Paint(editor, column, row);
    } else if (IsMarker(cell)) {
        editor.stroke.paints = false;
    } else {
        ToggleWall(editor);
        NoteStrokeEdit(editor);
        editor.stroke.paint = cell;
    }
    return true;
}

// The stroke goes on to the cell under the pointer, with the cursor; off the grid it paints
// nothing, and back on the grid it goes on from where it came back.
void DragStroke(Editor& editor, const MouseReport& drag) {
    Stroke& stroke = editor.stroke;
    if (!stroke.drawing || drag.button != stroke.button) {
        return;
    }
    int column = 0;
    int row = 0;
    bool onGrid = CellUnder(editor, drag, column, row);
    if (onGrid && !stroke.onGrid) {
        Paint(editor, column, row);
    } else if (onGrid && (column != stroke.column || row != stroke.row)) {
        PaintTo(editor, column, row);
    }
    if (onGrid) {
        editor.cursorColumn = column;
        editor.cursorRow = row;
        stroke.column = column;
        stroke.row = row;
    }
    stroke.onGrid = onGrid;
}

void EndStroke(Editor& editor) {
    if (editor.stroke.drawing) {
        editor.stroke.drawing = false;
        EndStep(editor);
    }
}
