// The rooms a maze is carved in, before it becomes cells: a lattice of rooms, as many across and
// down as the maze has room for, each joined or not to the room on its right and the one below
// it. Every generator works here, so each only chooses which rooms to join and none can open a
// 2x2 block of cells.
#pragma once

#include <vector>

#include "maze/random.h"

struct Room {
    int column;
    int row;
};

// The joins as one bit a room each way: a maze of 4096 by 4096 cells has four million rooms, and
// the largest a thousand times as many. A room's index counts row by row from the top left; the
// largest lattice, 32768 rooms a side, still numbers its rooms in an int.
struct Lattice {
    int columns = 0;
    int rows = 0;
    std::vector<bool> east;   // joined to the room on the right, by index
    std::vector<bool> south;  // joined to the room below
};

// A lattice of the size with no room joined to another.
Lattice MakeLattice(int columns, int rows);

inline int RoomCount(const Lattice& lattice) {
    return lattice.columns * lattice.rows;
}
inline int IndexOf(const Lattice& lattice, Room room) {
    return room.row * lattice.columns + room.column;
}
inline Room RoomAt(const Lattice& lattice, int index) {
    return {index % lattice.columns, index / lattice.columns};
}

// A mark for each room, one bit each, as the generators keep which rooms they have reached.
struct RoomMarks {
    int columns;
    std::vector<bool> marked;
    explicit RoomMarks(const Lattice& lattice)
        : columns(lattice.columns), marked(static_cast<size_t>(RoomCount(lattice))) {}
    std::vector<bool>::reference operator[](Room room) {
        return marked[static_cast<size_t>(room.row * columns + room.column)];
    }
};

// Up to four rooms, kept without an allocation since the generators ask for them at every step.
struct FewRooms {
    Room rooms[4];
    int count = 0;
    void push_back(Room room) { rooms[count++] = room; }
    size_t size() const { return static_cast<size_t>(count); }
    bool empty() const { return count == 0; }
    Room operator[](size_t at) const { return rooms[at]; }
    const Room* begin() const { return rooms; }
    const Room* end() const { return rooms + count; }
};

// The rooms beside room (left, right, up, down, those there are).
FewRooms NeighboursOf(const Lattice& lattice, Room room);
// Joins two rooms side by side or one above the other.
void Join(Lattice& lattice, Room a, Room b);

// The generators. Each joins the rooms of an empty lattice as a spanning tree (one way between
// any two rooms), drawing from random in an order of its own. None recurses, and each takes time
// and memory in proportion to the rooms (a log factor at most), but for the random walks of
// Wilson's and Aldous-Broder's algorithms, whose time grows a little faster by nature.
void CarveBacktracker(Lattice& lattice, RandomSource& random);
void CarvePrim(Lattice& lattice, RandomSource& random);
void CarveKruskal(Lattice& lattice, RandomSource& random);
void CarveWilson(Lattice& lattice, RandomSource& random);
void CarveAldousBroder(Lattice& lattice, RandomSource& random);
void CarveEller(Lattice& lattice, RandomSource& random);
void CarveHuntAndKill(Lattice& lattice, RandomSource& random);
void CarveGrowingTree(Lattice& lattice, RandomSource& random);
void CarveBinaryTree(Lattice& lattice, RandomSource& random);
void CarveSidewinder(Lattice& lattice, RandomSource& random);
void CarveDivision(Lattice& lattice, RandomSource& random);
