#include <cstdio>

#include "console/console.h"
#include "console/info.h"
#include "editor/editor.h"

namespace {

constexpr char USAGE[] =
    "usage: mazepad [FILE]\n"
    "Draws a maze of 26 by 23 cells with the keyboard and saves it as a map file that\n"
    "mazerun reads. FILE is the map file to edit (default new.mzw; a file that does not\n"
    "exist yet is written by the first save).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: arrows, Home, End, PgUp, PgDn move; Space wall; M start; X target;\n"
    "F2 save; F3 save as; F4 load; F5 save and solve; Esc quit. See mazepad(1).\n"
    "With NO_COLOR set (not empty), draws without colours.\n";

}  // namespace

int main(int argc, char** argv) {
    if (AnswerInfoOption(argc, argv, "mazepad", USAGE)) {
        return 0;
    }
    Editor editor;
    editor.startedAs = argc > 0 ? argv[0] : "";
    if (argc > 1 && !SetFileName(editor, argv[1])) {
        fprintf(stderr, "mazepad: a file name may be at most %zu characters long\n", FILE_NAME_MAX);
        return 2;
    }
    if (!OpenConsole({.programName = "mazepad", .alternateScreen = true})) {
        return 1;
    }
    SetScreen80x25();
    HideCursor();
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
