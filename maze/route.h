// A route as a walker takes it: runs of moves in one direction.
#pragma once

#include <vector>

#include "maze/maze.h"

// So many moves one way.
struct Leg {
    Heading heading;
    int moves;
    bool operator==(const Leg&) const = default;
};
// The route, its places in order, each beside the one before, as runs of moves one way; the
// moves add up to the route's steps.
std::vector<Leg> Legs(const std::vector<Place>& route);
