// The six searches, each a step at a time, and what they found.
#include "maze/search.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A cell any search may enter: free, or a start (only the last start is where one begins).
bool IsPassable(const Maze& maze, Place place) {
    if (!Inside(maze, place)) {
        return false;
    }
    Cell cell = At(maze, place);
    return cell == Cell::FREE || cell == Cell::START;
}

bool IsTarget(const Maze& maze, Place place) {
    return place == maze.target;
}

// Without both markers there is nothing to look for; a start marker's cell is always passable.
bool HasMarkers(const Maze& maze) {
    return maze.starts > 0 && maze.targets > 0;
}

uint32_t CellOf(const Maze& maze, Place place) {
    return static_cast<uint32_t>(IndexOf(maze, place));
}

int Manhattan(Place a, Place b) {
    return std::abs(a.column - b.column) + std::abs(a.row - b.row);
}

Place MovedBack(Place place, int heading) {
    return {place.column - MOVES[heading].column, place.row - MOVES[heading].row};
}

// The cells from where the search began along from to place, the place last; a target on the
// way is left out, since no route enters it.
void AddChain(const Maze& maze, const std::vector<int8_t>& from, Place place,
              std::vector<Place>& route) {
    size_t first = route.size();
    for (;;) {
        if (!IsTarget(maze, place)) {
            route.push_back(place);
        }
        int8_t move = from[IndexOf(maze, place)];
        if (move == NO_MOVE) {
            break;
        }
        place = MovedBack(place, move);
    }
    std::reverse(route.begin() + static_cast<std::ptrdiff_t>(first), route.end());
}

// The cells any search might reach: room enough for what it keeps of them, so that its lists
// never grow by copying themselves.
size_t PassableCells(const Maze& maze) {
    static_assert(Cell::FREE < Cell::START && Cell::START < Cell::TARGET);
    return static_cast<size_t>(std::count_if(maze.cells.begin(), maze.cells.end(),
                                             [](Cell cell) { return cell <= Cell::START; }));
}

// bfs: a cell is numbered when the flood takes it out, and found (given its number) when the
// first cell beside it is taken out: so the cells come out in the order of their numbers. The
// cells beside one are worked out from its index, since the flood takes every cell it reaches.

void Start(BreadthFirst& bfs, const Maze& maze) {
    bfs.distance.assign(maze.cells.size(), 0);
    if (IsPassable(maze, maze.start)) {
        bfs.reached.resize(PassableCells(maze));
        bfs.distance[IndexOf(maze, maze.start)] = 1;
        bfs.reached[bfs.found++] = {CellOf(maze, maze.start), 1};
    }
}

// Inlined into the loop of RunSearch, since the flood's steps are nearly all of its time.
[[gnu::always_inline]] inline bool Step(BreadthFirst& bfs, const Maze& maze, Reached& reached) {
    if (bfs.head == bfs.found) {
        bfs.reached.resize(bfs.found);
        return false;
    }
    reached = bfs.reached[bfs.head++];
    size_t cell = reached.cell;
    int32_t next = reached.number + 1;
    auto find = [&bfs, &maze, next](size_t beside) {
        if (maze.cells[beside] <= Cell::START && bfs.distance[beside] == 0) {
            bfs.distance[beside] = next;
            bfs.reached[bfs.found++] = {static_cast<uint32_t>(beside), next};
        }
    };
    size_t columns = static_cast<size_t>(maze.columns);
    size_t column = cell % columns;
    if (column > 0) {
        find(cell - 1);
    }
    if (column + 1 < columns) {
        find(cell + 1);
    }
    if (cell >= columns) {
        find(cell - columns);
    }
    if (cell + columns < maze.cells.size()) {
        find(cell + columns);
    }
    return true;
}

// The walk back from the target: to the neighbour with the least number, then down the numbers
// one at a time, taking the first neighbour left, right, up, down that holds the next lower one,
// to the start. It looks only inside the maze, and marks nothing when no neighbour was reached.
std::vector<Place> Route(const BreadthFirst& bfs, const Maze& maze) {
    auto number = [&](Place place) {
        return Inside(maze, place) ? bfs.distance[IndexOf(maze, place)] : 0;
    };
    Place place = maze.target;
    int32_t next = 0;  // the number the walk looks for next; 0 for none
    for (int heading = 0; heading < HEADINGS; heading++) {
        int32_t beside = number(Moved(place, heading));
        if (beside > 0 && (next == 0 || beside < next)) {
            next = beside;
        }
    }
    // The numbers go down one a step to the start's 1, so the route has at most as many cells as
    // the first number, filled from its end. The target's own place never comes again: in a maze
    // without a target it may be a cell the flood reached, even the start, and then the walk stops
    // short of it.
    std::vector<Place> route(static_cast<size_t>(next));
    size_t first = route.size();
    for (int32_t left = next; left > 0; left--) {
        bool stepped = false;
        for (int heading = 0; heading < HEADINGS && !stepped; heading++) {
            Place beside = Moved(place, heading);
            if (beside != maze.target && number(beside) == left) {
                place = beside;
                stepped = true;
            }
        }
        if (!stepped) {
            break;
        }
        route[--first] = place;
    }
    route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(first));
    return route;
}

