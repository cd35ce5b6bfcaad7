#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/command_line.h"
#include "base/text.h"
#include "base/write_signals.h"
#include "console/console.h"
#include "editor/editor.h"

namespace {

constexpr char USAGE[] =
    "usage: mazepad [--] [FILE]\n"
    "Draws a maze of 26 by 23 cells with the keyboard or the mouse and saves it as a\n"
    "map file that mazerun reads. FILE is the map file to edit (default new.mzw; a\n"
    "file that does not exist yet is written by the first save). Standard output must\n"
    "be a terminal; keys may come from a pipe.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "-- ends the options, so that mazepad -- -x edits a file named -x. An unknown\n"
    "option or a second FILE is an error (exit status 2).\n"
    "\n"
    "Keys: arrows, Home, End, PgUp, PgDn move; Space wall; M start; X target;\n"
    ". Insert delete or insert a cell, Ctrl+X Alt+X a column, Ctrl+Y Alt+Y a row;\n"
    "Ctrl+N all walls; Ctrl+G a new perfect maze, as mazegen -a NAME -s SEED makes\n"
    "it (a fresh seed each time, the last row saying \"NAME, seed SEED\"), Alt+G one\n"
    "with loops, as mazegen -a NAME -s SEED -l 10; F7 the next generator NAME\n"
    "(backtracker first); u or U undo; Ctrl+R redo; F1 or ? help; F2 save; F3 save\n"
    "as; F4 load; F5 save and solve; F6 save and watch the solver; F8 the next\n"
    "search they run with mazerun -a NAME (bfs first); i the maze's figures, as\n"
    "mazerun --stats counts them; Alt+C copy the map to the terminal's clipboard\n"
    "(OSC 52; a map of more than 100 KB of text is refused); Esc quit. With\n"
    "unsaved edits Esc and F4 ask first, and only a key typed once the question can\n"
    "be read answers it. At the Save As\n"
    "and Load prompts the whole line is the name (spaces kept), Tab completes a\n"
    "file name (a second Tab lists the matches), ~/ is the home directory, and Esc\n"
    "or Ctrl+C cancels. Before replacing a file the editor did not last read or\n"
    "write, or a read-only one, a save asks: only y overwrites, and a read-only\n"
    "file stays read-only. A save keeps the file's mode, owner and group. A file\n"
    "is read as mazerun reads it: cells it does not reach are walls. FILE may be a\n"
    "path as long as the system takes. A 26x23 maze is saved in format 1, any\n"
    "other, and a map read in the path-finding benchmark's format, in format 2; the\n"
    "last row says when a save writes a file in another format than it was in. The\n"
    "title bar shows the file name (* when edits are unsaved) and whether the maze\n"
    "can be solved: \"path 82\" (steps), \"no path\", \"no start\", \"no target\",\n"
    "\"2 starts\"; \"checking...\" while a big maze is searched, keys taken meanwhile.\n"
    "Mouse: left press toggles a cell (a start or target stays), left drag paints\n"
    "what it became, right press or drag frees; Shift+drag still selects text in\n"
    "common terminals.\n"
    "See mazepad(1).\n"
    "\n"
    "Ended by a signal or the end of its input with edits unsaved, it keeps them in\n"
    "FILE.save, else in $XDG_STATE_HOME/mazeworth (~/.local/state/mazeworth), else in\n"
    "$TMPDIR/mazeworth-UID (/tmp/mazeworth-UID), and says where; started again, it\n"
    "says so, and F4 then Enter takes the edits back.\n"
    "With NO_COLOR set (not empty), draws without colours.\n";

// The editor as the command line sets it up: the file to edit, named once or not at all.
struct Arguments {
    Editor& editor;
    bool fileGiven = false;
};

std::string TakeFileName(Arguments& arguments, const char* name) {
    if (arguments.fileGiven) {
        return "more than one file: " + Printable(name);
    }
    arguments.fileGiven = true;
    if (!SetFileName(arguments.editor, name)) {
        return Printable(name) + ": " + strerror(ENAMETOOLONG);
    }
    return "";
}

constexpr Option<Arguments> EDITOR_OPTIONS[] = {
    {0, nullptr, "FILE", TakeFileName},
};

}  // namespace

int main(int argc, char** argv) {
    Editor editor;
    Arguments arguments = {.editor = editor};
    CommandLine line = ReadCommandLine<Arguments>(argc, argv, EDITOR_OPTIONS, arguments);
    int status = AnswerCommandLine(line, "mazepad", USAGE);
    if (status != KEEP_RUNNING) {
        return status;
    }
    IgnoreWriteSignals();
    // The screen is escape sequences, meant for a terminal only; keys may still come from a
    // pipe, for scripted use.
    if (!isatty(STDOUT_FILENO)) {
        fprintf(stderr, "mazepad: standard output is not a terminal\n");
        return 1;
    }
    editor.startedAs = argc > 0 ? argv[0] : "";
    if (!OpenConsole({.programName = "mazepad", .alternateScreen = true, .mouseReports = true})) {
        return 1;
    }
    HideCursor();
    ClearMaze(editor);
    // A file that cannot be read at start-up is no error: the editor starts on the walls, and
    // row 25 says why, unless there are unsaved edits to take back.
    std::string why;
    if (LoadMaze(editor, why) != LoadOutcome::FAILED) {
        why.clear();
    }
    std::string recovery;
    std::string notice = RecoveryNotice(editor, recovery);
    editor.message = notice.empty() ? why : notice;
    editor.recoveryOffered = notice.empty() ? "" : recovery;
    WatchForSignals(editor);
    if (RunKeyLoop(editor) == LoopEnd::ESCAPE) {
        ClearScreen();
        CloseConsole();
        return 0;
    }
    // Input has ended, so nobody is left to save the edits: keep them where they can be found,
    // and say where on the user's own screen.
    CloseConsole();
    return editor.dirty && !WriteRecovery(editor) ? 1 : 0;
}
