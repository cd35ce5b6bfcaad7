// A maze from a map's text, for tests that draw their mazes inline.
#pragma once

#include <string_view>

#include "maze/map_file.h"

// The maze as a file holding the text would give it: cells the text does not reach are walls.
inline Maze MazeOfText(std::string_view map) {
    return ReadPcMap(map);
}
