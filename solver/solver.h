// The solver: a maze map loaded into a grid of distances, drawn on the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "maze/grid.h"

constexpr int32_t CELL_FREE = 0;
constexpr int32_t CELL_WALL = -1;
constexpr int32_t CELL_TARGET = -2;
constexpr int32_t CELL_PATH = -3;

constexpr char DEFAULT_MAP_NAME[] = "maps/stdmap.txt";
constexpr size_t MAP_NAME_MAX = 255;
constexpr int DEFAULT_DELAY_MS = 50;
// Where the walk back from the target starts: above any distance the flood can reach.
constexpr int32_t UNREACHED_MARK = 0x10000;
constexpr char SOLVER_TITLE[] = " Mazeworth Scanner v2";
constexpr char MAP_PROMPT[] = "please specify a valid mapfile > ";

struct Solver {
    Grid<int32_t> grid;  // a distance from 1 up once the search reaches a cell
    int startColumn = 0;
    int startRow = 0;
    int targetColumn = 0;
    int targetRow = 0;
    int delay = DEFAULT_DELAY_MS;
    std::string mapName = DEFAULT_MAP_NAME;
    bool mapGiven = false;  // the command line named the map
    // The arguments the command line had no use for, as Printable shows them, a space apart.
    std::string ignored;
    bool drawing = true;  // the flood writes each distance on the console and pauses after it
    int reached = 0;      // cells the flood numbered
    bool solved = false;  // the path is traced, so the title tells the result
};

// Every cell a wall, as before a map is read.
void FillWalls(Solver& solver);
// Takes the arguments after the program name in pairs: "-m" name, "-d" milliseconds. A lone
// argument that is not an option names the map. Anything else is noted in ignored.
void ReadOptions(Solver& solver, int argc, const char* const* argv);
// The text with every control character, and every byte outside a UTF-8 sequence, as "?", so
// that printing it on a terminal can neither move the cursor nor start an escape sequence.
std::string Printable(std::string_view text);
// With no map named on the command line and no map file at the relative default, the installed
// copy of the shipped maze, when there is one, is the map.
void PickInstalledMap(Solver& solver, const char* installedMap);
// The delay as "-d" gives it: leading blanks, a sign and digits; anything else reads as 0.
int ParseDelay(const char* text);
// One cell of a map file into the grid: a start or target marker also moves that position.
void PlaceMapByte(Solver& solver, int column, int row, unsigned char byte);
// Reads the map file mapName into the grid; false when it cannot be opened.
bool LoadMap(Solver& solver);
// True when mapName names a map file, not over-long, and it loaded.
bool MapReady(Solver& solver);
// Settles on a map, asking for another name while mapName names no readable map file, and loads
// it. False when standard input ends first.
bool SettleMap(Solver& solver);
void DrawSolverScreen(const Solver& solver);
// The solved maze as the final screen's grid rows show it (columns 1 to 79 of rows 2 to 24), in
// UTF-8, a line each.
std::string FormatSolvedRows(const Solver& solver);
// What the search found: the shortest path's length in steps and the cells reached, or that
// there is no path.
std::string ResultText(const Solver& solver);

// Numbers every free cell reachable from the start with its distance (the start is 1), in
// breadth-first order; while drawing, writes each number at its cell and waits the delay.
void FloodFill(Solver& solver, int startColumn, int startRow);
// Marks one shortest path from the target back to the start as CELL_PATH, preferring the
// neighbours left, right, up, down in that order; the target itself stays CELL_TARGET.
void TracePath(Solver& solver);
// Shows what has been drawn, then waits at least ms milliseconds; 0 or less returns at once.
void DelayMs(int ms);
