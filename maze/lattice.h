// The rooms a maze is carved in, before it becomes cells: 13 columns by 12 rows of rooms, each
// joined or not to the room on its right and the one below it. Every generator works here, so
// each only chooses which rooms to join and none can open a 2x2 block of cells.
#pragma once

#include <vector>

#include "maze/random.h"

constexpr int ROOM_COLUMNS = 13;
constexpr int ROOM_ROWS = 12;
constexpr int ROOMS = ROOM_COLUMNS * ROOM_ROWS;

struct Room {
    int column;
    int row;
};

struct Lattice {
    bool east[ROOM_COLUMNS][ROOM_ROWS] = {};   // joined to the room on the right
    bool south[ROOM_COLUMNS][ROOM_ROWS] = {};  // joined to the room below
};

// A mark for each room, as the generators keep which rooms they have reached.
struct RoomMarks {
    bool marked[ROOM_COLUMNS][ROOM_ROWS] = {};
    bool& operator[](Room room) { return marked[room.column][room.row]; }
};

inline int IndexOf(Room room) {
    return room.row * ROOM_COLUMNS + room.column;
}
inline Room RoomAt(int index) {
    return {index % ROOM_COLUMNS, index / ROOM_COLUMNS};
}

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
FewRooms NeighboursOf(Room room);
// Joins two rooms side by side or one above the other.
void Join(Lattice& lattice, Room a, Room b);

// The generators. Each joins the rooms of an empty lattice as a spanning tree (one way between
// any two rooms), drawing from random in an order of its own.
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
