// The eleven ways of joining the rooms as a tree, each the algorithm its name is known by. Each
// draws its random numbers in the order it always has, so that a seed keeps its maze.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numeric>
#include <queue>

#include "maze/lattice.h"
#include "maze/maze.h"

Lattice MakeLattice(int columns, int rows) {
    Lattice lattice;
    lattice.columns = columns;
    lattice.rows = rows;
    lattice.east.assign(static_cast<size_t>(RoomCount(lattice)), false);
    lattice.south.assign(static_cast<size_t>(RoomCount(lattice)), false);
    return lattice;
}

FewRooms NeighboursOf(const Lattice& lattice, Room room) {
    FewRooms neighbours;
    if (room.column > 0) {
        neighbours.push_back({room.column - 1, room.row});
    }
    if (room.column < lattice.columns - 1) {
        neighbours.push_back({room.column + 1, room.row});
    }
    if (room.row > 0) {
        neighbours.push_back({room.column, room.row - 1});
    }
    if (room.row < lattice.rows - 1) {
        neighbours.push_back({room.column, room.row + 1});
    }
    return neighbours;
}

void Join(Lattice& lattice, Room a, Room b) {
    if (a.row == b.row) {
        lattice.east[IndexOf(lattice, {std::min(a.column, b.column), a.row})] = true;
    } else {
        lattice.south[IndexOf(lattice, {a.column, std::min(a.row, b.row)})] = true;
    }
}

namespace {

Room RandomRoom(const Lattice& lattice, RandomSource& random) {
    return RoomAt(lattice, RandomIndex(random, RoomCount(lattice)));
}

// The neighbours of room whose mark is as wanted.
FewRooms NeighboursMarked(const Lattice& lattice, Room room, RoomMarks& marks, bool wanted) {
    FewRooms found;
    for (Room next : NeighboursOf(lattice, room)) {
        if (marks[next] == wanted) {
            found.push_back(next);
        }
    }
    return found;
}

template <typename Items>
auto Pick(const Items& items, RandomSource& random) {
    return items[RandomIndex(random, items.size())];
}

// The way from a room to a neighbour as one of the four moves, and back.
Heading HeadingTo(Room room, Room next) {
    if (next.row == room.row) {
        return next.column > room.column ? Heading::RIGHT : Heading::LEFT;
    }
    return next.row > room.row ? Heading::DOWN : Heading::UP;
}
Room Beside(Room room, Heading heading) {
    Place move = MOVES[static_cast<int>(heading)];
    return {room.column + move.column, room.row + move.row};
}

// Which tree each room belongs to, as Kruskal's and Eller's algorithms merge them.
struct Sets {
    std::vector<int> parent;
    explicit Sets(int count) : parent(count) { std::iota(parent.begin(), parent.end(), 0); }
    int Find(int item) {
        while (parent[item] != item) {
            item = parent[item] = parent[parent[item]];
        }
        return item;
    }
    // False when the two are one set already.
    bool Merge(int a, int b) {
        a = Find(a);
        b = Find(b);
        parent[b] = a;
        return a != b;
    }
};

}  // namespace

// Randomised depth-first search: on from the newest room to a random neighbour not yet reached,
// back along the way when there is none. Long winding corridors with few dead ends.
void CarveBacktracker(Lattice& lattice, RandomSource& random) {
    RoomMarks reached(lattice);
    std::vector<Room> way = {RandomRoom(lattice, random)};
    reached[way.back()] = true;
    while (!way.empty()) {
        FewRooms onward = NeighboursMarked(lattice, way.back(), reached, false);
        if (onward.empty()) {
            way.pop_back();
            continue;
        }
        Room next = Pick(onward, random);
        Join(lattice, way.back(), next);
        reached[next] = true;
        way.push_back(next);
    }
}

// Prim's algorithm with random weights, as mazes use it: the tree grows from a random room of its
// frontier (the rooms beside it) each time, joined to a random neighbour inside. Many short dead
// ends radiating from the first room.
void CarvePrim(Lattice& lattice, RandomSource& random) {
    RoomMarks inTree(lattice);
    RoomMarks inFrontier(lattice);
    std::vector<Room> frontier;
    auto add = [&](Room room) {
        inTree[room] = true;
        for (Room next : NeighboursMarked(lattice, room, inTree, false)) {
            if (!inFrontier[next]) {
                inFrontier[next] = true;
                frontier.push_back(next);
            }
        }
    };
    add(RandomRoom(lattice, random));
    while (!frontier.empty()) {
        int at = RandomIndex(random, frontier.size());
        Room room = frontier[at];
        frontier[at] = frontier.back();
        frontier.pop_back();
        Join(lattice, room, Pick(NeighboursMarked(lattice, room, inTree, true), random));
        add(room);
    }
}

