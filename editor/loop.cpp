// The key loop: the editor drawn, one key or mouse report read, its action from the key table or
// the mouse's stroke.
#include "base/text.h"
#include "console/console.h"
#include "console/keys.h"
#include "editor/editor.h"

namespace {

// What Esc and F4 ask when there are unsaved edits.
constexpr char QUIT_QUESTION[] =
    "unsaved edits: Esc again to quit, F2 to save and quit, any other key to go on";
constexpr char LOAD_QUESTION[] =
    "unsaved edits: F4 again to load, F2 to save first, any other key to go on";

void Ask(Editor& editor, Question question) {
    editor.message = question == Question::QUIT ? QUIT_QUESTION : LOAD_QUESTION;
    editor.asking = question;
}

// What stands until the next key or press: the help screen, row 25's message or question, and
// the warning that F2 now overwrites a file changed on disk. True when the help was up, which
// the key or press was then only for.
bool TakeDown(Editor& editor) {
    bool help = editor.helpShown;
    editor.helpShown = false;
    editor.message.clear();
    editor.asking = Question::NONE;
    editor.overwriteWarned = false;
    editor.recoveryOffered.clear();
    return help;
}

void AskThenLoad(Editor& editor) {
    if (editor.dirty) {
        Ask(editor, Question::LOAD);
    } else {
        LoadMazeFrom(editor);
    }
}

void ShowHelp(Editor& editor) {
    editor.helpShown = true;
}

bool IsExtended(int code, int scan, int wanted) {
    return code == KEY_EXTENDED && scan == wanted;
}

// What the save was for, once y has saved it. False when the editor is to end.
bool GoOnAfterSave(Editor& editor, AfterSave after) {
    switch (after) {
        case AfterSave::NOTHING:
            break;
        case AfterSave::QUIT:
            return false;
        case AfterSave::LOAD:
            LoadMazeFrom(editor);
            break;
        case AfterSave::SOLVE:
            RunSolver(editor);
            break;
        case AfterSave::WATCH:
            WatchSolver(editor);
            break;
    }
    return true;
}

// At the question before a file is replaced, only y writes, and what the save was for goes on.
bool AnswerOverwrite(Editor& editor, int code) {
    std::string name = std::move(editor.overwriteName);
    editor.overwriteName.clear();
    AfterSave after = editor.afterOverwrite;
    editor.afterOverwrite = AfterSave::NOTHING;
    if (code != 'y') {
        return true;
    }
    std::string saved = SavedMessage(editor, name);
    std::string error = SaveMazeTo(editor, name, editor.overwriteReadOnly);
    editor.message = error.empty() ? saved : error;
    return !error.empty() || GoOnAfterSave(editor, after);
}

// The key after a question: the asking key again goes ahead; F2 saves first, and goes ahead
// only when the save worked, else says why, or asks before it replaces a file and goes ahead
// after y; any other key is used up going back to editing. False when the editor is to end.
bool Answer(Editor& editor, Question question, int code, int scan) {
    if (question == Question::OVERWRITE) {
        return AnswerOverwrite(editor, code);
    }
    bool ahead = question == Question::QUIT ? code == KEY_ESC : IsExtended(code, scan, SCAN_F4);
    if (IsExtended(code, scan, SCAN_F2)) {
        std::string error = SaveMaze(editor);
        if (!error.empty()) {
            editor.message = error;
            if (editor.asking == Question::OVERWRITE) {
                editor.afterOverwrite =
                    question == Question::QUIT ? AfterSave::QUIT : AfterSave::LOAD;
            }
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

void MoveCursorTo(Editor& editor, int column, int row) {
    editor.cursorColumn = column;
    editor.cursorRow = row;
}

// Moves by one wrap round within the row or column.
void MoveLeft(Editor& e) {
    MoveCursorTo(e, (e.cursorColumn + e.maze.columns - 1) % e.maze.columns, e.cursorRow);
}
void MoveRight(Editor& e) {
    MoveCursorTo(e, (e.cursorColumn + 1) % e.maze.columns, e.cursorRow);
}
void MoveUp(Editor& e) {
    MoveCursorTo(e, e.cursorColumn, (e.cursorRow + e.maze.rows - 1) % e.maze.rows);
}
void MoveDown(Editor& e) {
    MoveCursorTo(e, e.cursorColumn, (e.cursorRow + 1) % e.maze.rows);
}
void MoveHome(Editor& e) {
    MoveCursorTo(e, 0, e.cursorRow);
}
void MoveEnd(Editor& e) {
    MoveCursorTo(e, e.maze.columns - 1, e.cursorRow);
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
    {KEY_EXTENDED, SCAN_ALT_S, AskSize, EDIT},
    {'u', 0, Undo},
    {'U', 0, Undo},
    {KEY_CTRL_R, 0, Redo},
    {'?', 0, ShowHelp},
    {KEY_EXTENDED, SCAN_F1, ShowHelp},
    {KEY_EXTENDED, SCAN_F2, SaveMazeAndSay},
    {KEY_EXTENDED, SCAN_F3, SaveMazeAs},
    {KEY_EXTENDED, SCAN_F4, AskThenLoad},
    {KEY_EXTENDED, SCAN_F5, RunSolver},
    {KEY_EXTENDED, SCAN_F6, WatchSolver},
    {KEY_EXTENDED, SCAN_F7, ChooseGenerator},
    {KEY_EXTENDED, SCAN_F8, ChooseSearch},
    {'i', 0, ShowFigures},
    {KEY_EXTENDED, SCAN_ALT_C, CopyMaze},
    {KEY_EXTENDED, SCAN_HOME, MoveHome},
    {KEY_EXTENDED, SCAN_UP, MoveUp},
    {KEY_EXTENDED, SCAN_PAGE_UP, PageUp},
    {KEY_EXTENDED, SCAN_LEFT, MoveLeft},
    {KEY_EXTENDED, SCAN_RIGHT, MoveRight},
    {KEY_EXTENDED, SCAN_END, MoveEnd},
    {KEY_EXTENDED, SCAN_DOWN, MoveDown},
    {KEY_EXTENDED, SCAN_PAGE_DOWN, PageDown},
};

bool HandleKey(Editor& editor, int code, int scan) {
    // The warning that the file changed on disk holds for one key: F2 right then overwrites.
    bool overwrite = editor.overwriteWarned && IsExtended(code, scan, SCAN_F2);
    Question asked = editor.asking;
    std::string offered = editor.recoveryOffered;
    if (TakeDown(editor)) {
        return true;
    }
    if (overwrite) {
        NoteDiskState(editor);
    }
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
    // The first key after the start-up notice of a recovery file: nothing is unsaved yet.
    if (!offered.empty() && IsExtended(code, scan, SCAN_F4)) {
        LoadMazeFrom(editor, offered);
        return true;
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

// Over the help screen or a question a press is as a key with no action of its own: the help
// goes, or the question is answered by going back to editing. A press that starts a stroke
// takes away what stands as a key does; one that draws nothing leaves it.
void HandlePress(Editor& editor, const MouseReport& press) {
    if (editor.helpShown || editor.asking != Question::NONE) {
        TakeDown(editor);
    } else if (StartStroke(editor, press)) {
        TakeDown(editor);
    }
}

// A terminal that sends Alt and a letter as the letter with its eighth bit set (xterm does, by
// default) sends a character of U+00E0 to U+00FF: in UTF-8 the two bytes 0xC3 and 0xA0 to 0xBF,
// else the one byte 0xE0 to 0xFF. The console gives each byte as a key of its own.
constexpr int FIRST_HIGH_LETTER = 0xE0;
constexpr int HIGH_BIT = 0x80;
constexpr int HIGH_LETTER_LEAD = 0xC3;
constexpr int FIRST_HIGH_LETTER_SECOND = 0xA0;  // the second byte of U+00E0
constexpr int LAST_HIGH_LETTER_SECOND = 0xBF;

// Alt and the letter 0x80 below the character, as the key a terminal sends as ESC and the
// letter; a character whose letter has no Alt key stays the key it was.
InputEvent AltKeyOf(int character) {
    const char bytes[] = {KEY_ESC, static_cast<char>(character - HIGH_BIT)};
    DecodedKey key = DecodeKey(std::string_view(bytes, sizeof bytes), true);
    if (key.status != KeyStatus::COMPLETE) {
        return {InputKind::KEY, character, 0};
    }
    return {InputKind::KEY, key.code, key.scan};
}

// The next key or mouse report, a character of U+00E0 to U+00FF read as Alt and its letter; or
// TIMEOUT when none has come by deadline.
InputEvent ReadInput(ConsoleClock::time_point deadline) {
    InputEvent event = ReadEvent(deadline);
    if (event.kind != InputKind::KEY) {
        return event;
    }
    if (!Utf8()) {
        return event.code >= FIRST_HIGH_LETTER ? AltKeyOf(event.code) : event;
    }
    if (event.code != HIGH_LETTER_LEAD) {
        return event;
    }
    InputEvent next = ReadEvent();
    if (next.kind != InputKind::KEY || next.code < FIRST_HIGH_LETTER_SECOND ||
        next.code > LAST_HIGH_LETTER_SECOND) {
        UnreadEvent(next);
        return event;
    }
    return AltKeyOf(FIRST_HIGH_LETTER + next.code - FIRST_HIGH_LETTER_SECOND);
}

// How often the key loop looks whether a big maze's status has come while no key is typed.
constexpr auto STATUS_LOOK = std::chrono::milliseconds(20);

// While the title's status of a big maze is being found, a key is taken as soon as it is typed,
// and the screen shows the status once it has come.
InputEvent NextInput(Editor& editor) {
    while (StatusPending(editor)) {
        InputEvent event = ReadInput(ConsoleClock::now() + STATUS_LOOK);
        if (event.kind != InputKind::TIMEOUT) {
            return event;
        }
        if (AwaitStatus(editor, std::chrono::milliseconds(0))) {
            DrawEditor(editor);
        }
    }
    return ReadInput(NO_DEADLINE);
}

}  // namespace

bool HandleEvent(Editor& editor, const InputEvent& event) {
    // A question is answered only by what was typed once it could be seen. What had already
    // come when it was drawn was meant for the screen before it (a terminal may also hold a
    // key back and send it with the next), so it goes unused and the question stands.
    if (editor.asking != Question::NONE && event.typedAhead) {
        return true;
    }
    if (event.kind == InputKind::MOUSE && event.mouse.action == MouseAction::DRAG) {
        DragStroke(editor, event.mouse);
        return true;
    }
    // Anything else ends the stroke going on before it acts.
    EndStroke(editor);
    if (event.kind == InputKind::KEY) {
        return HandleKey(editor, event.code, event.scan);
    }
    if (event.kind == InputKind::MOUSE && event.mouse.action == MouseAction::PRESS) {
        HandlePress(editor, event.mouse);
    }
    return true;
}

LoopEnd RunKeyLoop(Editor& editor) {
    for (;;) {
        DrawEditor(editor);
        InputEvent event = NextInput(editor);
        if (event.kind == InputKind::END) {
            return LoopEnd::INPUT_FAILED;
        }
        if (!HandleEvent(editor, event)) {
            return LoopEnd::ESCAPE;
        }
    }
}
