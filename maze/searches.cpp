// The five searches beside the flood, each a step at a time, and the routes they find.
#include "maze/searches.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

// Neighbours are taken in this order: left, right, up, down.
constexpr Spot MOVES[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

Spot Moved(Spot spot, int move) {
    return {spot.column + MOVES[move].column, spot.row + MOVES[move].row};
}

Spot MovedBack(Spot spot, int move) {
    return {spot.column - MOVES[move].column, spot.row - MOVES[move].row};
}

bool operator==(Spot a, Spot b) {
    return a.column == b.column && a.row == b.row;
}

bool Inside(Spot spot) {
    return spot.column >= 0 && spot.column <= LAST_COLUMN && spot.row >= 0 && spot.row <= LAST_ROW;
}

Spot StartOf(const Maze& maze) {
    return {maze.startColumn, maze.startRow};
}

Spot TargetOf(const Maze& maze) {
    return {maze.targetColumn, maze.targetRow};
}

bool IsTarget(const Maze& maze, Spot spot) {
    return spot == TargetOf(maze);
}

// Free and not yet reached.
bool IsFree(const Maze& maze, Spot spot) {
    return Inside(spot) && maze.grid[spot.column][spot.row] == CELL_FREE;
}

// Without both markers there is nothing to look for; a start marker's cell is always free.
bool HasMarkers(const Maze& maze) {
    return maze.starts > 0 && maze.targets > 0;
}

int Manhattan(Spot a, Spot b) {
    return std::abs(a.column - b.column) + std::abs(a.row - b.row);
}

void Number(Maze& maze, Spot spot, int32_t number, FrontierItem& numbered) {
    maze.grid[spot.column][spot.row] = number;
    maze.reached++;
    numbered = {spot.column, spot.row, number};
}

template <typename Cell>
void Fill(Grid<Cell>& grid, Cell value) {
    for (auto& column : grid) {
        std::fill(std::begin(column), std::end(column), value);
    }
}

void Push(SpotList& list, Spot spot) {
    list.spots[list.tail++] = spot;
}

// The cells from where the search began along from to spot, the spot last; a target on the way
// is left out, since no route enters it.
void AddChain(const Maze& maze, const Moves& from, Spot spot, std::vector<Spot>& route) {
    size_t first = route.size();
    for (;;) {
        if (!IsTarget(maze, spot)) {
            route.push_back(spot);
        }
        int8_t move = from[spot.column][spot.row];
        if (move == NO_MOVE) {
            break;
        }
        spot = MovedBack(spot, move);
    }
    std::reverse(route.begin() + static_cast<std::ptrdiff_t>(first), route.end());
}

std::vector<Spot> ListOf(const SpotList& list) {
    return std::vector<Spot>(list.spots, list.spots + list.tail);
}

// bfs: the flood and its trace-back as they are.

void Start(BreadthFirst& bfs, const Maze& maze) {
    StartFlood(bfs.queue, maze);
}

bool Step(Maze& maze, BreadthFirst& bfs, FrontierItem& numbered) {
    return FloodStep(maze, bfs.queue, numbered);
}

// After TracePath: the marked cells from the start on. A shortest path never passes beside a
// cell of its own but the ones before and after it, so each cell has one marked neighbour ahead.
std::vector<Spot> Route(const Maze& maze, const BreadthFirst&) {
    std::vector<Spot> route;
    Spot spot = StartOf(maze);
    Spot before = spot;
    auto marked = [&maze](Spot at) {
        return Inside(at) && maze.grid[at.column][at.row] == CELL_PATH;
    };
    if (!HasMarkers(maze) || !marked(spot)) {
        return route;
    }
    for (bool more = true; more;) {
        route.push_back(spot);
        more = false;
        for (int move = 0; move < 4 && !more; move++) {
            Spot next = Moved(spot, move);
            if (marked(next) && !(next == before)) {
                before = spot;
                spot = next;
                more = true;
            }
        }
    }
    return route;
}

// dfs: each cell shows its depth, the steps of the way the search took to it, plus one.

void Start(DepthFirst& dfs, const Maze& maze) {
    dfs.over = !HasMarkers(maze);
}

bool Step(Maze& maze, DepthFirst& dfs, FrontierItem& numbered) {
    if (dfs.over) {
        return false;
    }
    SpotList& stack = dfs.stack;
    if (stack.tail == 0) {
        Push(stack, StartOf(maze));
        Number(maze, StartOf(maze), 1, numbered);
        return true;
    }
    while (stack.tail > 0) {
        Spot top = stack.spots[stack.tail - 1];
        for (int move = 0; move < 4; move++) {
            Spot next = Moved(top, move);
            if (IsTarget(maze, next)) {
                dfs.found = true;
                dfs.over = true;
                return false;
            }
            if (IsFree(maze, next)) {
                Push(stack, next);
                Number(maze, next, stack.tail, numbered);
                return true;
            }
        }
        stack.tail--;
    }
    dfs.over = true;
    return false;
}

std::vector<Spot> Route(const Maze&, const DepthFirst& dfs) {
    return dfs.found ? ListOf(dfs.stack) : std::vector<Spot>();
}

// astar and greedy: a cell shows f for astar, the Manhattan distance to the target for greedy.

bool Later(const OpenCell& a, const OpenCell& b) {
    if (a.key != b.key) {
        return a.key > b.key;
    }
    return a.tie != b.tie ? a.tie > b.tie : a.order > b.order;
}

void Open(BestFirst& best, const Maze& maze, Spot spot, int8_t move, int32_t cost) {
    int32_t distance = Manhattan(spot, TargetOf(maze));
    best.cost[spot.column][spot.row] = cost;
    best.from[spot.column][spot.row] = move;
    best.open[best.size++] = best.astar ? OpenCell{cost + distance, distance, best.added++, spot}
                                        : OpenCell{distance, 0, best.added++, spot};
    std::push_heap(best.open, best.open + best.size, Later);
}

void Start(BestFirst& best, const Maze& maze, bool astar) {
    best.astar = astar;
    Fill(best.cost, UNREACHED_MARK);
    Fill(best.from, NO_MOVE);
    if (HasMarkers(maze)) {
        Open(best, maze, StartOf(maze), NO_MOVE, 0);
    }
}

bool Step(Maze& maze, BestFirst& best, FrontierItem& numbered) {
    while (best.size > 0) {
        std::pop_heap(best.open, best.open + best.size, Later);
        OpenCell cell = best.open[--best.size];
        Spot spot = cell.spot;
        if (IsTarget(maze, spot)) {
            best.found = true;
            best.size = 0;
            return false;
        }
        if (!IsFree(maze, spot)) {
            continue;  // taken already by a better way
        }
        int32_t cost = best.cost[spot.column][spot.row];
        for (int move = 0; move < 4; move++) {
            Spot next = Moved(spot, move);
            if (!IsTarget(maze, next) && !IsFree(maze, next)) {
                continue;
            }
            int32_t known = best.cost[next.column][next.row];
            if (best.astar ? cost + 1 < known : known == UNREACHED_MARK) {
                Open(best, maze, next, static_cast<int8_t>(move), cost + 1);
            }
        }
        Number(maze, spot, cell.key, numbered);
        return true;
    }
    return false;
}

std::vector<Spot> Route(const Maze& maze, const BestFirst& best) {
    std::vector<Spot> route;
    if (best.found) {
        AddChain(maze, best.from, TargetOf(maze), route);
    }
    return route;
}

// bidir: a cell the search from the start takes shows its distance plus one, as the flood's do;
// one the search from the target takes its distance from the target. The two numbers where they
// meet add up to the route's steps.

constexpr int FORWARD = 0;
constexpr int BACKWARD = 1;
constexpr int8_t NO_SIDE = -1;

void Claim(Bidirectional& bidir, int side, Spot spot, int32_t distance, int8_t move) {
    bidir.side[spot.column][spot.row] = static_cast<int8_t>(side);
    bidir.distance[spot.column][spot.row] = distance;
    bidir.from[spot.column][spot.row] = move;
    Push(bidir.queues[side], spot);
}

void Start(Bidirectional& bidir, const Maze& maze) {
    Fill(bidir.side, NO_SIDE);
    Fill(bidir.from, NO_MOVE);
    bidir.over = !HasMarkers(maze);
    if (!bidir.over) {
        Claim(bidir, FORWARD, StartOf(maze), 0, NO_MOVE);
        Claim(bidir, BACKWARD, TargetOf(maze), 0, NO_MOVE);
    }
}

int32_t Shown(const Bidirectional& bidir, Spot spot) {
    int32_t distance = bidir.distance[spot.column][spot.row];
    return bidir.side[spot.column][spot.row] == FORWARD ? distance + 1 : distance;
}

// Once they have met, the meeting cells not yet numbered are, one a step.
bool NumberMeeting(Maze& maze, Bidirectional& bidir, FrontierItem& numbered) {
    for (Spot spot : bidir.meeting) {
        if (IsFree(maze, spot)) {
            Number(maze, spot, Shown(bidir, spot), numbered);
            return true;
        }
    }
    bidir.over = true;
    return false;
}

bool Step(Maze& maze, Bidirectional& bidir, FrontierItem& numbered) {
    while (!bidir.over) {
        if (bidir.met) {
            return NumberMeeting(maze, bidir, numbered);
        }
        int side = bidir.turn;
        SpotList& queue = bidir.queues[side];
        if (queue.head == queue.tail) {
            bidir.over = true;  // all its end can reach is taken, and the other was not met
            break;
        }
        Spot spot = queue.spots[queue.head];
        if (bidir.distance[spot.column][spot.row] > bidir.levels[side]) {
            bidir.levels[side]++;
            bidir.turn = 1 - side;
            continue;
        }
        queue.head++;
        for (int move = 0; move < 4 && !bidir.met; move++) {
            Spot next = Moved(spot, move);
            if (!Inside(next)) {
                continue;
            }
            if (bidir.side[next.column][next.row] == 1 - side) {
                bidir.met = true;
                bidir.meeting[side] = spot;
                bidir.meeting[1 - side] = next;
            } else if (bidir.side[next.column][next.row] == NO_SIDE && IsFree(maze, next)) {
                Claim(bidir, side, next, bidir.distance[spot.column][spot.row] + 1,
                      static_cast<int8_t>(move));
            }
        }
        if (!IsTarget(maze, spot)) {
            Number(maze, spot, Shown(bidir, spot), numbered);
            return true;
        }
    }
    return false;
}

// The half from the start as it came, then the half from the target turned round.
std::vector<Spot> Route(const Maze& maze, const Bidirectional& bidir) {
    std::vector<Spot> route;
    if (bidir.met) {
        AddChain(maze, bidir.from, bidir.meeting[FORWARD], route);
        std::vector<Spot> back;
        AddChain(maze, bidir.from, bidir.meeting[BACKWARD], back);
        route.insert(route.end(), back.rbegin(), back.rend());
    }
    return route;
}

// wall: a cell shows the moves the walker had made when it first stood there, plus one, every
// step back along a dead end counted.

// The walker's headings, clockwise from up, and the move each one makes.
constexpr int UP = 0;
constexpr int HEADING_MOVES[4] = {2, 1, 3, 0};

int Turned(int heading, int quarters) {
    return (heading + quarters) % 4;
}

Spot Ahead(Spot spot, int heading) {
    return Moved(spot, HEADING_MOVES[heading]);
}

// The walker can step onto any cell that is not a wall or another X.
bool IsOpen(const Maze& maze, Spot spot) {
    return IsTarget(maze, spot) || (Inside(spot) && maze.grid[spot.column][spot.row] >= 0);
}

// Left if it can, else ahead, else right, else back; -1 when shut in.
int NextHeading(const Maze& maze, const WallWalk& walk) {
    for (int quarters : {3, 0, 1, 2}) {
        int heading = Turned(walk.heading, quarters);
        if (IsOpen(maze, Ahead(walk.at, heading))) {
            return heading;
        }
    }
    return -1;
}

bool Touches(const Maze& maze, Spot spot) {
    for (int move = 0; move < 4; move++) {
        if (!IsOpen(maze, Moved(spot, move))) {
            return true;
        }
    }
    return false;
}

// Facing the first of up, right, down, left that has a wall on its left.
void BeginFollowing(const Maze& maze, WallWalk& walk) {
    for (int heading = 0; heading < 4; heading++) {
        if (!IsOpen(maze, Ahead(walk.at, Turned(heading, 3)))) {
            walk.heading = heading;
            break;
        }
    }
    walk.following = true;
    walk.began = walk.at;
    walk.beganHeading = NextHeading(maze, walk);
    walk.beganAfter = walk.moves;
}

// The walk's route stays a simple path: a step back onto a cell of it cuts the route there.
void Walk(WallWalk& walk, int heading) {
    walk.at = Ahead(walk.at, heading);
    walk.heading = heading;
    walk.moves++;
    int16_t& place = walk.onRoute[walk.at.column][walk.at.row];
    if (place == 0) {
        Push(walk.route, walk.at);
        place = static_cast<int16_t>(walk.route.tail);
        return;
    }
    while (walk.route.tail > place) {
        Spot cut = walk.route.spots[--walk.route.tail];
        walk.onRoute[cut.column][cut.row] = 0;
    }
}

void Start(WallWalk& walk, const Maze& maze) {
    Fill(walk.onRoute, static_cast<int16_t>(0));
    walk.at = StartOf(maze);
    walk.heading = UP;
    walk.over = !HasMarkers(maze);
}

bool Step(Maze& maze, WallWalk& walk, FrontierItem& numbered) {
    if (walk.over) {
        return false;
    }
    if (walk.route.tail == 0) {
        Push(walk.route, walk.at);
        walk.onRoute[walk.at.column][walk.at.row] = 1;
        Number(maze, walk.at, 1, numbered);
        return true;
    }
    for (;;) {
        if (!walk.following && Touches(maze, walk.at)) {
            BeginFollowing(maze, walk);
        }
        int heading = walk.following ? NextHeading(maze, walk) : UP;
        bool back = walk.following && walk.moves > walk.beganAfter && walk.at == walk.began &&
                    heading == walk.beganHeading;
        if (heading < 0 || back) {
            break;
        }
        if (IsTarget(maze, Ahead(walk.at, heading))) {
            walk.found = true;
            break;
        }
        Walk(walk, heading);
        if (IsFree(maze, walk.at)) {
            Number(maze, walk.at, walk.moves + 1, numbered);
            return true;
        }
    }
    walk.over = true;
    return false;
}

std::vector<Spot> Route(const Maze&, const WallWalk& walk) {
    return walk.found ? ListOf(walk.route) : std::vector<Spot>();
}

}  // namespace

