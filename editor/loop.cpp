// The key loop: the title and the marker, one key, its action from the key table.
#include "console/console.h"
#include "console/keys.h"
#include "editor/editor.h"

// Each cursor key first draws the old cell plainly, taking the marker off it; the loop draws
// the marker at the new cell.
void MoveMarker(Editor& editor, int column, int row) {
    DrawCell(editor, editor.cursorColumn, editor.cursorRow);
    editor.cursorColumn = column;
    editor.cursorRow = row;
}

namespace {

// What Esc and F4 ask when there are unsaved edits.
constexpr char QUIT_QUESTION[] =
    "unsaved edits: Esc again to quit, F2 to save and quit, any other key to go on";
constexpr char LOAD_QUESTION[] =
    "unsaved edits: F4 again to load, F2 to save first, any other key to go on";

void Ask(Editor& editor, Question question) {
    ShowMessage(editor, question == Question::QUIT ? QUIT_QUESTION : LOAD_QUESTION);
    editor.asking = question;
}

void AskThenLoad(Editor& editor) {
    if (editor.dirty) {
        Ask(editor, Question::LOAD);
    } else {
        LoadMazeFrom(editor);
    }
}

bool IsExtended(int code, int scan, int wanted) {
    return code == KEY_EXTENDED && scan == wanted;
}

// The key after a question: the asking key again goes ahead; F2 saves first, and goes ahead
// only when the save worked, else says why; any other key is used up going back to editing.
// False when the editor is to end.
bool Answer(Editor& editor, Question question, int code, int scan) {
    bool ahead = question == Question::QUIT ? code == KEY_ESC : IsExtended(code, scan, SCAN_F4);
    if (IsExtended(code, scan, SCAN_F2)) {
        std::string error = SaveMaze(editor);
        if (!error.empty()) {
            ShowMessage(editor, error);
            return true;
        }
        ahead = true;
    }
    if (ahead && question == Question::QUIT) {
        return false;
    }
    if (ahead) {
        LoadMazeFrom(editor);
    }
    return true;
}

// Moves by one wrap round within the row or column.
void MoveLeft(Editor& e) {
    MoveMarker(e, (e.cursorColumn + LAST_COLUMN) % COLUMNS, e.cursorRow);
}
void MoveRight(Editor& e) {
    MoveMarker(e, (e.cursorColumn + 1) % COLUMNS, e.cursorRow);
}
void MoveUp(Editor& e) {
    MoveMarker(e, e.cursorColumn, (e.cursorRow + LAST_ROW) % ROWS);
}
void MoveDown(Editor& e) {
    MoveMarker(e, e.cursorColumn, (e.cursorRow + 1) % ROWS);
}
void MoveHome(Editor& e) {
    MoveMarker(e, 0, e.cursorRow);
}
void MoveEnd(Editor& e) {
    MoveMarker(e, LAST_COLUMN, e.cursorRow);
}
void MovePageUp(Editor& e) {
    MoveMarker(e, e.cursorColumn, 0);
}
void MovePageDown(Editor& e) {
    MoveMarker(e, e.cursorColumn, LAST_ROW);
}

struct KeyAction {
    int code;  // as a key event gives it; KEY_EXTENDED for a two-code key
    int scan;  // the second code of a two-code key, else 0
    void (*act)(Editor&);
    bool edit = false;  // changes the grid, as one undo step
};

constexpr bool EDIT = true;

// A plain code and the same number as a second code are different keys.
constexpr KeyAction KEY_ACTIONS[] = {
    {' ', 0, ToggleWall, EDIT},
    {'M', 0, PlaceStart, EDIT},
    {'m', 0, PlaceStart, EDIT},
    {'X', 0, PlaceTarget, EDIT},
    {'x', 0, PlaceTarget, EDIT},
    {KEY_CTRL_N, 0, ClearMaze, EDIT},
    {KEY_CTRL_X, 0, DeleteColumn, EDIT},
    {KEY_CTRL_Y, 0, DeleteRow, EDIT},
    {'.', 0, DeleteCell, EDIT},
    {KEY_CTRL_G, 0, NewMaze, EDIT},
    {KEY_EXTENDED, SCAN_ALT_G, NewMazeWithLoops, EDIT},
    {KEY_EXTENDED, SCAN_ALT_Y, InsertRow, EDIT},
    {KEY_EXTENDED, SCAN_ALT_X, InsertColumn, EDIT},
    {KEY_EXTENDED, SCAN_INSERT, InsertCell, EDIT},
    {'u', 0, Undo},
    {'U', 0, Undo},
    {KEY_CTRL_R, 0, Redo},
    {'?', 0, ShowHelp},
    {KEY_EXTENDED, SCAN_F1, ShowHelp},
    {KEY_EXTENDED, SCAN_F2, SaveAndRedraw},
    {KEY_EXTENDED, SCAN_F3, SaveMazeAs},
    {KEY_EXTENDED, SCAN_F4, AskThenLoad},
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
    EndStroke(editor);
    if (editor.helpShown) {
        editor.helpShown = false;
        RedrawEditor(editor);
        return true;
    }
    ClearMessage(editor);
    // The warning that the file changed on disk holds for one key: F2 right then overwrites.
    if (editor.overwriteWarned && IsExtended(code, scan, SCAN_F2)) {
        NoteDiskState(editor);
    }
    editor.overwriteWarned = false;
    Question asked = editor.asking;
    editor.asking = Question::NONE;
    if (asked != Question::NONE) {
        return Answer(editor, asked, code, scan);
    }
    if (code == KEY_ESC && editor.dirty) {
        Ask(editor, Question::QUIT);
        return true;
    }
    if (code == KEY_ESC) {
        return false;
    }
    if (code != KEY_EXTENDED) {
        scan = 0;
    }
    for (const KeyAction& action : KEY_ACTIONS) {
        if (action.code == code && action.scan == scan) {
            if (action.edit) {
                BeginStep(editor);
            }
            action.act(editor);
            if (action.edit) {
                EndStep(editor);
            }
            break;
        }
    }
    return true;
}

LoopEnd RunKeyLoop(Editor& editor) {
    for (;;) {
        DrawTitle(editor);
        if (!editor.helpShown) {
            DrawMarker(editor);
        }
        InputEvent event = ReadEvent();
        if (event.kind == InputKind::END) {
            return LoopEnd::INPUT_FAILED;
        }
        if (event.kind == InputKind::MOUSE) {
            HandleMouse(editor, event.mouse);
            continue;
        }
        if (!HandleKey(editor, event.code, event.scan)) {
            return LoopEnd::ESCAPE;
        }
    }
}