// dfs

void Start(DepthFirst& dfs, const Maze& maze) {
    dfs.seen.assign(maze.cells.size(), false);
    dfs.reached.reserve(PassableCells(maze));
    dfs.over = !HasMarkers(maze);
}

bool Step(DepthFirst& dfs, const Maze& maze, Reached& reached) {
    if (dfs.over) {
        return false;
    }
    auto reach = [&](Place place) {
        dfs.way.push_back(place);
        dfs.seen[IndexOf(maze, place)] = true;
        reached = {CellOf(maze, place), static_cast<int32_t>(dfs.way.size())};
        dfs.reached.push_back(reached);
        return true;
    };
    if (dfs.way.empty()) {
        return reach(maze.start);
    }
    while (!dfs.way.empty()) {
        Place top = dfs.way.back();
        for (int heading = 0; heading < HEADINGS; heading++) {
            Place next = Moved(top, heading);
            if (IsTarget(maze, next)) {
                dfs.found = true;
                dfs.over = true;
                return false;
            }
            if (IsPassable(maze, next) && !dfs.seen[IndexOf(maze, next)]) {
                return reach(next);
            }
        }
        dfs.way.pop_back();
    }
    dfs.over = true;
    return false;
}

std::vector<Place> Route(const DepthFirst& dfs, const Maze&) {
    return dfs.found ? dfs.way : std::vector<Place>();
}

// astar and greedy

bool Later(const OpenCell& a, const OpenCell& b) {
    if (a.key != b.key) {
        return a.key > b.key;
    }
    return a.tie != b.tie ? a.tie > b.tie : a.order > b.order;
}

void Open(BestFirst& best, const Maze& maze, Place place, int8_t move, int32_t cost) {
    int32_t distance = Manhattan(place, maze.target);
    uint32_t cell = CellOf(maze, place);
    best.cost[cell] = cost;
    best.from[cell] = move;
    best.open.push_back(best.astar ? OpenCell{cost + distance, distance, best.added++, cell}
                                   : OpenCell{distance, 0, best.added++, cell});
    std::push_heap(best.open.begin(), best.open.end(), Later);
}

void Start(BestFirst& best, const Maze& maze, bool astar) {
    best.astar = astar;
    best.cost.assign(maze.cells.size(), NOT_FOUND);
    best.from.assign(maze.cells.size(), NO_MOVE);
    best.taken.assign(maze.cells.size(), false);
    best.reached.reserve(PassableCells(maze));
    if (HasMarkers(maze)) {
        Open(best, maze, maze.start, NO_MOVE, 0);
    }
}

bool Step(BestFirst& best, const Maze& maze, Reached& reached) {
    while (!best.open.empty()) {
        std::pop_heap(best.open.begin(), best.open.end(), Later);
        OpenCell open = best.open.back();
        best.open.pop_back();
        Place place = PlaceAt(maze, open.cell);
        if (IsTarget(maze, place)) {
            best.found = true;
            best.open.clear();
            return false;
        }
        if (best.taken[open.cell]) {
            continue;  // taken already by a better way
        }
        best.taken[open.cell] = true;
        int32_t cost = best.cost[open.cell];
        for (int heading = 0; heading < HEADINGS; heading++) {
            Place next = Moved(place, heading);
            bool enters = IsTarget(maze, next) ||
                          (IsPassable(maze, next) && !best.taken[IndexOf(maze, next)]);
            if (!enters) {
                continue;
            }
            int32_t known = best.cost[IndexOf(maze, next)];
            if (best.astar ? cost + 1 < known : known == NOT_FOUND) {
                Open(best, maze, next, static_cast<int8_t>(heading), cost + 1);
            }
        }
        reached = {open.cell, open.key};
        best.reached.push_back(reached);
        return true;
    }
    return false;
}

std::vector<Place> Route(const BestFirst& best, const Maze& maze) {
    std::vector<Place> route;
    if (best.found) {
        AddChain(maze, best.from, maze.target, route);
    }
    return route;
}

