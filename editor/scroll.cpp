// The part of the maze the window shows: it follows the cursor, and PgUp and PgDn page through a
// maze taller than the window.
#include <algorithm>

#include "editor/editor.h"

namespace {

// The first cell a view of size cells may start at and still be filled by a maze of length
// cells; 0 for a maze that fits.
int LastStart(int length, int size) {
    return std::max(0, length - size);
}

// The view's start along one side, moved by the least that shows the cursor.
int Follow(int start, int cursor, int length, int size) {
    start = std::clamp(start, cursor - size + 1, cursor);
    return std::clamp(start, 0, LastStart(length, size));
}

// The cursor and the view a page up or down (-1 or 1), the view held inside the maze, the cursor
// stopped where the maze ends: in a maze no taller than the view, that is its first or last row.
void Page(Editor& editor, int way) {
    int last = editor.maze.rows - 1;
    editor.viewRow =
        std::clamp(editor.viewRow + way * VIEW_ROWS, 0, LastStart(editor.maze.rows, VIEW_ROWS));
    editor.cursorRow = std::clamp(editor.cursorRow + way * VIEW_ROWS, 0, last);
}

}  // namespace

void FollowCursor(Editor& editor) {
    editor.viewColumn =
        Follow(editor.viewColumn, editor.cursorColumn, editor.maze.columns, VIEW_COLUMNS);
    editor.viewRow = Follow(editor.viewRow, editor.cursorRow, editor.maze.rows, VIEW_ROWS);
}

void PageUp(Editor& editor) {
    Page(editor, -1);
}

void PageDown(Editor& editor) {
    Page(editor, 1);
}