// Kruskal's algorithm: every wall between two rooms in a random order, each opened when the rooms
// on its two sides are not yet joined by some way. A wall is kept as twice the index of the room
// left of it or above it, plus one for a wall below the room: the walls of the largest lattice,
// two billion, fit 32 bits.
void CarveKruskal(Lattice& lattice, RandomSource& random) {
    std::vector<uint32_t> walls;
    walls.reserve(2 * static_cast<size_t>(RoomCount(lattice)));
    for (int row = 0; row < lattice.rows; row++) {
        for (int column = 0; column < lattice.columns; column++) {
            uint32_t wall = 2 * static_cast<uint32_t>(IndexOf(lattice, {column, row}));
            if (column + 1 < lattice.columns) {
                walls.push_back(wall);
            }
            if (row + 1 < lattice.rows) {
                walls.push_back(wall + 1);
            }
        }
    }
    Shuffle(walls, random);
    Sets sets(RoomCount(lattice));
    for (uint32_t wall : walls) {
        int room = static_cast<int>(wall / 2);
        bool below = wall % 2 != 0;
        if (sets.Merge(room, below ? room + lattice.columns : room + 1)) {
            (below ? lattice.south : lattice.east)[room] = true;
        }
    }
}

// Wilson's algorithm: from each room not yet in the tree, a random walk until it meets the tree,
// its loops erased by keeping only the last way out of each room; the walk then joins the tree.
// Every spanning tree is as likely as any other.
void CarveWilson(Lattice& lattice, RandomSource& random) {
    RoomMarks inTree(lattice);
    inTree[RandomRoom(lattice, random)] = true;
    // The last way out of each room, as the heading to the next: a byte a room.
    std::vector<uint8_t> wayOut(static_cast<size_t>(RoomCount(lattice)));
    for (int index = 0; index < RoomCount(lattice); index++) {
        Room start = RoomAt(lattice, index);
        Room room = start;
        while (!inTree[room]) {
            Room next = Pick(NeighboursOf(lattice, room), random);
            wayOut[IndexOf(lattice, room)] = static_cast<uint8_t>(HeadingTo(room, next));
            room = next;
        }
        for (room = start; !inTree[room];) {
            Room next = Beside(room, static_cast<Heading>(wayOut[IndexOf(lattice, room)]));
            inTree[room] = true;
            Join(lattice, room, next);
            room = next;
        }
    }
}

// The Aldous-Broder algorithm: a random walk over the whole lattice, joining each room it enters
// for the first time to the room it came from. Every spanning tree is as likely as any other.
void CarveAldousBroder(Lattice& lattice, RandomSource& random) {
    RoomMarks reached(lattice);
    Room room = RandomRoom(lattice, random);
    reached[room] = true;
    for (int left = RoomCount(lattice) - 1; left > 0;) {
        Room next = Pick(NeighboursOf(lattice, room), random);
        if (!reached[next]) {
            reached[next] = true;
            Join(lattice, room, next);
            left--;
        }
        room = next;
    }
}

// Eller's algorithm: one row at a time, knowing only which rooms of the row are already joined
// by some way. Neighbours in different sets are joined at random, then each set goes on down
// from at least one of its rooms; the last row joins every set that is still apart.
void CarveEller(Lattice& lattice, RandomSource& random) {
    Sets sets(RoomCount(lattice));
    std::vector<bool> goesDown(static_cast<size_t>(lattice.columns));
    // The row's columns by set, each set's in order: (set, column) sorted.
    std::vector<std::pair<int, int>> bySet(static_cast<size_t>(lattice.columns));
    // For the leftmost column of each set, where its members start in bySet; -1 for the others.
    std::vector<int> membersFrom(static_cast<size_t>(lattice.columns));
    for (int row = 0; row < lattice.rows; row++) {
        bool last = row == lattice.rows - 1;
        for (int column = 0; column + 1 < lattice.columns; column++) {
            int here = IndexOf(lattice, {column, row});
            if (sets.Find(here) != sets.Find(here + 1) && (last || RandomBelow(random, 2) == 0)) {
                sets.Merge(here, here + 1);
                Join(lattice, {column, row}, {column + 1, row});
            }
        }
        if (last) {
            break;
        }
        for (int column = 0; column < lattice.columns; column++) {
            goesDown[column] = RandomBelow(random, 2) == 0;
            bySet[column] = {sets.Find(IndexOf(lattice, {column, row})), column};
        }
        std::sort(bySet.begin(), bySet.end());
        std::fill(membersFrom.begin(), membersFrom.end(), -1);
        for (int at = 0; at < lattice.columns; at++) {
            if (at == 0 || bySet[at].first != bySet[at - 1].first) {
                membersFrom[bySet[at].second] = at;
            }
        }
        // A set none of whose rooms drew a way down goes down from one of them, the sets taken
        // from the left by their leftmost rooms.
        for (int column = 0; column < lattice.columns; column++) {
            int from = membersFrom[column];
            if (from < 0) {
                continue;
            }
            int to = from;
            bool down = false;
            for (; to < lattice.columns && bySet[to].first == bySet[from].first; to++) {
                down = down || goesDown[bySet[to].second];
            }
            if (!down) {
                goesDown[bySet[from + RandomIndex(random, to - from)].second] = true;
            }
        }
        for (int column = 0; column < lattice.columns; column++) {
            if (goesDown[column]) {
                int here = IndexOf(lattice, {column, row});
                sets.Merge(here, here + lattice.columns);
                Join(lattice, {column, row}, {column, row + 1});
            }
        }
    }
}

