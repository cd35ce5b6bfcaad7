#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/info.h"
#include "console/console.h"
#include "solver/solver.h"

namespace {

// The shipped maze where the install puts it; the build says where that is.
constexpr char INSTALLED_MAP[] = MAZE_MAPS_DIR "/stdmap.txt";
static_assert(sizeof INSTALLED_MAP <= MAP_NAME_MAX + 1, "the installed map's name is too long");

constexpr char USAGE[] =
    "usage: mazerun [-m MAPFILE] [-d MILLISECONDS]\n"
    "       mazerun MAPFILE\n"
    "Floods a maze breadth-first from its start, showing each cell's distance as\n"
    "it is reached, then marks a shortest path back from the target and waits for\n"
    "a key.\n"
    "\n"
    "  -m MAPFILE       the map file to solve (default maps/stdmap.txt below the\n"
    "                   working directory, else\n"
    "                   " MAZE_MAPS_DIR
    "/stdmap.txt)\n"
    "  -d MILLISECONDS  pause after each cell (default 50; 0 for none)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "A lone MAPFILE not beginning with \"-\" names the map too. Arguments are read\n"
    "in pairs; any other pair, or an argument left over, is ignored and named at\n"
    "the end. With standard output not a terminal, prints the solved maze as text\n"
    "instead.\n"
    "\n"
    "Keys while the flood is drawn with a pause: Space pauses and resumes; while\n"
    "paused, Right or . draws the next cell and Left takes the last one back;\n"
    "+ halves the pause and - doubles it (1 ms to 2 s); Esc or Enter finish at\n"
    "once. Any other key ends the program as soon as the solved maze is shown.\n"
    "See mazerun(1).\n"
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
    if (AnswerInfoOption(argc, argv, "mazerun", USAGE)) {
        return 0;
    }
    IgnoreWriteSignals();
    Solver solver;
    FillWalls(solver.maze);
    ReadOptions(solver, argc, argv);
    PickInstalledMap(solver, INSTALLED_MAP);
    int status = isatty(STDOUT_FILENO) ? RunOnTerminal(solver) : RunHeadless(solver);
    // Said last, once the terminal is given back, so that no screen hides it.
    if (!solver.ignored.empty()) {
        fprintf(stderr, "mazerun: ignored: %s\n", solver.ignored.c_str());
    }
    return status;
}
