// The searches: the breadth-first flood from the start with its walk back from the target, and
// five others to compare it with. Each reads the maze and never changes it. Each goes a step at a
// time, a step reaching one cell with the number that search shows there, so that one animation
// shows them all alike; once over, it tells what it found: the cells in the order reached, the
// route from the start to the cell beside the target, and the verdict. Every X but the target
// blocks as a wall does, and no search enters the target: a route ends beside it, so its cells
// are its steps. Nothing here draws or waits.
#pragma once

#include <climits>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <variant>
#include <vector>

#include "maze/maze.h"

enum class Search { BFS, DFS, ASTAR, GREEDY, BIDIR, WALL };

// By name, in the order of Search; the first is the default.
constexpr std::string_view SEARCH_NAMES[] = {"bfs", "dfs", "astar", "greedy", "bidir", "wall"};
constexpr int SEARCHES = static_cast<int>(std::size(SEARCH_NAMES));

// The search's index in SEARCH_NAMES, or -1 for a name that is none of them.
int FindSearch(std::string_view name);
constexpr std::string_view NameOf(Search search) {
    return SEARCH_NAMES[static_cast<int>(search)];
}

// A cell a search reached (its IndexOf in the maze) and the number it shows there.
struct Reached {
    uint32_t cell;
    int32_t number;
};

// What a search found, as the programs tell it in their own words.
enum class Finding { PATH, NO_PATH, NO_START, NO_TARGET, NO_START_NO_TARGET };
struct Verdict {
    Finding finding = Finding::NO_PATH;
    int steps = 0;   // of the route, when there is one
    int starts = 0;  // markers the maze holds; with several, the last read is the one used
    int targets = 0;
    int reached = 0;  // cells the search reached
};

struct SearchResult {
    std::vector<Reached> reached;  // in the order the search reached them
    std::vector<Place> route;      // from the start to the cell beside the target; empty for none
    // The flood walks back from the target's place even in a maze without a target, where that
    // place is the top left cell, and the walk's first cell shows as a target once it is over.
    bool marksTarget = false;
    Verdict verdict;
};

// For each cell a search has found, the heading of the move that brought it there, or NO_MOVE
// for where it began.
constexpr int8_t NO_MOVE = -1;

// bfs: numbers every free cell reachable from the start with one more than its distance (the
// start shows 1), by distance, and among equal distances in the order their discoverers were
// numbered, each one's neighbours left, right, up, down. Targets and walls are never numbered,
// so the flood does not stop at a target. It floods from the start's place even in a maze without
// a start (the top left cell), as long as that cell is not a wall or a target.
struct BreadthFirst {
    std::vector<int32_t> distance;  // a cell's number, or 0 before it is found
    // The cells found, in order, with their numbers: those before head are numbered, those from
    // there to found wait their turn. It has room for every cell the flood could find, and once
    // the flood is over it is the order it reached them in.
    std::vector<Reached> reached;
    size_t head = 0;
    size_t found = 0;
};

// dfs: the way from the start to the cell the search stands on. It goes on to the first
// neighbour of that cell, left, right, up, down, that is the target or not yet reached, and back
// when none is; each cell shows its depth, the steps of the way to it, plus one.
struct DepthFirst {
    std::vector<Reached> reached;
    std::vector<bool> seen;
    std::vector<Place> way;
    bool found = false;
    bool over = false;
};

constexpr int32_t NOT_FOUND = INT32_MAX;

// A cell found by astar or greedy and not yet taken: the least key first, then the least tie,
// then the one found first.
struct OpenCell {
    int32_t key;
    int32_t tie;
    int32_t order;
    uint32_t cell;
};

// astar takes the cell of least f (the steps from the start plus the Manhattan distance to the
// target), among equal f the one nearer the target, and shows f; greedy the cell nearest the
// target, and shows its distance. A cell better reached again goes in again, and the copy that
// comes out later is passed over.
struct BestFirst {
    std::vector<Reached> reached;
    bool astar = false;
    std::vector<OpenCell> open;  // a heap
    int32_t added = 0;
    std::vector<int32_t> cost;  // the fewest steps from the start known so far, or NOT_FOUND
    std::vector<int8_t> from;
    std::vector<bool> taken;
    bool found = false;
};

// bidir: two breadth-first searches, one from the start and one from the target, a whole
// distance of one then a whole distance of the other, each claiming the free cells it finds;
// where one finds a cell the other has claimed they have met, and the route through those two
// cells is a shortest one. A cell shows, as it is taken out, its distance plus one from the start
// or its distance from the target; the two that met are numbered last of all.
struct Bidirectional {
    std::vector<Reached> reached;
    std::vector<uint32_t> queues[2];  // FORWARD from the start, BACKWARD from the target
    size_t heads[2] = {0, 0};
    std::vector<int8_t> side;  // which search claimed the cell, or none
    std::vector<int32_t> distance;
    std::vector<int8_t> from;
    std::vector<bool> numbered;
    int levels[2] = {0, 0};  // the distance each is taking out
    int turn = 0;
    bool met = false;
    Place meeting[2];  // the cell of each side where they met
    bool over = false;
};

// wall: a walker keeping its left hand on the wall. From the start facing up, it walks up until
// a wall touches its cell, turns to have one on its left, then at each cell turns left if it
// can, else goes ahead, else right, else back. It finds the target when it would step onto it,
// and gives up when it is back where it began to follow the wall, about to go the same way. A
// cell shows the moves made when the walker first stood there, plus one.
struct WallWalk {
    std::vector<Reached> reached;
    Place at;
    int heading = 0;  // clockwise from up: 0 up, 1 right, 2 down, 3 left
    int moves = 0;
    bool following = false;
    Place began;                   // where it began to follow the wall,
    int beganHeading = 0;          // the way it went from there,
    int beganAfter = 0;            // and the moves made before
    std::vector<Place> route;      // the walk so far with its retracings and loops taken out
    std::vector<int32_t> onRoute;  // a cell's place in route plus one, or 0
    std::vector<bool> numbered;
    bool found = false;
    bool over = false;
};

// A search between its steps. Each keeps the cells it reached in the order it reached them.
using SearchRun = std::variant<BreadthFirst, DepthFirst, BestFirst, Bidirectional, WallWalk>;

// Begins the search on the maze. Every search but bfs needs a start and a target marker in the
// maze, and without them reaches nothing.
void StartSearch(SearchRun& run, const Maze& maze, Search search);
// Reaches the next cell, and says which with what number; false once the search is over. The
// first cell is always the start.
bool SearchStep(SearchRun& run, const Maze& maze, Reached& reached);
// What a search that reached those cells and found that route says of the maze. A maze without a
// start or a target has no path to tell of, whatever a search marked.
Verdict VerdictOf(const Maze& maze, const SearchResult& result);
// After the last step: the cells the search reached, the route it found and the verdict. The run
// gives up what it kept of them.
void FinishSearch(SearchRun& run, const Maze& maze, SearchResult& result);
// The whole search at once.
SearchResult RunSearch(const Maze& maze, Search search);
