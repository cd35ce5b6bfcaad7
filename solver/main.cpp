#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/command_line.h"
#include "base/info.h"
#include "console/console.h"
#include "solver/solver.h"

namespace {

// The shipped maze where the install puts it; the build says where that is.
constexpr char INSTALLED_MAP[] = MAZE_MAPS_DIR "/stdmap.txt";
static_assert(sizeof INSTALLED_MAP <= MAP_NAME_MAX + 1, "the installed map's name is too long");

constexpr char USAGE[] =
    "usage: mazerun [-d MILLISECONDS] [[-m] MAPFILE]\n"
    "Floods a maze breadth-first from its start, writing on each cell it reaches\n"
    "one more than the cell's distance from the start (the start shows 1), then\n"
    "marks a shortest path back from the target and waits for a key.\n"
    "\n"
    "  [-m] MAPFILE     the map file to solve (default maps/stdmap.txt below the\n"
    "                   working directory, else\n"
    "                   " MAZE_MAPS_DIR
    "/stdmap.txt)\n"
    "  -d MILLISECONDS  pause after each cell (default 50; 0 for none)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Options and the map file come in any order; -- ends the options, so that\n"
    "mazerun -- -x solves a map named -x. An unknown option, an option without its\n"
    "value or a second map file is an error (exit status 2). With standard output\n"
    "not a terminal, prints the solved maze as text instead. While the map file is\n"
    "not a readable map, asks for another; at that prompt Tab completes a file name\n"
    "(a second Tab lists the matches) and ~/ is the home directory.\n"
    "\n"
    "Keys while the flood is drawn with a pause: Space pauses and resumes; while\n"
    "paused, Right or . draws the next cell and Left takes the last one back;\n"
    "+ halves the pause and - doubles it (1 ms to 2 s); Esc or Enter finish at\n"
    "once. Any other key finishes at once too and ends the program as soon as the\n"
    "solved maze is shown. See mazerun(1).\n"
    "With NO_COLOR set (not empty), draws without colours.\n";

// Output to a file or a pipe gets the solved maze as text: no escape sequences, no pauses and
// no key to wait for, and no prompt, since nobody may be there to answer it. Output that cannot
// be written whole (a full disk, a reader gone) is an error, not a result.
int RunHeadless(Solver& solver) {
    if (!MapReady(solver)) {
        if (solver.mapGiven) {
            fprintf(stderr, "mazerun: %s is not a readable map file\n",
                    Printable(solver.mapName).c_str());
        } else {
            fprintf(stderr, "mazerun: neither %s nor %s is a readable map file\n", DEFAULT_MAP_NAME,
                    INSTALLED_MAP);
        }
        return 1;
    }
    FloodFill(solver.maze);
    TracePath(solver.maze);
    std::string text = FormatSolvedRows(solver) + ResultText(solver) + "\n";
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
        fprintf(stderr, "mazerun: cannot write the solved maze: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}

int RunOnTerminal(Solver& solver) {
    if (!OpenConsole({.programName = "mazerun"})) {
        return 1;
    }
    HideCursor();
    if (!SettleMap(solver)) {
        WritePlain("\n");
        CloseConsole();
        fprintf(stderr, "mazerun: no map file given\n");
        return 1;
    }
    DrawSolverScreen(solver);
    AnimateFlood(solver);
    TracePath(solver.maze);
    solver.solved = true;
    DrawSolverScreen(solver);
    ReadEvent();
    CloseConsole();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Solver solver;
    int status = AnswerCommandLine(ReadOptions(solver, argc, argv), "mazerun", USAGE);
    if (status != KEEP_RUNNING) {
        return status;
    }
    IgnoreWriteSignals();
    FillWalls(solver.maze);
    PickInstalledMap(solver, INSTALLED_MAP);
    return isatty(STDOUT_FILENO) ? RunOnTerminal(solver) : RunHeadless(solver);
}