// Hunt-and-kill: a random walk into rooms not yet reached until it is stuck, then a hunt row by
// row from the top for the first room not reached beside one that is, joined to it, and on from
// there. Long corridors like the backtracker's, found without a stack. The hunt takes the lowest
// index of a heap of the rooms found beside a reached one, rather than going over every room
// from the top each time, which on a large lattice would take time in the square of its rooms.
void CarveHuntAndKill(Lattice& lattice, RandomSource& random) {
    RoomMarks reached(lattice);
    RoomMarks inHeap(lattice);
    std::priority_queue<int, std::vector<int>, std::greater<int>> besideReached;
    auto reach = [&](Room room) {
        reached[room] = true;
        for (Room next : NeighboursOf(lattice, room)) {
            if (!reached[next] && !inHeap[next]) {
                inHeap[next] = true;
                besideReached.push(IndexOf(lattice, next));
            }
        }
    };
    Room room = RandomRoom(lattice, random);
    reach(room);
    for (;;) {
        FewRooms onward = NeighboursMarked(lattice, room, reached, false);
        if (!onward.empty()) {
            Room next = Pick(onward, random);
            Join(lattice, room, next);
            reach(next);
            room = next;
            continue;
        }
        // The rooms the walk reached since they were found stay in the heap until they come up.
        while (!besideReached.empty() && reached[RoomAt(lattice, besideReached.top())]) {
            besideReached.pop();
        }
        if (besideReached.empty()) {
            return;
        }
        room = RoomAt(lattice, besideReached.top());
        besideReached.pop();
        Join(lattice, room, Pick(NeighboursMarked(lattice, room, reached, true), random));
        reach(room);
    }
}

namespace {

// The growing tree's list: every room in the order it joined, a bit for each telling whether it
// is still in, and a Fenwick tree counting those bits 64 at a time, so that the room at any place
// of the list is found and taken out in log time, where erasing it from the middle of a vector
// moves every room after it. Counting by words keeps the tree small enough for the cache.
struct GrowingList {
    std::vector<Room> rooms;   // in the order they joined, those taken out too
    std::vector<uint64_t> in;  // bit p % 64 of word p / 64: rooms[p] still in
    std::vector<int> tree;     // tree[i]: the bits set in words i - (i & -i) to i - 1
    int size = 0;              // the rooms still in
    int top = 1;               // the words, rounded up to a power of two
    // The tree is as large as the next power of two, the words past the last always empty, so
    // that the search needs no bound.
    explicit GrowingList(int capacity) : in(static_cast<size_t>(capacity) / 64 + 1) {
        rooms.reserve(static_cast<size_t>(capacity));
        while (top < static_cast<int>(in.size())) {
            top *= 2;
        }
        tree.assign(static_cast<size_t>(top) + 1, 0);
    }
    void Count(size_t position, int change) {
        in[position / 64] ^= uint64_t{1} << (position % 64);
        for (size_t i = position / 64 + 1; i < tree.size(); i += i & (0 - i)) {
            tree[i] += change;
        }
        size += change;
    }
    void Add(Room room) {
        rooms.push_back(room);
        Count(rooms.size() - 1, 1);
    }
    // The position in rooms of the one at place at, from 0, of those still in.
    int PositionOf(int at) const {
        // Without a branch on the counts, which go either way at random.
        int word = 0;
        for (int step = top; step > 0; step /= 2) {
            int count = tree[word + step];
            bool past = count <= at;
            word += past ? step : 0;
            at -= past ? count : 0;
        }
        // The word holds it: its bit at place at, the lower ones cleared.
        uint64_t bits = in[word];
        for (; at > 0; at--) {
            bits &= bits - 1;
        }
        return word * 64 + std::countr_zero(bits);
    }
    void Remove(int position) { Count(static_cast<size_t>(position), -1); }
};

}  // namespace

