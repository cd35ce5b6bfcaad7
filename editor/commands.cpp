// The file commands of F2, F3 and F4: saving, saving under a typed name, loading a typed name.
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "console/console.h"
#include "editor/editor.h"

namespace {

// A typed line may be longer than a name, to be refused whole.
constexpr size_t ANSWER_MAX = 2 * PATH_MAX;
// Room for two sides, an "x" and blanks to spare: no size is longer.
constexpr size_t SIZE_ANSWER_MAX = 32;

// Reads a line after the prompt on row 25, typed with the console's line editing, the line
// starting as offered; the prompt draws itself while it is answered. A prompt cancelled says so;
// at the end of input nothing is taken, and the key loop finds out for itself that input has
// ended. False when no line was taken.
bool AskLine(Editor& editor, std::string_view prompt, std::string& line, size_t most,
             std::string_view offered = {}) {
    MoveCursor(1, SCREEN_ROWS);
    ClearToLineEnd();
    MoveCursor(PROMPT_COLUMN, SCREEN_ROWS);
    WritePlain(prompt);
    LineOutcome outcome = ReadLine(line, most, offered);
    if (outcome == LineOutcome::CANCELLED) {
        editor.message = "cancelled";
    }
    return outcome == LineOutcome::ACCEPTED;
}

// Reads a name as AskLine reads a line. The whole line is the name, blanks around it trimmed, so
// that a name with spaces is taken as typed. A name too long is refused whole rather than cut to
// another name ("cannot VERB NAME: File name too long").
bool AskFileName(Editor& editor, std::string_view prompt, std::string_view verb, std::string& name,
                 std::string_view offered = {}) {
    if (!AskLine(editor, prompt, name, ANSWER_MAX, offered)) {
        return false;
    }
    if (name.size() > FILE_NAME_MAX) {
        editor.message = "cannot " + std::string(verb) + " " + name + ": " + strerror(ENAMETOOLONG);
        return false;
    }
    return true;
}

// The recovery file into the grid; the name stays the map's, and the grid counts as unsaved
// until F2 writes it there.
void TakeBackRecovery(Editor& editor, const std::string& path) {
    std::string message;
    DiskStamp read;
    LoadOutcome outcome = ReadMaze(editor, path, message, read);
    if (outcome == LoadOutcome::NO_FILE) {
        message = "cannot read " + path + ": " + strerror(ENOENT);
    }
    if (outcome == LoadOutcome::READ) {
        NoteUnsaved(editor);
        editor.recoveryTaken = path;
        message = "unsaved edits taken back: F2 saves them to " + editor.fileName;
    }
    editor.message = message;
}

}  // namespace

void SaveMazeAndSay(Editor& editor) {
    std::string saved = SavedMessage(editor, editor.fileName);
    std::string error = SaveMaze(editor);
    editor.message = error.empty() ? saved : error;
}

// A file there that the editor did not last read or write, or a read-only one, is replaced only
// when the user says so.
void SaveMazeAs(Editor& editor) {
    std::string name;
    if (!AskFileName(editor, "Save As > ", "save", name)) {
        return;
    }
    if (ReplacesAnotherFile(editor, name) || ReplacesReadOnly(editor, name)) {
        AskOverwrite(editor, name);
        return;
    }
    std::string saved = SavedMessage(editor, name);
    std::string error = SaveMazeTo(editor, name, name == editor.fileName && editor.readOnlyAgreed);
    editor.message = error.empty() ? saved : error;
}

// Only a name with no file there yet becomes the file's name. A file that is there but cannot be
// read keeps the old name: the next save would otherwise replace that file with a grid that
// never came from it; and what the editor last saw of the old file stays what it saw.
void LoadMazeFrom(Editor& editor, const std::string& offered) {
    std::string name;
    if (!AskFileName(editor, "Load File > ", "read", name, offered)) {
        return;
    }
    if (!offered.empty() && name == offered) {
        TakeBackRecovery(editor, name);
        return;
    }
    std::string previous = editor.fileName;
    DiskStamp seen = editor.onDisk;
    std::string recovered = editor.recoveryTaken;
    SetFileName(editor, name);
    std::string message;
    switch (LoadMaze(editor, message)) {
        case LoadOutcome::READ:
            message = "loaded " + editor.fileName;
            break;
        // The grid stays, but the name it now has holds no file yet.
        case LoadOutcome::NO_FILE:
            NoteUnsaved(editor);
            break;
        case LoadOutcome::FAILED:
            SetFileName(editor, previous);
            editor.onDisk = seen;
            editor.recoveryTaken = recovered;
            break;
    }
    editor.message = message;
}

// The size goes through the key table's undo step, which a size refused or the same size leaves
// empty.
void AskSize(Editor& editor) {
    std::string size;
    if (!AskLine(editor, "Size > ", size, SIZE_ANSWER_MAX)) {
        return;
    }
    int columns = 0;
    int rows = 0;
    if (!ReadSize(size, columns, rows)) {
        editor.message = "not a size: " + size + " (COLUMNSxROWS, each 1 to " +
                         std::to_string(MAX_MAP_SIDE) + ", as 40x30)";
        return;
    }
    if (RoomForSize(editor, columns, rows)) {
        ResizeMaze(editor, columns, rows);
        editor.message = "size " + std::to_string(columns) + "x" + std::to_string(rows);
    }
}
