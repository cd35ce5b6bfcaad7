// The searches the solver can show: the breadth-first flood of search.h and five others to
// compare it with. Each goes a step at a time, a step numbering one cell the search reaches with
// the number that search gives it, so that one animation shows them all alike; once the steps are
// over, MarkRoute marks the route the search found as CELL_PATH, as the flood's trace-back does.
// Every X but the target blocks as a wall does, and no search enters the target: a route ends
// beside it, so its steps count as the flood's do.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>
#include <variant>
#include <vector>

#include "maze/search.h"

enum class Search { BFS, DFS, ASTAR, GREEDY, BIDIR, WALL };

// By name, in the order of Search; the first is the default.
constexpr std::string_view SEARCH_NAMES[] = {"bfs", "dfs", "astar", "greedy", "bidir", "wall"};
constexpr int SEARCHES = static_cast<int>(std::size(SEARCH_NAMES));

// The search's index in SEARCH_NAMES, or -1 for a name that is none of them.
int FindSearch(std::string_view name);
constexpr std::string_view NameOf(Search search) {
    return SEARCH_NAMES[static_cast<int>(search)];
}

struct Spot {
    int column;
    int row;
};

// Cells in the order a search keeps them: a queue from head to tail, or a stack up to tail. No
// search keeps a cell twice, so the grid's cells are room enough.
struct SpotList {
    Spot spots[COLUMNS * ROWS];
    int head = 0;
    int tail = 0;
};

// For each cell a search has found, the move that brought it there: an index in the order left,
// right, up, down, or NO_MOVE for where it began.
constexpr int8_t NO_MOVE = -1;
using Moves = Grid<int8_t>;

struct BreadthFirst {
    FrontierQueue queue;
};

// The way from the start to the cell the search stands on: it goes on to the first neighbour of
// that cell, left, right, up, down, that is the target or not yet reached, and back when none is.
struct DepthFirst {
    SpotList stack;
    bool found = false;
    bool over = false;
};

// A cell found by astar or greedy and not yet taken: the least key first, then the least tie,
// then the one found first.
struct OpenCell {
    int32_t key;
    int32_t tie;
    int32_t order;
    Spot spot;
};

// astar takes the cell of least f (the steps from the start plus the Manhattan distance to the
// target), among equal f the one nearer the target; greedy the cell nearest the target. A cell
// better reached again goes in again, and the copy that comes out later is passed over.
struct BestFirst {
    bool astar = false;
    OpenCell open[QUEUE_CAPACITY];
    int size = 0;
    int added = 0;
    Grid<int32_t> cost;  // the fewest steps from the start known so far; UNREACHED_MARK: not found
    Moves from;
    bool found = false;
};

// Two breadth-first searches, one from the start and one from the target, a whole distance of
// one then a whole distance of the other, each claiming the free cells it finds; where one finds a
// cell the other has claimed they have met, and the route through those two cells is a shortest
// one. The cells are numbered as they are taken out, the two that met last of all.
struct Bidirectional {
    SpotList queues[2];  // FORWARD from the start, BACKWARD from the target
    Grid<int8_t> side;   // which search claimed the cell, or NO_SIDE
    Grid<int32_t> distance;
    Moves from;
    int levels[2] = {0, 0};  // the distance each is taking out
    int turn = 0;
    bool met = false;
    Spot meeting[2];  // the cell of each side where they met
    bool over = false;
};

// A walker keeping its left hand on the wall: from the start facing up, it walks up until a wall
// touches its cell, turns to have one on its left, then at each cell turns left if it can, else
// goes ahead, else right, else back. It finds the target when it would step onto it, and gives up
// when it is back where it began to follow the wall, about to go the same way.
struct WallWalk {
    Spot at;
    int heading = 0;  // clockwise from up: 0 up, 1 right, 2 down, 3 left
    int moves = 0;
    bool following = false;
    Spot began;             // where it began to follow the wall,
    int beganHeading = 0;   // the way it went from there,
    int beganAfter = 0;     // and the moves made before
    SpotList route;         // the walk so far with its retracings and loops taken out
    Grid<int16_t> onRoute;  // a cell's place in route plus one, or 0
    bool found = false;
    bool over = false;
};

// A search between its steps.
using SearchRun = std::variant<BreadthFirst, DepthFirst, BestFirst, Bidirectional, WallWalk>;

// Begins the search on the maze as loaded. Every search but bfs needs a start and a target
// marker in the map, and without them reaches nothing; bfs floods as FloodFill does.
void StartSearch(SearchRun& run, const Maze& maze, Search search);
// Numbers the next cell the search reaches, with the number that search shows there, and reports
// it in numbered; false once the search is over. The first cell is always the start.
bool SearchStep(Maze& maze, SearchRun& run, FrontierItem& numbered);
// After the last step: the route found as CELL_PATH, from the start to the cell beside the
// target; bfs's by TracePath. Nothing when the search found no route.
void MarkRoute(Maze& maze, const SearchRun& run);
// After MarkRoute: the route it marked, in order from the start to the cell beside the target;
// none when there is no path, or no start or target to look for one.
std::vector<Spot> RouteOf(const Maze& maze, const SearchRun& run);
// The whole search at once and its route marked: for bfs, FloodFill then TracePath.
void SolveMaze(Maze& maze, Search search);
