// The path the trace-back marked, as the way a walker takes it: from the start to the target,
// cell by cell, and the same way as runs of moves in one direction.
#pragma once

#include <vector>

#include "maze/search.h"

struct Place {
    int column;
    int row;
    bool operator==(const Place&) const = default;
};

// The cells of the marked path in the order a walker passes them: the start first, the target
// last. Empty when no path is marked. Read from the grid after TracePath: a shortest path never
// touches itself, so each path cell has one path neighbour further on.
std::vector<Place> Route(const Maze& maze);

enum class Heading { LEFT, RIGHT, UP, DOWN };
// So many moves one way.
struct Leg {
    Heading heading;
    int moves;
    bool operator==(const Leg&) const = default;
};
// The route as runs of moves one way; the moves add up to the path's steps.
std::vector<Leg> Legs(const std::vector<Place>& route);
