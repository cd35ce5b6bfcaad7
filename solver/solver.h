// The solver: a maze map loaded into a grid of distances, searched and drawn on the console.
#pragma once

#include <string>

#include "maze/search.h"

constexpr char DEFAULT_MAP_NAME[] = "maps/stdmap.txt";
constexpr size_t MAP_NAME_MAX = 255;
constexpr int DEFAULT_DELAY_MS = 50;
constexpr char SOLVER_TITLE[] = " Mazeworth Scanner v2";
constexpr char MAP_PROMPT[] = "please specify a valid mapfile > ";

// The pause after each cell, as the flood's keys may change it.
constexpr int MIN_DELAY_MS = 1;
constexpr int MAX_DELAY_MS = 2000;

struct Solver {
    Maze maze;
    int delay = DEFAULT_DELAY_MS;  // after each cell the flood reaches
    std::string mapName = DEFAULT_MAP_NAME;
    bool mapGiven = false;  // the command line named the map
    // The arguments the command line had no use for, as Printable shows them, a space apart.
    std::string ignored;
    bool paused = false;  // the flood is held by a key
    bool solved = false;  // the path is traced, so the title tells the result
};

// Takes the arguments after the program name in pairs: "-m" name, "-d" milliseconds. A lone
// argument that is not an option names the map. Anything else is noted in ignored.
void ReadOptions(Solver& solver, int argc, const char* const* argv);
// With no map named on the command line and no map file at the relative default, the installed
// copy of the shipped maze, when there is one, is the map.
void PickInstalledMap(Solver& solver, const char* installedMap);
// The delay as "-d" gives it: leading blanks, a sign and digits; anything else reads as 0.
int ParseDelay(const char* text);
// Reads the map file mapName into the maze; false when it cannot be opened.
bool LoadMap(Solver& solver);
// True when mapName names a map file, not over-long, and it loaded.
bool MapReady(Solver& solver);
// Settles on a map, asking for another name while mapName names no readable map file, and loads
// it. The answer is the typed line, without the blanks around it. False when standard input ends
// first or the question is cancelled.
bool SettleMap(Solver& solver);
void DrawSolverScreen(const Solver& solver);
// The title bar alone, as the flood's keys change what it says.
void DrawTitle(const Solver& solver);
// One grid cell as DrawSolverScreen shows it, at its place: a numbered cell looks free.
void DrawMazeCell(const Solver& solver, int column, int row);
// The solved maze as the final screen's grid rows show it (columns 1 to 79 of rows 2 to 24), in
// UTF-8, a line each.
std::string FormatSolvedRows(const Solver& solver);
// What the search found, in clauses: the shortest path's length in steps, or that there is no
// path, or no start or target in the map to look for one; which marker was used when the map
// has several; the cells reached. As many clauses as fit in width.
std::string ResultText(const Solver& solver, size_t width = std::string::npos);

// The flood of FloodFill, each distance written at its cell as the cell is reached and the
// delay waited after it. While it waits, keys pause it, step it forward and back, change the
// delay or finish it at once; any other key is kept for the key wait that follows.
void AnimateFlood(Solver& solver);
