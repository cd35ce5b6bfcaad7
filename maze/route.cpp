// The marked path walked from the start.
#include "maze/route.h"

namespace {

struct Move {
    int column;
    int row;
    Heading heading;
};

constexpr Move MOVES[] = {
    {-1, 0, Heading::LEFT}, {1, 0, Heading::RIGHT}, {0, -1, Heading::UP}, {0, 1, Heading::DOWN}};

bool Holds(const Maze& maze, Place place, int32_t value) {
    return place.column >= 0 && place.column <= LAST_COLUMN && place.row >= 0 &&
           place.row <= LAST_ROW && maze.grid[place.column][place.row] == value;
}

Place Step(Place place, const Move& move) {
    return {place.column + move.column, place.row + move.row};
}

}  // namespace

std::vector<Place> Route(const Maze& maze) {
    Place start = {maze.startColumn, maze.startRow};
    Place target = {maze.targetColumn, maze.targetRow};
    if (!Holds(maze, start, CELL_PATH)) {
        return {};
    }
    std::vector<Place> route = {start};
    // On from each cell to the path neighbour not yet walked, until the target is next door.
    for (bool onward = true; onward && route.size() < COLUMNS * ROWS;) {
        Place here = route.back();
        onward = false;
        for (const Move& move : MOVES) {
            Place next = Step(here, move);
            bool back = route.size() > 1 && next == route[route.size() - 2];
            if (!back && Holds(maze, next, CELL_PATH)) {
                route.push_back(next);
                onward = true;
                break;
            }
        }
    }
    route.push_back(target);
    return route;
}

std::vector<Leg> Legs(const std::vector<Place>& route) {
    std::vector<Leg> legs;
    for (size_t i = 1; i < route.size(); i++) {
        for (const Move& move : MOVES) {
            if (Step(route[i - 1], move) == route[i]) {
                if (!legs.empty() && legs.back().heading == move.heading) {
                    legs.back().moves++;
                } else {
                    legs.push_back({move.heading, 1});
                }
                break;
            }
        }
    }
    return legs;
}
