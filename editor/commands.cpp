// The file commands of F2, F3 and F4: saving, saving under a typed name, loading a typed name.
#include <algorithm>

#include "console/console.h"
#include "editor/editor.h"

namespace {

// A typed line may be longer than a name, to be refused whole, and hold further words.
constexpr size_t ANSWER_MAX = 4 * FILE_NAME_MAX;
constexpr char BLANKS[] = " \t";

// The first word of text, taken out of it with the blanks before it; the rest stays.
std::string TakeWord(std::string& text) {
    size_t start = text.find_first_not_of(BLANKS);
    if (start == std::string::npos) {
        text.clear();
        return "";
    }
    size_t end = std::min(text.find_first_of(BLANKS, start), text.size());
    std::string word = text.substr(start, end - start);
    text.erase(0, end);
    return word;
}

// Reads a name after the prompt on row 25 into fileName, typed with the console's line editing;
// the prompt draws itself while it is answered. The first word of the line is the name; the
// rest of the line answers the next prompt at once, which shows the word it took. A name too
// long is refused whole rather than cut to another name; a prompt cancelled says so; at the end
// of input the name stays as it was, and the key loop finds out for itself that input has ended.
// False when no name was taken.
bool AskFileName(Editor& editor, std::string_view prompt) {
    MoveCursor(1, SCREEN_ROWS);
    ClearToLineEnd();
    MoveCursor(PROMPT_COLUMN, SCREEN_ROWS);
    WritePlain(prompt);
    std::string word = TakeWord(editor.typedAhead);
    if (!word.empty()) {
        WritePlain(FitToWidth(word, SCREEN_COLUMNS - CursorColumn(), false));
        FlushConsole();
    } else {
        std::string line;
        LineOutcome outcome = ReadLine(line, ANSWER_MAX);
        if (outcome == LineOutcome::CANCELLED) {
            editor.message = "cancelled";
        }
        if (outcome != LineOutcome::ACCEPTED) {
            return false;
        }
        word = TakeWord(line);
        editor.typedAhead = line;
    }
    if (!SetFileName(editor, word)) {
        editor.message =
            "a file name may be at most " + std::to_string(FILE_NAME_MAX) + " characters long";
        return false;
    }
    return true;
}

// Why the save failed, or that it worked.
std::string SaveSaying(Editor& editor) {
    std::string error = SaveMaze(editor);
    return error.empty() ? "saved " + editor.fileName : error;
}

}  // namespace

void SaveMazeAndSay(Editor& editor) {
    editor.message = SaveSaying(editor);
}

void SaveMazeAs(Editor& editor) {
    if (AskFileName(editor, "Save As > ")) {
        editor.message = SaveSaying(editor);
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
            message = "loaded " + editor.fileName;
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
    editor.message = message;
}
