#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/text.h"
#include "base/write_signals.h"
#include "console/console.h"
#include "maze/figures.h"
#include "maze/map_file.h"
#include "solver/solver.h"

namespace {

// The shipped maze where the install puts it; the build says where that is.
constexpr char INSTALLED_MAP[] = MAZE_MAPS_DIR "/stdmap.txt";
static_assert(sizeof INSTALLED_MAP <= PATH_MAX, "the installed map's name is too long");

constexpr char USAGE[] =
    "usage: mazerun [-a NAME] [-d MILLISECONDS] [--cast FILE] [[-m] MAPFILE]\n"
    "       mazerun [-a NAME] [[-m] MAPFILE]... > FILE\n"
    "       mazerun [-a NAME] --svg [--no-path] [[-m] MAPFILE]\n"
    "       mazerun [-a NAME] --directions [[-m] MAPFILE]...\n"
    "       mazerun --compare [[-m] MAPFILE]\n"
    "       mazerun --stats [[-m] MAPFILE]...\n"
    "Floods a maze breadth-first from its start, writing on each cell it reaches\n"
    "one more than the cell's distance from the start (the start shows 1), then\n"
    "marks a shortest path back from the target and waits for a key. With -a,\n"
    "another search runs the same way and marks the route it found.\n"
    "\n"
    "  [-m] MAPFILE          the map file to solve (default maps/stdmap.txt below\n"
    "                        the working directory, else\n"
    "                        " MAZE_MAPS_DIR
    "/stdmap.txt)\n"
    "  -a, --algorithm NAME  the search: bfs (the default), dfs, astar, greedy,\n"
    "                        bidir or wall\n"
    "      --from X,Y        put the start at column X, row Y (counted from 0)\n"
    "                        instead of the map's own; outside the maze or on a\n"
    "                        wall is an error (exit status 2)\n"
    "      --to X,Y          put the target at column X, row Y likewise\n"
    "  -d MILLISECONDS       pause after each cell (default 50; 0 for none)\n"
    "      --compare         print every search's path steps and cells reached on\n"
    "                        one map, and whether its path is a shortest one\n"
    "      --stats           print the maps' figures: free cells, dead ends,\n"
    "                        junctions, loops, components, shortest path, path share\n"
    "      --svg             print the solved maze as an SVG picture for an A4 page\n"
    "      --no-path         with --svg: leave the path out, to solve it in pencil\n"
    "      --directions      print the route as moves (\"right 3, down 5, ...\")\n"
    "      --cast FILE       record the run to FILE, a new asciicast v2 file, as well\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Options and map files come in any order; -- ends the options, so that\n"
    "mazerun -- -x solves a map named -x. An unknown option or search, an option\n"
    "without its value, or two of --compare, --stats, --svg, --directions and\n"
    "--cast (or -a with --compare or --stats) is an error (exit status 2). With\n"
    "standard output not a terminal, prints the solved maze as text instead, for\n"
    "each map named, each after a line \"==> MAPFILE <==\" when there are several;\n"
    "--compare, --stats, --svg and --directions print, and draw nothing, wherever\n"
    "standard output goes. A second map file is an error on a terminal and with\n"
    "--compare, --svg or --cast. A map file that cannot be read is told with the\n"
    "reason (\"cannot read MAPFILE: No such file or directory\"); on a terminal the\n"
    "solver then asks for another, and at that prompt Tab completes a file name (a\n"
    "second Tab lists the matches) and ~/ is the home directory. Output into a pipe\n"
    "whose reader has gone ends the solver quietly, as any filter.\n"
    "\n"
    "MAPFILE - is standard input, which is also the map when no map is named and\n"
    "it is a pipe or a file (mazegen | mazerun); its name shows as \"(standard\n"
    "input)\", and keys then come from the terminal (/dev/tty). FIFOs, /dev/stdin\n"
    "and <(...) are read as map files. On an 80x24 terminal the name row is left\n"
    "out; smaller than 80x24 is an error.\n"
    "\n"
    "Keys while the search is drawn with a pause: Space pauses and resumes; while\n"
    "paused, Right or . draws the next cell and Left takes the last one back;\n"
    "+ halves the pause and - doubles it (1 ms to 2 s); Esc or Enter finish at\n"
    "once. Any other key finishes at once too and ends the program as soon as the\n"
    "solved maze is shown.\n"
    "\n"
    "A maze larger than 26 by 23 cells is seen through a view that follows the\n"
    "search; Up and Down (Left and Right too once solved), PgUp, PgDn, Home and\n"
    "End move it, and z switches to an overview of two cells a character. Numbers\n"
    "past 999 are shortened to three characters (1k2 is 1200 to 1299). Without -d\n"
    "its search lasts about ten seconds. See mazerun(1).\n"
    "With NO_COLOR set (not empty), draws without colours.\n";

// Text to standard output, whole or not at all.
bool Put(std::string_view text) {
    return fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// What text output gives for the map loaded but the solved maze's rows, and what it is called
// when it cannot be written.
std::string TextOf(Solver& solver, const char*& what) {
    if (solver.compare) {
        what = "the comparison";
        return FormatComparison(solver.maze);
    }
    if (solver.stats) {
        what = "the figures";
        return FormatFigures(CountFigures(solver.maze));
    }
    what = "the solved maze";
    solver.result = RunSearch(solver.maze, solver.search);
    solver.solved = true;
    if (solver.svg) {
        what = "the picture";
        return SvgPicture(solver);
    }
    if (solver.directions) {
        what = "the directions";
        return DirectionsText(solver) + "\n" + ResultText(solver) + "\n";
    }
    return ResultText(solver) + "\n";
}

// Writes the text after head; false when it could not be written whole. The solved maze's rows
// go a row at a time, so that a large maze's text is never all in memory at once.
bool WriteText(Solver& solver, const std::string& head, const char*& what) {
    std::string text = TextOf(solver, what);
    bool rows = solver.solved && !solver.svg && !solver.directions;
    return Put(head) && (!rows || PutSolvedRows(solver, Put)) && Put(text) && fflush(stdout) == 0;
}

// A comparison of nothing: without a start or a target no search looks for a path, so every
// row says "-", and only this line says why.
void NoteMissingMarkers(const Solver& solver) {
    Verdict verdict = VerdictOf(solver.maze, SearchResult());
    if (solver.compare && (verdict.starts == 0 || verdict.targets == 0)) {
        fprintf(stderr, "mazerun: %s: %s\n", Printable(ShownMapName(solver.mapName)).c_str(),
                FindingText(verdict, Search::BFS).c_str());
    }
}

// One line on standard error. With no map named, the installed map was looked for only when
// the default below the working directory is no map file.
void SayWhyNot(const Solver& solver, const std::string& why) {
    if (!solver.mapGiven && solver.mapName == DEFAULT_MAP_NAME && !IsMapFile(DEFAULT_MAP_NAME)) {
        fprintf(stderr, "mazerun: neither %s (%s) nor %s (%s) is a readable map file\n",
                DEFAULT_MAP_NAME, why.c_str(), INSTALLED_MAP,
                MapFileProblem(INSTALLED_MAP).c_str());
        return;
    }
    fprintf(stderr, "mazerun: cannot read %s: %s\n",
            Printable(ShownMapName(solver.mapName)).c_str(), why.c_str());
}

// Output to a file or a pipe gets the solved maze as text: no escape sequences, no pauses and
// no key to wait for, and no prompt, since nobody may be there to answer it. So do --compare,
// --stats, --svg and --directions wherever their output goes. Each map named is read and its text
// written in turn, after its name when there are several; one that cannot be read is told and the
// rest still done. Output that cannot be written whole (a full disk) is an error, not a result,
// and ends the run; a reader gone (mazerun | head) wanted no more, and the run ends quietly.
int RunText(Solver& solver) {
    std::vector<std::string> names = solver.mapNames;
    if (names.empty()) {
        names.push_back(solver.mapName);  // the default map, or the installed one
    }
    int status = 0;
    for (const std::string& name : names) {
        solver.mapName = name;
        solver.maze = Maze();
        std::string why;
        if (!MapReady(solver, why)) {
            SayWhyNot(solver, why);
            status = 1;
            continue;
        }
        if (std::string mistake = PlaceChosenMarkers(solver.maze, solver.from, solver.to);
            !mistake.empty()) {
            return UsageError("mazerun", USAGE, mistake);
        }
        NoteMissingMarkers(solver);
        const char* what = nullptr;
        std::string head =
            names.size() > 1 ? "==> " + Printable(ShownMapName(name)) + " <==\n" : "";
        if (!WriteText(solver, head, what)) {
            if (errno == EPIPE) {
                EndByBrokenPipe();
            }
            fprintf(stderr, "mazerun: cannot write %s: %s\n", what, strerror(errno));
            return 1;
        }
    }
    return status;
}

// The search on the screen, from the map's prompt to the key after the solved maze; 1 when no
// map was given.
int ShowRun(Solver& solver) {
    HideCursor();
    std::string broken;
    if (!SettleMap(solver, broken)) {
        if (broken.empty()) {
            WritePlain("\n");
        }
        CloseConsole();
        if (broken.empty()) {
            fprintf(stderr, "mazerun: no map file given\n");
        } else {
            SayWhyNot(solver, broken);
        }
        return 1;
    }
    if (std::string mistake = PlaceChosenMarkers(solver.maze, solver.from, solver.to);
        !mistake.empty()) {
        CloseConsole();
        return UsageError("mazerun", USAGE, mistake);
    }
    DrawSolverScreen(solver);
    AnimateSearch(solver);
    solver.solved = true;
    bool viewed = SeenThroughView(solver.maze);
    if (viewed) {
        ShowSolved(solver);
    }
    DrawSolverScreen(solver);
    // A maze seen through the view is looked over with the keys that move it; any other key ends.
    for (InputEvent event = ReadEvent(); viewed && MoveView(solver, event); event = ReadEvent()) {
        DrawView(solver);
    }
    CloseConsole();
    return 0;
}

// With --cast the run is recorded as it is drawn, the file made before anything is, and what
// could not be recorded said once the terminal is the user's again.
int RunOnTerminal(Solver& solver) {
    // Standard input holds the map, so the keys come from the terminal itself.
    int keys = STDIN_FILENO;
    if (MapFromInput(solver)) {
        keys = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (keys < 0) {
            fprintf(stderr,
                    "mazerun: the map comes from standard input, and there is no terminal to "
                    "read keys from: /dev/tty: %s\n",
                    strerror(errno));
            return 1;
        }
    }
    Cast cast;
    if (solver.cast && !OpenCastFile(solver, cast)) {
        return 1;
    }
    // The name row repeats what the title says while the flood runs, so a terminal of 24 rows
    // keeps the maze's last row, where a target may stand, in its place.
    if (!OpenConsole({.programName = "mazerun",
                      .inputFd = keys,
                      .lastRowSpare = true,
                      .cast = solver.cast ? &cast : nullptr})) {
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
    bool terminal = isatty(STDOUT_FILENO);
    int status = AnswerCommandLine(ReadOptions(solver, argc, argv, terminal), "mazerun", USAGE);
    if (status != KEEP_RUNNING) {
        return status;
    }
    IgnoreWriteSignals();
    TakeMapFromInput(solver);
    PickInstalledMap(solver, INSTALLED_MAP);
    bool text = !terminal || solver.compare || solver.stats || solver.svg || solver.directions;
    if (text && solver.cast) {
        // A recording with no screen to record would hold nothing the user asked for.
        fprintf(stderr,
                "mazerun: --cast records the screen, but standard output is not a terminal\n");
        return 1;
    }
    return text ? RunText(solver) : RunOnTerminal(solver);
}
