#include <cstdio>

#include "console/console.h"
#include "editor/editor.h"

int main(int argc, char** argv) {
    Editor editor;
    if (argc > 1 && !SetFileName(editor, argv[1])) {
        fprintf(stderr, "mazepad: a file name may be at most %zu characters long\n", FILE_NAME_MAX);
        return 2;
    }
    if (!OpenConsole({.programName = "mazepad", .alternateScreen = true})) {
        return 1;
    }
    SetScreen80x25();
    SetCursorShape(0);
    FillWalls(editor);
    LoadMaze(editor);
    RedrawEditor(editor);
    WatchForSignals(editor);
    if (RunKeyLoop(editor) == LoopEnd::ESCAPE) {
        ClearScreen();
        CloseConsole();
        return 0;
    }
    // Input has ended, so nobody is left to save the edits: keep them beside the map.
    bool unsaved = editor.dirty;
    bool written = unsaved && WriteRecovery(editor);
    if (written) {
        editor.dirty = 0;
    }
    CloseConsole();
    if (!unsaved) {
        return 0;
    }
    fprintf(stderr,
            written ? "mazepad: unsaved maze written to %s\n"
                    : "mazepad: could not write unsaved maze to %s\n",
            editor.recoveryPath);
    return written ? 0 : 1;
}
