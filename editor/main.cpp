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
    "usage: mazepad [-W COLUMNS] [-H ROWS] [--] [FILE]\n"
    "Draws a maze with the keyboard or the mouse and saves it as a map file that\n"
    "mazerun reads. FILE is the map file to edit (default new.mzw; a file that does\n"
    "not exist yet is written by the first save). Standard output must be a\n"
    "terminal; keys may come from a pipe. FILE - (standard input) is refused: a\n"
    "maze is saved to the file it came from. On an 80x24 terminal row 25 stands\n"
    "over the grid's last row while it has something to say.\n"
    "\n"
    "  -W, --width COLUMNS  a new maze's columns, 1 to 65535 (default 26)\n"
    "  -H, --height ROWS    a new maze's rows, 1 to 65535 (default 23)\n"
    "      --from X,Y       put the start at column X, row Y (from 0), as an edit\n"
    "      --to X,Y         put the target there likewise; outside the maze or on a\n"
    "                       wall is an error (exit status 2)\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "-W and -H size the maze of a FILE that does not exist yet; an existing FILE\n"
    "opens at its own size, and the last row says so. -- ends the options, so that\n"
    "mazepad -- -x edits a file named -x. An unknown option, a bad size or a second\n"
    "FILE is an error (exit status 2).\n"
    "\n"
    "The window shows 26 by 23 cells; a larger maze scrolls to keep the cursor in\n"
    "sight, and the title bar then says the cursor's column and row (from 0) and the\n"
    "maze's size: \"3,7 of 40x30\".\n"
    "\n"
    "Keys: arrows, Home, End move (Home and End to the row's first and last cell);\n"
    "PgUp, PgDn a screen up or down (in a maze of 23 rows or fewer, to its first or\n"
    "last row); Space wall; M start; X target; . Insert delete or insert a cell,\n"
    "Ctrl+X Alt+X a column, Ctrl+Y Alt+Y a row; Ctrl+N all walls; Alt+S asks\n"
    "\"Size > \" for COLUMNSxROWS (40x30) and resizes the maze, keeping what fits and\n"
    "adding walls; Ctrl+G a new perfect maze of the maze's size (5x5 at least), as\n"
    "mazegen -a NAME -s SEED (-W COLUMNS -H ROWS) makes it (a fresh seed each time,\n"
    "the last row saying \"NAME, seed SEED\"), Alt+G one with loops, as mazegen -a\n"
    "NAME -s SEED -l 10; F7 the next generator NAME\n"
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

// The editor as the command line sets it up: the file to edit, named once or not at all, and the
// size of a new maze when there is no file yet.
struct Arguments {
    Editor& editor;
    bool fileGiven = false;
    bool standardInput = false;  // named "-"
    bool sizeGiven = false;
    int columns = MAP_COLUMNS;
    int rows = MAP_ROWS;
    ChosenPlace from = {"--from"};
    ChosenPlace to = {"--to"};
};

std::string TakeSide(Arguments& arguments, int& side, const char* what, const char* text) {
    if (!ReadSide(text, side)) {
        return std::string("bad ") + what + ": " + Printable(text) + " (a whole number from 1 to " +
               std::to_string(MAX_MAP_SIDE) + ")";
    }
    arguments.sizeGiven = true;
    return "";
}

std::string TakeWidth(Arguments& arguments, const char* text) {
    return TakeSide(arguments, arguments.columns, "width", text);
}

std::string TakeHeight(Arguments& arguments, const char* text) {
    return TakeSide(arguments, arguments.rows, "height", text);
}

std::string TakeFrom(Arguments& arguments, const char* text) {
    return ReadChosenPlace(arguments.from, Printable(text));
}

std::string TakeTo(Arguments& arguments, const char* text) {
    return ReadChosenPlace(arguments.to, Printable(text));
}

std::string TakeFileName(Arguments& arguments, const char* name) {
    if (arguments.fileGiven) {
        return "more than one file: " + Printable(name);
    }
    arguments.fileGiven = true;
    arguments.standardInput = std::string_view(name) == "-";
    if (!SetFileName(arguments.editor, name)) {
        return Printable(name) + ": " + strerror(ENAMETOOLONG);
    }
    return "";
}

constexpr Option<Arguments> EDITOR_OPTIONS[] = {
    {0, nullptr, "FILE", TakeFileName},
    {'W', "--width", "COLUMNS", TakeWidth},
    {'H', "--height", "ROWS", TakeHeight},
    {0, "--from", "X,Y", TakeFrom},
    {0, "--to", "X,Y", TakeTo},
};

// The file as it is read at start-up: a file that cannot be read is no error, the editor starts
// on the walls and row 25 says why. With no file there, a size given makes the new maze; with
// one, the file's own size wins, since a size given is no reason to cut what a file holds, and
// row 25 says so.
void StartOnFile(Arguments& arguments, std::string& said) {
    Editor& editor = arguments.editor;
    ClearMaze(editor);
    std::string why;
    LoadOutcome outcome = LoadMaze(editor, why);
    said = outcome == LoadOutcome::FAILED ? why : "";
    if (arguments.sizeGiven && outcome == LoadOutcome::READ) {
        said = editor.fileName + " exists: opened at its own size " +
               std::to_string(editor.maze.columns) + "x" + std::to_string(editor.maze.rows) +
               "; Alt+S resizes it";
    } else if (arguments.sizeGiven && outcome == LoadOutcome::NO_FILE) {
        editor.maze = MakeMaze(arguments.columns, arguments.rows, Cell::WALL);
    }
}

// The start and target the command line places are an edit of the maze read, which undo takes
// back and a save keeps; "" or why one cannot go there.
std::string PlaceMarkers(Arguments& arguments) {
    Editor& editor = arguments.editor;
    if (!arguments.from.given && !arguments.to.given) {
        return "";
    }
    Maze maze = editor.maze;
    std::string mistake = PlaceChosenMarkers(maze, arguments.from, arguments.to);
    if (mistake.empty()) {
        BeginStep(editor);
        editor.maze = std::move(maze);
        EndStep(editor);
    }
    return mistake;
}

}  // namespace

int main(int argc, char** argv) {
    Editor editor;
    Arguments arguments = {.editor = editor};
    CommandLine line = ReadCommandLine<Arguments>(argc, argv, EDITOR_OPTIONS, arguments);
    int status = AnswerCommandLine(line, "mazepad", USAGE);
    if (status != KEEP_RUNNING) {
        return status;
    }
    // A size the machine cannot hold is refused before anything is drawn.
    if (arguments.sizeGiven && !RoomForSize(editor, arguments.columns, arguments.rows)) {
        fprintf(stderr, "mazepad: %s\n", editor.message.c_str());
        return 1;
    }
    IgnoreWriteSignals();
    if (arguments.standardInput) {
        fprintf(stderr,
                "mazepad: cannot edit standard input: a maze is saved back to the file it "
                "came from; write the map to a file (mazegen -o FILE) and name that\n");
        return 1;
    }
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
    // Row 25 says what there is to say of the file, unless there are unsaved edits to take back.
    std::string why;
    StartOnFile(arguments, why);
    if (std::string mistake = PlaceMarkers(arguments); !mistake.empty()) {
        CloseConsole();
        return UsageError("mazepad", USAGE, mistake);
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
