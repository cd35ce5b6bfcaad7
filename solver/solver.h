// The solver: a maze map loaded, searched and drawn on the console.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "console/cast.h"
#include "console/console.h"
#include "maze/search.h"
#include "view/view.h"

constexpr char DEFAULT_MAP_NAME[] = "maps/stdmap.txt";
constexpr int DEFAULT_DELAY_MS = 50;
constexpr char SOLVER_TITLE[] = " Mazeworth Scanner v2";
constexpr char MAP_PROMPT[] = "please specify a valid mapfile > ";
// The map name that stands for standard input, and what the screen and messages call it.
constexpr char STANDARD_INPUT[] = "-";
constexpr char STANDARD_INPUT_SHOWN[] = "(standard input)";

// The pause after each cell, as the flood's keys may change it.
constexpr int MIN_DELAY_MS = 1;
constexpr int MAX_DELAY_MS = 2000;

struct Solver {
    Maze maze;
    SearchResult result;                     // what the search found, once it has run
    int delay = DEFAULT_DELAY_MS;            // after each cell the flood reaches
    std::string mapName = DEFAULT_MAP_NAME;  // the map being solved
    bool mapGiven = false;                   // the command line named the map
    bool paused = false;                     // the flood is held by a key
    bool solved = false;  // the search is over and its route shown, so the title tells the result
    // Which search runs, or every search side by side, or the maze's figures; with text output,
    // one map after another.
    Search search = Search::BFS;
    bool searchGiven = false;
    bool compare = false;
    bool stats = false;
    std::vector<std::string> mapNames;  // as the command line names them, in order
    // Ways to share the solved maze: on standard output instead of the screen, a picture or
    // the route in words; or the run on the screen recorded to a file as well.
    bool svg = false;
    bool noPath = false;  // the picture without the path, to solve in pencil
    bool directions = false;
    bool cast = false;
    std::string castName;
    bool delayGiven = false;  // -d was given: the pause after each cell whatever the maze
    // A maze larger than the window (SeenThroughView) is seen through a view: the cell at its
    // top left, and whether the overview shows instead. The animation's pace there, the time it
    // gives each cell; how many of the result's cells it has drawn; for each cell its place in
    // the result's order plus one, or 0; the largest number reached; and once solved each
    // cell's look. So any part of the maze can be drawn again as the animation left it.
    Place view = {};
    bool overview = false;
    std::chrono::nanoseconds cellTime = {};
    size_t shown = 0;
    std::vector<uint32_t> order;
    int32_t farthest = 0;
    std::vector<CellLook> looks;
    // Start and target places from the command line, over the markers the map holds.
    ChosenPlace from = {"--from"};
    ChosenPlace to = {"--to"};
};

// Takes the arguments after the program name, in any order: "-m" and a map name, or a map name
// alone; "-d" and milliseconds; "-a" and a search; one of "--compare", "--stats", "--svg" (with
// "--no-path"), "--directions" or "--cast" and a file; and what every program answers
// (base/command_line.h). Text output (not a terminal), --stats and --directions take several
// map names; --compare, --svg, --cast and a terminal one.
CommandLine ReadOptions(Solver& solver, int argc, const char* const* argv, bool terminal = true);
// With no map named on the command line and no map file at the relative default, the installed
// copy of the shipped maze, when there is one, is the map.
void PickInstalledMap(Solver& solver, const char* installedMap);
// The delay as "-d" gives it: leading blanks, a sign and digits; anything else reads as 0.
int ParseDelay(const char* text);
// The map name as the screen and messages show it.
std::string ShownMapName(const std::string& name);
// Standard input is the map when it is a pipe or a file and the command line names none.
void TakeMapFromInput(Solver& solver);
// Whether the map to show is read from standard input, so keys come from the terminal.
bool MapFromInput(const Solver& solver);
// Why name is no map file to read, in words: the system's reason ("No such file or directory",
// "Permission denied", "Is a directory", "File name too long"), what it is instead ("a device,
// not a plain file"), or what breaks its format's rules; empty when it is a map.
std::string MapFileProblem(const std::string& name);
// True when mapName names a map file, or a pipe, or is "-" for standard input, and it loaded
// into the maze; else why says why not. A name is taken whole, as long as the system takes it,
// never cut to another.
bool MapReady(Solver& solver, std::string& why);
// Settles on a map, asking for another name while mapName names no readable map file, and loads
// it: each time a line "cannot read NAME: why", then the prompt. The answer is the typed line,
// without the blanks around it. False when standard input ends first or the question is
// cancelled, or when the map the command line names is a file that breaks its format's rules:
// broken then says how, and nobody is asked.
bool SettleMap(Solver& solver, std::string& broken);
void DrawSolverScreen(const Solver& solver);
// The title bar alone, as the flood's keys change what it says.
void DrawTitle(const Solver& solver);
// How each cell shows, row by row: walls, targets and free cells as the maze holds them (a start
// or a reached cell looks free); once solved, the route and the target the flood walked back from.
std::vector<CellLook> SolverLooks(const Solver& solver);
// One cell as the maze holds it, at its place: as the first drawing shows it, before any number.
void DrawMazeCell(const Solver& solver, Place place);
// The solved maze as the final screen's grid rows show it (columns 1 to 79 of rows 2 to 24), in
// UTF-8, handed to put a line at a time; false as soon as put is.
bool PutSolvedRows(const Solver& solver, const std::function<bool(std::string_view row)>& put);
// What the search found, in clauses: the shortest path's length in steps, or that there is no
// path, or no start or target in the map to look for one; which marker was used when the map
// has several; the cells reached. As many clauses as fit in width. A search other than bfs
// names itself first ("dfs: path 12 steps, ...") and finds a path, not surely a shortest one.
std::string ResultText(const Solver& solver, size_t width = std::string::npos);
// The verdict's first clause as ResultText gives it for the search, without the search's name.
std::string FindingText(const Verdict& verdict, Search search);
// Every search on the maze, a line each after a header line: its name, its path's steps, the
// cells it reached, and whether the path is a shortest one; "-" where it found none. Without a
// start or a target no search looks for a path, so every row says "-" and nothing reached.
std::string FormatComparison(const Maze& maze);
// The route from the start to the target as moves, "right 3, down 5, left 1", in one line; where
// there is none, the result's first clause says why.
std::string DirectionsText(const Solver& solver);
// The solved maze as an SVG picture to print on A4 (solver/svg.cpp). A cell is SVG_CELL of the
// picture's units square, the grid's top left corner at (0, 0).
constexpr int SVG_CELL = 10;
std::string SvgPicture(const Solver& solver);