// bidir

constexpr int FORWARD = 0;
constexpr int BACKWARD = 1;
constexpr int8_t NO_SIDE = -1;

void Claim(Bidirectional& bidir, const Maze& maze, int side, Place place, int32_t distance,
           int8_t move) {
    uint32_t cell = CellOf(maze, place);
    bidir.side[cell] = static_cast<int8_t>(side);
    bidir.distance[cell] = distance;
    bidir.from[cell] = move;
    bidir.queues[side].push_back(cell);
}

void Start(Bidirectional& bidir, const Maze& maze) {
    bidir.side.assign(maze.cells.size(), NO_SIDE);
    bidir.distance.assign(maze.cells.size(), 0);
    bidir.from.assign(maze.cells.size(), NO_MOVE);
    bidir.numbered.assign(maze.cells.size(), false);
    bidir.reached.reserve(PassableCells(maze));
    bidir.over = !HasMarkers(maze);
    if (!bidir.over) {
        Claim(bidir, maze, FORWARD, maze.start, 0, NO_MOVE);
        Claim(bidir, maze, BACKWARD, maze.target, 0, NO_MOVE);
    }
}

bool Number(Bidirectional& bidir, const Maze& maze, Place place, Reached& reached) {
    uint32_t cell = CellOf(maze, place);
    int32_t distance = bidir.distance[cell];
    bidir.numbered[cell] = true;
    reached = {cell, bidir.side[cell] == FORWARD ? distance + 1 : distance};
    bidir.reached.push_back(reached);
    return true;
}

// Once they have met, the meeting cells not yet numbered are, one a step; the target never is.
bool NumberMeeting(Bidirectional& bidir, const Maze& maze, Reached& reached) {
    for (Place place : bidir.meeting) {
        if (IsPassable(maze, place) && !bidir.numbered[IndexOf(maze, place)]) {
            return Number(bidir, maze, place, reached);
        }
    }
    bidir.over = true;
    return false;
}

bool Step(Bidirectional& bidir, const Maze& maze, Reached& reached) {
    while (!bidir.over) {
        if (bidir.met) {
            return NumberMeeting(bidir, maze, reached);
        }
        int side = bidir.turn;
        std::vector<uint32_t>& queue = bidir.queues[side];
        size_t& head = bidir.heads[side];
        if (head == queue.size()) {
            bidir.over = true;  // all its end can reach is taken, and the other was not met
            break;
        }
        uint32_t cell = queue[head];
        if (bidir.distance[cell] > bidir.levels[side]) {
            bidir.levels[side]++;
            bidir.turn = 1 - side;
            continue;
        }
        head++;
        Place place = PlaceAt(maze, cell);
        for (int heading = 0; heading < HEADINGS && !bidir.met; heading++) {
            Place next = Moved(place, heading);
            if (!Inside(maze, next)) {
                continue;
            }
            int8_t claimed = bidir.side[IndexOf(maze, next)];
            if (claimed == 1 - side) {
                bidir.met = true;
                bidir.meeting[side] = place;
                bidir.meeting[1 - side] = next;
            } else if (claimed == NO_SIDE && IsPassable(maze, next)) {
                Claim(bidir, maze, side, next, bidir.distance[cell] + 1,
                      static_cast<int8_t>(heading));
            }
        }
        if (!IsTarget(maze, place)) {
            return Number(bidir, maze, place, reached);
        }
    }
    return false;
}

// The half from the start as it came, then the half from the target turned round.
std::vector<Place> Route(const Bidirectional& bidir, const Maze& maze) {
    std::vector<Place> route;
    if (bidir.met) {
        AddChain(maze, bidir.from, bidir.meeting[FORWARD], route);
        std::vector<Place> back;
        AddChain(maze, bidir.from, bidir.meeting[BACKWARD], back);
        route.insert(route.end(), back.rbegin(), back.rend());
    }
    return route;
}

// wall

// The walker's headings, clockwise from up, and the move each one makes.
constexpr int UP = 0;
constexpr int HEADING_MOVES[4] = {static_cast<int>(Heading::UP), static_cast<int>(Heading::RIGHT),
                                  static_cast<int>(Heading::DOWN), static_cast<int>(Heading::LEFT)};

int Turned(int heading, int quarters) {
    return (heading + quarters) % 4;
}

Place Ahead(Place place, int heading) {
    return Moved(place, HEADING_MOVES[heading]);
}

// The walker can step onto any cell that is not a wall or another X.
bool CanStep(const Maze& maze, Place place) {
    return IsTarget(maze, place) || IsPassable(maze, place);
}

