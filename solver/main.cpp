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
    "       mazerun --svg [--no-path] | --directions [[-m] MAPFILE]\n"
    "       mazerun --cast FILE [-d MILLISECONDS] [[-m] MAPFILE]\n"
    "Floods a maze breadth-first from its start, writing on each cell it reaches\n"
    "one more than the cell's distance from the start (the start shows 1), then\n"
    "marks a shortest path back from the target and waits for a key.\n"
    "\n"
    "  [-m] MAPFILE     the map file to solve (default maps/stdmap.txt below the\n"
    "                   working directory, else\n"
    "                   " MAZE_MAPS_DIR
    "/stdmap.txt)\n"
    "  -d MILLISECONDS  pause after each cell (default 50; 0 for none)\n"
    "  --svg            print the solved maze as an SVG picture for an A4 page\n"
    "  --no-path        with --svg: leave the path out, to solve it in pencil\n"
    "  --directions     print the route as moves (\"right 3, down 5, ...\")\n"
    "  --cast FILE      record the run to FILE, a new asciicast v2 file, as well\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Options and the map file come in any order; -- ends the options, so that\n"
    "mazerun -- -x solves a map named -x. An unknown option, an option without its\n"
    "value or a second map file is an error (exit status 2), and so is more than\n"
    "one of --svg, --directions and --cast. With standard output not a terminal,\n"
    "prints the solved maze as text instead; --svg and --directions print, and\n"
    "draw nothing, wherever standard output goes.\n"
    "\n"
    "Keys while the flood is drawn with a pause: Space pauses and resumes; while\n"
    "paused, Right or . draws the next cell and Left takes the last one back;\n"
    "+ halves the pause and - doubles it (1 ms to 2 s); Esc or Enter finish at\n"
    "once. Any other key finishes at once too and ends the program as soon as the\n"
    "solved maze is shown. See mazerun(1).\n"
    "With NO_COLOR set (not empty), draws without colours.\n";

// What standard output gets instead of the screen: the solved maze as a picture, or the route
// in words, or the maze as text; each followed by the result.
std::string SolvedOutput(const Solver& solver) {
    if (solver.svg) {
        return SvgPicture(solver);
    }
    if (solver.directions) {
        return DirectionsText(solver) + "\n" + ResultText(solver) + "\n";
    }
    return FormatSolvedRows(solver) + ResultText(solver) + "\n";
}

// Output to a file or a pipe gets the solved maze as text, and --svg and --directions get
// theirs wherever the output goes: no escape sequences, no pauses and no key to wait for, and no
// prompt, since nobody may be there to answer it. Output that cannot be written whole (a full
// disk, a reader gone) is an error, not a result.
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
    std::string text = SolvedOutput(solver);
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
        fprintf(stderr, "mazerun: cannot write the solved maze: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}

// The flood on the screen, from the map's prompt to the key after the solved maze; 1 when no
// map was given.
int ShowRun(Solver& solver) {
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

// With --cast the run is recorded as it is drawn, the file made before anything is, and what
// could not be recorded said once the terminal is the user's again.
int RunOnTerminal(Solver& solver) {
    Cast cast;
    if (solver.cast && !OpenCastFile(solver, cast)) {
        return 1;
    }
    if (!OpenConsole({.programName = "mazerun", .cast = solver.cast ? &cast : nullptr})) {
        if (solver.cast) {
            DropCastFile(solver, cast);
        }
        return 1;
    }
    int status = ShowRun(solver);
    if (solver.cast && !CloseCastFile(solver, cast)) {
        return 1;
    }
    return status;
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
    if (solver.svg || solver.directions || !isatty(STDOUT_FILENO)) {
        // A recording with no screen to record would hold nothing the user asked for.
        if (solver.cast) {
            fprintf(stderr,
                    "mazerun: --cast records the screen, but standard output is not a "
                    "terminal\n");
            return 1;
        }
        return RunHeadless(solver);
    }
    return RunOnTerminal(solver);
}