// The view of a maze larger than the window (solver/view.cpp).
// Whether the maze is larger than the window's grid at three columns a cell.
bool SeenThroughView(const Maze& maze);
// A number as a cell's three columns show it: up to 999 as it is, larger ones shortened to
// three characters ("1k2", "12k", ".1M", "1M2", "12M", ".1G", "1G2"), cut, never rounded up.
std::string CellNumber(int64_t number);
// Ready to draw the result found, none of its cells drawn yet.
void PrepareView(Solver& solver);
// Moves the view, when place is out of it, to show place in its middle, as near as the maze's
// edges allow.
void ShowPlace(Solver& solver, Place place);
// The keys that move the view: arrows by a cell (a character in the overview), PgUp and PgDn by
// a screen, Home to the top left corner and End to the bottom right; "z" switches between the
// view and the overview. True when the key was one of them.
bool MoveView(Solver& solver, const InputEvent& event);
// Once solved: the route's looks kept, and its end beside the target in view.
void ShowSolved(Solver& solver);
// The window's grid rows as the view or the overview shows the maze.
void DrawView(const Solver& solver);
// How the solver shows a cell of the maze before any number is drawn on it, and draws that look.
CellLook MazeLook(Cell cell);
void DrawCell(CellLook look);

// The run recorded to solver.castName: a new file, never one that is there already. Each says
// what went wrong on standard error and returns false. OpenCastFile makes the file and writes
// the recording's header; DropCastFile removes it again, when the run could not begin;
// CloseCastFile ends the recording and makes sure it is on the disk.
bool OpenCastFile(const Solver& solver, Cast& cast);
void DropCastFile(const Solver& solver, Cast& cast);
bool CloseCastFile(const Solver& solver, Cast& cast);

// The flood's pace: the wait after the nth cell drawn since start ends at start + n delays, so
// that the waits do not drift however long the drawing takes, and a wake-up that comes late (a
// busy machine) is made up by the waits after it rather than added to the run. The pace starts
// afresh only for the user: after a stop (Ctrl+Z, then fg) and after a key that steers the flood.
struct Pace {
    ConsoleClock::time_point start = {};
    int paced = 0;      // cells drawn since start
    int continues = 0;  // TimesContinued() when the pace started
};
// When the wait under way ends.
ConsoleClock::time_point PaceDeadline(const Pace& pace, std::chrono::nanoseconds cellTime);
// The pace afresh at now: the wait under way ends one delay later.
void RestartPace(Pace& pace, ConsoleClock::time_point now, int continues);
// A wait has ended at now, continues the console's count then. True when the next cell is due;
// false when the program was stopped meanwhile: the pace has started afresh, and the wait goes on.
bool NextCellDue(Pace& pace, ConsoleClock::time_point now, int continues);

// The chosen search, each cell's number written at it as the cell is reached and the delay
// waited after it; then what it found is the solver's result. While it waits, keys pause it,
// step it forward and back, change the delay or finish it at once; any other key finishes it
// too, and is kept for the key wait that follows, which it ends.
void AnimateSearch(Solver& solver);