int FindSearch(std::string_view name) {
    for (int i = 0; i < SEARCHES; i++) {
        if (SEARCH_NAMES[i] == name) {
            return i;
        }
    }
    return -1;
}

void StartSearch(SearchRun& run, const Maze& maze, Search search) {
    switch (search) {
        case Search::BFS:
            Start(run.emplace<BreadthFirst>(), maze);
            break;
        case Search::DFS:
            Start(run.emplace<DepthFirst>(), maze);
            break;
        case Search::ASTAR:
        case Search::GREEDY:
            Start(run.emplace<BestFirst>(), maze, search == Search::ASTAR);
            break;
        case Search::BIDIR:
            Start(run.emplace<Bidirectional>(), maze);
            break;
        case Search::WALL:
            Start(run.emplace<WallWalk>(), maze);
            break;
    }
}

bool SearchStep(Maze& maze, SearchRun& run, FrontierItem& numbered) {
    return std::visit([&](auto& state) { return Step(maze, state, numbered); }, run);
}

// The flood's path is TracePath's as it has always been: it also marks the way back from the top
// left cell of a map without a target, which no other search has a route for.
void MarkRoute(Maze& maze, const SearchRun& run) {
    if (std::holds_alternative<BreadthFirst>(run)) {
        TracePath(maze);
        return;
    }
    for (Spot spot : std::visit([&maze](const auto& state) { return Route(maze, state); }, run)) {
        maze.grid[spot.column][spot.row] = CELL_PATH;
    }
}

std::vector<Spot> RouteOf(const Maze& maze, const SearchRun& run) {
    return std::visit([&maze](const auto& state) { return Route(maze, state); }, run);
}

void SolveMaze(Maze& maze, Search search) {
    SearchRun run;
    StartSearch(run, maze, search);
    FrontierItem numbered;
    while (SearchStep(maze, run, numbered)) {
    }
    MarkRoute(maze, run);
}
