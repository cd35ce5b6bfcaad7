// The key loop: the marker, one key, its action from the key table.
#include "console/console.h"
#include "console/keys.h"
#include "editor/editor.h"

namespace {

// Each cursor key first draws the old cell plainly, taking the marker off it; the loop draws
// the marker at the new cell. Moves by one wrap round within the row or column.
void MoveTo(Editor& editor, int column, int row) {
    DrawCell(editor, editor.cursorColumn, editor.cursorRow);
    editor.cursorColumn = column;
    editor.cursorRow = row;
}

void MoveLeft(Editor& e) {
    MoveTo(e, (e.cursorColumn + LAST_COLUMN) % COLUMNS, e.cursorRow);
}
void MoveRight(Editor& e) {
    MoveTo(e, (e.cursorColumn + 1) % COLUMNS, e.cursorRow);
}
void MoveUp(Editor& e) {
    MoveTo(e, e.cursorColumn, (e.cursorRow + LAST_ROW) % ROWS);
}
void MoveDown(Editor& e) {
    MoveTo(e, e.cursorColumn, (e.cursorRow + 1) % ROWS);
}
void MoveHome(Editor& e) {
    MoveTo(e, 0, e.cursorRow);
}
void MoveEnd(Editor& e) {
    MoveTo(e, LAST_COLUMN, e.cursorRow);
}
void MovePageUp(Editor& e) {
    MoveTo(e, e.cursorColumn, 0);
}
void MovePageDown(Editor& e) {
    MoveTo(e, e.cursorColumn, LAST_ROW);
}

struct KeyAction {
    int code;  // as a key event gives it; KEY_EXTENDED for a two-code key
    int scan;  // the second code of a two-code key, else 0
    void (*act)(Editor&);
};

// A plain code and the same number as a second code are different keys.
constexpr KeyAction KEY_ACTIONS[] = {
    {' ', 0, ToggleWall},
    {'M', 0, PlaceStart},
    {'m', 0, PlaceStart},
    {'X', 0, PlaceTarget},
    {'x', 0, PlaceTarget},
    {14, 0, ClearMaze},     // Ctrl+N
    {24, 0, DeleteColumn},  // Ctrl+X
    {25, 0, DeleteRow},     // Ctrl+Y
    {'.', 0, DeleteCell},
    {KEY_EXTENDED, SCAN_ALT_Y, InsertRow},
    {KEY_EXTENDED, SCAN_ALT_X, InsertColumn},
    {KEY_EXTENDED, SCAN_INSERT, InsertCell},
    {KEY_EXTENDED, SCAN_F2, SaveAndRedraw},
    {KEY_EXTENDED, SCAN_F3, SaveMazeAs},
    {KEY_EXTENDED, SCAN_F4, LoadMazeFrom},
    {KEY_EXTENDED, SCAN_F5, RunSolver},
    {KEY_EXTENDED, SCAN_F6, WatchSolver},
    {KEY_EXTENDED, SCAN_HOME, MoveHome},
    {KEY_EXTENDED, SCAN_UP, MoveUp},
    {KEY_EXTENDED, SCAN_PAGE_UP, MovePageUp},
    {KEY_EXTENDED, SCAN_LEFT, MoveLeft},
    {KEY_EXTENDED, SCAN_RIGHT, MoveRight},
    {KEY_EXTENDED, SCAN_END, MoveEnd},
    {KEY_EXTENDED, SCAN_DOWN, MoveDown},
    {KEY_EXTENDED, SCAN_PAGE_DOWN, MovePageDown},
};

}  // namespace

bool HandleKey(Editor& editor, int code, int scan) {
    ClearMessage(editor);
    // The warning that the file changed on disk holds for one key: F2 right then overwrites.
    if (editor.overwriteWarned && code == KEY_EXTENDED && scan == SCAN_F2) {
        NoteDiskState(editor);
    }
    editor.overwriteWarned = false;
    if (code == KEY_ESC) {
        return false;
    }
    if (code != KEY_EXTENDED) {
        scan = 0;
    }
    for (const KeyAction& action : KEY_ACTIONS) {
        if (action.code == code && action.scan == scan) {
            action.act(editor);
            break;
        }
    }
    return true;
}

LoopEnd RunKeyLoop(Editor& editor) {
    for (;;) {
        DrawMarker(editor);
        InputEvent event = ReadEvent();
        if (event.kind == InputKind::END) {
            return LoopEnd::INPUT_FAILED;
        }
        if (!HandleKey(editor, event.code, event.scan)) {
            return LoopEnd::ESCAPE;
        }
    }
}