// Left if it can, else ahead, else right, else back; -1 when shut in.
int NextHeading(const Maze& maze, const WallWalk& walk) {
    for (int quarters : {3, 0, 1, 2}) {
        int heading = Turned(walk.heading, quarters);
        if (CanStep(maze, Ahead(walk.at, heading))) {
            return heading;
        }
    }
    return -1;
}

bool Touches(const Maze& maze, Place place) {
    for (int heading = 0; heading < HEADINGS; heading++) {
        if (!CanStep(maze, Moved(place, heading))) {
            return true;
        }
    }
    return false;
}

// Facing the first of up, right, down, left that has a wall on its left.
void BeginFollowing(const Maze& maze, WallWalk& walk) {
    for (int heading = 0; heading < 4; heading++) {
        if (!CanStep(maze, Ahead(walk.at, Turned(heading, 3)))) {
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
void Walk(WallWalk& walk, const Maze& maze, int heading) {
    walk.at = Ahead(walk.at, heading);
    walk.heading = heading;
    walk.moves++;
    int32_t& place = walk.onRoute[IndexOf(maze, walk.at)];
    if (place == 0) {
        walk.route.push_back(walk.at);
        place = static_cast<int32_t>(walk.route.size());
        return;
    }
    while (static_cast<int32_t>(walk.route.size()) > place) {
        walk.onRoute[IndexOf(maze, walk.route.back())] = 0;
        walk.route.pop_back();
    }
}

void Start(WallWalk& walk, const Maze& maze) {
    walk.onRoute.assign(maze.cells.size(), 0);
    walk.numbered.assign(maze.cells.size(), false);
    walk.reached.reserve(PassableCells(maze));
    walk.at = maze.start;
    walk.heading = UP;
    walk.over = !HasMarkers(maze);
}

bool Number(WallWalk& walk, const Maze& maze, Reached& reached) {
    uint32_t cell = CellOf(maze, walk.at);
    walk.numbered[cell] = true;
    reached = {cell, walk.moves + 1};
    walk.reached.push_back(reached);
    return true;
}

bool Step(WallWalk& walk, const Maze& maze, Reached& reached) {
    if (walk.over) {
        return false;
    }
    if (walk.route.empty()) {
        walk.route.push_back(walk.at);
        walk.onRoute[IndexOf(maze, walk.at)] = 1;
        return Number(walk, maze, reached);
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
        Walk(walk, maze, heading);
        if (!walk.numbered[IndexOf(maze, walk.at)]) {
            return Number(walk, maze, reached);
        }
    }
    walk.over = true;
    return false;
}

std::vector<Place> Route(const WallWalk& walk, const Maze&) {
    return walk.found ? walk.route : std::vector<Place>();
}

}  // namespace

Verdict VerdictOf(const Maze& maze, const SearchResult& result) {
    Verdict verdict = {.starts = maze.starts,
                       .targets = maze.targets,
                       .reached = static_cast<int>(result.reached.size())};
    if (!HasMarkers(maze)) {
        verdict.finding = maze.targets > 0  ? Finding::NO_START
                          : maze.starts > 0 ? Finding::NO_TARGET
                                            : Finding::NO_START_NO_TARGET;
        return verdict;
    }
    verdict.steps = static_cast<int>(result.route.size());
    verdict.finding = verdict.steps > 0 ? Finding::PATH : Finding::NO_PATH;
    return verdict;
}

int FindSearch(std::string_view name) {
    auto found = std::find(std::begin(SEARCH_NAMES), std::end(SEARCH_NAMES), name);
    return found == std::end(SEARCH_NAMES) ? -1
                                           : static_cast<int>(found - std::begin(SEARCH_NAMES));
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

bool SearchStep(SearchRun& run, const Maze& maze, Reached& reached) {
    return std::visit([&](auto& state) { return Step(state, maze, reached); }, run);
}

void FinishSearch(SearchRun& run, const Maze& maze, SearchResult& result) {
    result.reached = std::visit([](auto& state) { return std::move(state.reached); }, run);
    result.route = std::visit([&maze](const auto& state) { return Route(state, maze); }, run);
    result.marksTarget = std::holds_alternative<BreadthFirst>(run);
    result.verdict = VerdictOf(maze, result);
}

// The steps go in one loop for the search chosen, with no choice made again at each.
SearchResult RunSearch(const Maze& maze, Search search) {
    SearchRun run;
    StartSearch(run, maze, search);
    std::visit(
        [&maze](auto& state) {
            Reached reached;
            while (Step(state, maze, reached)) {
            }
        },
        run);
    SearchResult result;
    FinishSearch(run, maze, result);
    return result;
}
