// The file commands of F2, F3 and F4: saving, saving under a typed name, loading a typed name.
#include "console/console.h"
#include "editor/editor.h"

namespace {

// Each command ends on a fresh screen; what went wrong, if anything, then shows on row 25.
void RedrawSaying(Editor& editor, const std::string& message) {
    RedrawEditor(editor);
    if (!message.empty()) {
        ShowMessage(editor, message);
    }
}

// Reads a name after the prompt into fileName. The terminal echoes the typing, and the Enter
// that ends it scrolls the screen up by one, so the prompt is then on row 24. A name too long
// is refused whole rather than cut to another name. At the end of input the name stays as it
// was, and the key loop finds out for itself that input has ended. False, with the screen
// redrawn, when no name was taken.
bool AskFileName(Editor& editor, std::string_view prompt) {
    MoveCursor(PROMPT_COLUMN, SCREEN_ROWS);
    WritePlain(prompt);
    std::string word;
    bool tooLong = false;
    bool read = ReadWord(word, FILE_NAME_MAX, tooLong);
    bool taken = read && !tooLong && SetFileName(editor, word);
    MoveCursor(1, SCREEN_ROWS - 1);
    ClearToLineEnd();
    if (!taken) {
        RedrawSaying(editor, read ? "a file name may be at most " + std::to_string(FILE_NAME_MAX) +
                                        " characters long"
                                  : "");
    }
    return taken;
}

}  // namespace

void SaveAndRedraw(Editor& editor) {
    RedrawSaying(editor, SaveMaze(editor));
}

void SaveMazeAs(Editor& editor) {
    if (AskFileName(editor, "Save As > ")) {
        RedrawSaying(editor, SaveMaze(editor));
    }
}

// Only a name with no file there yet becomes the file's name. A file that is there but cannot be
// read keeps the old name: the next save would otherwise replace that file with a grid that
// never came from it; and what the editor last saw of the old file stays what it saw.
void LoadMazeFrom(Editor& editor) {
    std::string previous = editor.fileName;
    DiskStamp seen = editor.onDisk;
    if (!AskFileName(editor, "Load File > ")) {
        return;
    }
    std::string message;
    switch (LoadMaze(editor, message)) {
        case LoadOutcome::READ:
            break;
        // The grid stays, but the name it now has holds no file yet.
        case LoadOutcome::NO_FILE:
            NoteUnsaved(editor);
            break;
        case LoadOutcome::FAILED:
            SetFileName(editor, previous);
            editor.onDisk = seen;
            break;
    }
    RedrawSaying(editor, message);
}