// The growing tree: a list of rooms that may still grow, each step growing the newest of them
// or, as often, a random one. Between the backtracker (always the newest) and Prim (always a
// random one) in its corridors and dead ends.
void CarveGrowingTree(Lattice& lattice, RandomSource& random) {
    RoomMarks reached(lattice);
    GrowingList growing(RoomCount(lattice));
    Room first = RandomRoom(lattice, random);
    growing.Add(first);
    reached[first] = true;
    while (growing.size > 0) {
        int at = RandomBelow(random, 2) == 0 ? growing.size - 1 : RandomIndex(random, growing.size);
        int position = growing.PositionOf(at);
        Room room = growing.rooms[position];
        FewRooms onward = NeighboursMarked(lattice, room, reached, false);
        if (onward.empty()) {
            growing.Remove(position);
            continue;
        }
        Room next = Pick(onward, random);
        Join(lattice, room, next);
        reached[next] = true;
        growing.Add(next);
    }
}

// The binary tree: each room joined to the room above it or the one on its right, at random
// where both are there. The top row and the right column are open corridors, and every way up
// and to the right is a diagonal staircase.
void CarveBinaryTree(Lattice& lattice, RandomSource& random) {
    for (int column = 0; column + 1 < lattice.columns; column++) {
        Join(lattice, {column, 0}, {column + 1, 0});  // nothing above the top row
    }
    for (int row = 1; row < lattice.rows; row++) {
        for (int column = 0; column < lattice.columns; column++) {
            if (column + 1 < lattice.columns && RandomBelow(random, 2) != 0) {
                Join(lattice, {column, row}, {column + 1, row});
            } else {
                Join(lattice, {column, row},
                     {column, row - 1});  // nothing right of the right column
            }
        }
    }
}

// The sidewinder: the top row one corridor; below it each row in runs of rooms joined left to
// right, each run ended at random and joined upwards from one of its rooms.
void CarveSidewinder(Lattice& lattice, RandomSource& random) {
    for (int column = 0; column + 1 < lattice.columns; column++) {
        Join(lattice, {column, 0}, {column + 1, 0});
    }
    for (int row = 1; row < lattice.rows; row++) {
        int runStart = 0;
        for (int column = 0; column < lattice.columns; column++) {
            if (column + 1 < lattice.columns && RandomBelow(random, 2) == 0) {
                Join(lattice, {column, row}, {column + 1, row});
                continue;
            }
            int up = runStart + RandomIndex(random, column - runStart + 1);
            Join(lattice, {up, row}, {up, row - 1});
            runStart = column + 1;
        }
    }
}

namespace {

struct Area {
    Room corner;  // the top left room
    int width;
    int height;
};

}  // namespace

// Recursive division: from one open hall, walls across with a gap each. Long straight walls,
// and corridors in the narrow parts they leave. A wide area is cut from top to bottom, a tall one
// from side to side, each part the same way until it is one room wide or high. The areas waiting
// are a stack, the first part of each cut on top, so that it is divided whole before the second,
// as a recursion would, without the recursion's depth: a lattice 32768 rooms high may be cut
// 32767 times one inside the other.
void CarveDivision(Lattice& lattice, RandomSource& random) {
    for (int row = 0; row < lattice.rows; row++) {
        for (int column = 0; column < lattice.columns; column++) {
            lattice.east[IndexOf(lattice, {column, row})] = column + 1 < lattice.columns;
            lattice.south[IndexOf(lattice, {column, row})] = row + 1 < lattice.rows;
        }
    }
    std::vector<Area> areas = {{{0, 0}, lattice.columns, lattice.rows}};
    while (!areas.empty()) {
        auto [corner, width, height] = areas.back();
        areas.pop_back();
        if (width < 2 || height < 2) {
            continue;
        }
        bool acrossRows = height > width || (height == width && RandomBelow(random, 2) == 0);
        if (acrossRows) {
            int above = 1 + RandomIndex(random, height - 1);  // the rows of the upper part
            int gap = corner.column + RandomIndex(random, width);
            for (int column = corner.column; column < corner.column + width; column++) {
                lattice.south[IndexOf(lattice, {column, corner.row + above - 1})] = column == gap;
            }
            areas.push_back({{corner.column, corner.row + above}, width, height - above});
            areas.push_back({corner, width, above});
        } else {
            int left = 1 + RandomIndex(random, width - 1);
            int gap = corner.row + RandomIndex(random, height);
            for (int row = corner.row; row < corner.row + height; row++) {
                lattice.east[IndexOf(lattice, {corner.column + left - 1, row})] = row == gap;
            }
            areas.push_back({{corner.column + left, corner.row}, width - left, height});
            areas.push_back({corner, left, height});
        }
    }
}
