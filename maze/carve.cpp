// The eleven ways of joining the rooms as a tree, each the algorithm its name is known by.
#include <algorithm>
#include <numeric>

#include "maze/lattice.h"

FewRooms NeighboursOf(Room room) {
    FewRooms neighbours;
    if (room.column > 0) {
        neighbours.push_back({room.column - 1, room.row});
    }
    if (room.column < ROOM_COLUMNS - 1) {
        neighbours.push_back({room.column + 1, room.row});
    }
    if (room.row > 0) {
        neighbours.push_back({room.column, room.row - 1});
    }
    if (room.row < ROOM_ROWS - 1) {
        neighbours.push_back({room.column, room.row + 1});
    }
    return neighbours;
}

void Join(Lattice& lattice, Room a, Room b) {
    if (a.row == b.row) {
        lattice.east[std::min(a.column, b.column)][a.row] = true;
    } else {
        lattice.south[a.column][std::min(a.row, b.row)] = true;
    }
}

namespace {

Room RandomRoom(RandomSource& random) {
    return RoomAt(RandomIndex(random, ROOMS));
}

// The neighbours of room whose mark is as wanted.
FewRooms NeighboursMarked(Room room, RoomMarks& marks, bool wanted) {
    FewRooms found;
    for (Room next : NeighboursOf(room)) {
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
    RoomMarks reached;
    std::vector<Room> way = {RandomRoom(random)};
    reached[way.back()] = true;
    while (!way.empty()) {
        FewRooms onward = NeighboursMarked(way.back(), reached, false);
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
    RoomMarks inTree;
    RoomMarks inFrontier;
    std::vector<Room> frontier;
    auto add = [&](Room room) {
        inTree[room] = true;
        for (Room next : NeighboursMarked(room, inTree, false)) {
            if (!inFrontier[next]) {
                inFrontier[next] = true;
                frontier.push_back(next);
            }
        }
    };
    add(RandomRoom(random));
    while (!frontier.empty()) {
        int at = RandomIndex(random, frontier.size());
        Room room = frontier[at];
        frontier[at] = frontier.back();
        frontier.pop_back();
        Join(lattice, room, Pick(NeighboursMarked(room, inTree, true), random));
        add(room);
    }
}

// Kruskal's algorithm: every wall between two rooms in a random order, each opened when the rooms
// on its two sides are not yet joined by some way.
void CarveKruskal(Lattice& lattice, RandomSource& random) {
    std::vector<std::pair<Room, Room>> walls;
    for (int row = 0; row < ROOM_ROWS; row++) {
        for (int column = 0; column < ROOM_COLUMNS; column++) {
            if (column + 1 < ROOM_COLUMNS) {
                walls.push_back({{column, row}, {column + 1, row}});
            }
            if (row + 1 < ROOM_ROWS) {
                walls.push_back({{column, row}, {column, row + 1}});
            }
        }
    }
    Shuffle(walls, random);
    Sets sets(ROOMS);
    for (auto [a, b] : walls) {
        if (sets.Merge(IndexOf(a), IndexOf(b))) {
            Join(lattice, a, b);
        }
    }
}

// Wilson's algorithm: from each room not yet in the tree, a random walk until it meets the tree,
// its loops erased by keeping only the last way out of each room; the walk then joins the tree.
// Every spanning tree is as likely as any other.
void CarveWilson(Lattice& lattice, RandomSource& random) {
    RoomMarks inTree;
    inTree[RandomRoom(random)] = true;
    Room wayOut[ROOM_COLUMNS][ROOM_ROWS];
    for (int index = 0; index < ROOMS; index++) {
        Room start = RoomAt(index);
        Room room = start;
        while (!inTree[room]) {
            Room next = Pick(NeighboursOf(room), random);
            wayOut[room.column][room.row] = next;
            room = next;
        }
        for (room = start; !inTree[room]; room = wayOut[room.column][room.row]) {
            inTree[room] = true;
            Join(lattice, room, wayOut[room.column][room.row]);
        }
    }
}

// The Aldous-Broder algorithm: a random walk over the whole lattice, joining each room it enters
// for the first time to the room it came from. Every spanning tree is as likely as any other.
void CarveAldousBroder(Lattice& lattice, RandomSource& random) {
    RoomMarks reached;
    Room room = RandomRoom(random);
    reached[room] = true;
    for (int left = ROOMS - 1; left > 0;) {
        Room next = Pick(NeighboursOf(room), random);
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
    Sets sets(ROOMS);
    for (int row = 0; row < ROOM_ROWS; row++) {
        bool last = row == ROOM_ROWS - 1;
        for (int column = 0; column + 1 < ROOM_COLUMNS; column++) {
            Room here = {column, row};
            Room right = {column + 1, row};
            if (sets.Find(IndexOf(here)) != sets.Find(IndexOf(right)) &&
                (last || RandomBelow(random, 2) == 0)) {
                sets.Merge(IndexOf(here), IndexOf(right));
                Join(lattice, here, right);
            }
        }
        if (last) {
            break;
        }
        std::vector<bool> goesDown(ROOM_COLUMNS, false);
        for (int column = 0; column < ROOM_COLUMNS; column++) {
            goesDown[column] = RandomBelow(random, 2) == 0;
        }
        // A set none of whose rooms drew a way down goes down from one of them.
        for (int column = 0; column < ROOM_COLUMNS; column++) {
            int set = sets.Find(IndexOf({column, row}));
            std::vector<int> members;
            bool down = false;
            for (int other = 0; other < ROOM_COLUMNS; other++) {
                if (sets.Find(IndexOf({other, row})) == set) {
                    members.push_back(other);
                    down = down || goesDown[other];
                }
            }
            if (members.front() == column && !down) {
                goesDown[Pick(members, random)] = true;
            }
        }
        for (int column = 0; column < ROOM_COLUMNS; column++) {
            if (goesDown[column]) {
                sets.Merge(IndexOf({column, row}), IndexOf({column, row + 1}));
                Join(lattice, {column, row}, {column, row + 1});
            }
        }
    }
}

// Hunt-and-kill: a random walk into rooms not yet reached until it is stuck, then a hunt row by
// row from the top for the first room not reached beside one that is, joined to it, and on from
// there. Long corridors like the backtracker's, found without a stack.
void CarveHuntAndKill(Lattice& lattice, RandomSource& random) {
    RoomMarks reached;
    Room room = RandomRoom(random);
    reached[room] = true;
    for (;;) {
        FewRooms onward = NeighboursMarked(room, reached, false);
        if (!onward.empty()) {
            Room next = Pick(onward, random);
            Join(lattice, room, next);
            reached[next] = true;
            room = next;
            continue;
        }
        bool found = false;
        for (int index = 0; index < ROOMS && !found; index++) {
            Room candidate = RoomAt(index);
            if (reached[candidate]) {
                continue;
            }
            FewRooms inside = NeighboursMarked(candidate, reached, true);
            if (!inside.empty()) {
                Join(lattice, candidate, Pick(inside, random));
                reached[candidate] = true;
                room = candidate;
                found = true;
            }
        }
        if (!found) {
            return;
        }
    }
}

// The growing tree: a list of rooms that may still grow, each step growing the newest of them
// or, as often, a random one. Between the backtracker (always the newest) and Prim (always a
// random one) in its corridors and dead ends.
void CarveGrowingTree(Lattice& lattice, RandomSource& random) {
    RoomMarks reached;
    std::vector<Room> growing = {RandomRoom(random)};
    reached[growing.back()] = true;
    while (!growing.empty()) {
        size_t at =
            RandomBelow(random, 2) == 0 ? growing.size() - 1 : RandomBelow(random, growing.size());
        FewRooms onward = NeighboursMarked(growing[at], reached, false);
        if (onward.empty()) {
            growing.erase(growing.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        Room next = Pick(onward, random);
        Join(lattice, growing[at], next);
        reached[next] = true;
        growing.push_back(next);
    }
}

// The binary tree: each room joined to the room above it or the one on its right, at random
// where both are there. The top row and the right column are open corridors, and every way up
// and to the right is a diagonal staircase.
void CarveBinaryTree(Lattice& lattice, RandomSource& random) {
    for (int column = 0; column + 1 < ROOM_COLUMNS; column++) {
        lattice.east[column][0] = true;  // nothing above the top row
    }
    for (int row = 1; row < ROOM_ROWS; row++) {
        for (int column = 0; column < ROOM_COLUMNS; column++) {
            if (column + 1 < ROOM_COLUMNS && RandomBelow(random, 2) != 0) {
                lattice.east[column][row] = true;
            } else {
                lattice.south[column][row - 1] = true;  // nothing right of the right column
            }
        }
    }
}

// The sidewinder: the top row one corridor; below it each row in runs of rooms joined left to
// right, each run ended at random and joined upwards from one of its rooms.
void CarveSidewinder(Lattice& lattice, RandomSource& random) {
    for (int column = 0; column + 1 < ROOM_COLUMNS; column++) {
        Join(lattice, {column, 0}, {column + 1, 0});
    }
    for (int row = 1; row < ROOM_ROWS; row++) {
        int runStart = 0;
        for (int column = 0; column < ROOM_COLUMNS; column++) {
            if (column + 1 < ROOM_COLUMNS && RandomBelow(random, 2) == 0) {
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

// Walls one area across, with one gap, and the two parts the same way, until each is one room
// wide or high. A wide area is cut from top to bottom, a tall one from side to side.
void Divide(Lattice& lattice, RandomSource& random, Room corner, int width, int height) {
    if (width < 2 || height < 2) {
        return;
    }
    bool acrossRows = height > width || (height == width && RandomBelow(random, 2) == 0);
    if (acrossRows) {
        int above = 1 + RandomIndex(random, height - 1);  // the rows of the upper part
        int gap = corner.column + RandomIndex(random, width);
        for (int column = corner.column; column < corner.column + width; column++) {
            lattice.south[column][corner.row + above - 1] = column == gap;
        }
        Divide(lattice, random, corner, width, above);
        Divide(lattice, random, {corner.column, corner.row + above}, width, height - above);
    } else {
        int left = 1 + RandomIndex(random, width - 1);
        int gap = corner.row + RandomIndex(random, height);
        for (int row = corner.row; row < corner.row + height; row++) {
            lattice.east[corner.column + left - 1][row] = row == gap;
        }
        Divide(lattice, random, corner, left, height);
        Divide(lattice, random, {corner.column + left, corner.row}, width - left, height);
    }
}

}  // namespace

// Recursive division: from one open hall, walls across with a gap each. Long straight walls,
// and corridors in the narrow parts they leave.
void CarveDivision(Lattice& lattice, RandomSource& random) {
    for (int column = 0; column < ROOM_COLUMNS; column++) {
        for (int row = 0; row < ROOM_ROWS; row++) {
            lattice.east[column][row] = column + 1 < ROOM_COLUMNS;
            lattice.south[column][row] = row + 1 < ROOM_ROWS;
        }
    }
    Divide(lattice, random, {0, 0}, ROOM_COLUMNS, ROOM_ROWS);
}
