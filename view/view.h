// How the programs show a maze on the screen: where a cell is and what it looks like. The solver
// and the editor draw the same cells in the same places.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "maze/maze.h"

// Where cell (column, row) starts on the 80x25 screen: three screen columns a cell, the title bar
// above, column 1 blank.
constexpr int CELL_WIDTH = 3;
constexpr int ScreenColumn(int column) {
    return CELL_WIDTH * column + 2;
}
constexpr int ScreenRow(int row) {
    return row + 2;
}

// What a cell shows, whatever it holds.
enum class CellLook { FREE, START, TARGET, PATH, WALL };

// A cell's three screen columns. A wall is three bytes 0xB0, the PC's light shade, which the
// console shows as U+2591.
constexpr std::string_view CellGlyphs(CellLook look) {
    constexpr std::string_view GLYPHS[] = {"   ", " M ", " X ", " o ", "\xB0\xB0\xB0"};
    static_assert(std::size(GLYPHS) == static_cast<size_t>(CellLook::WALL) + 1);
    return GLYPHS[static_cast<int>(look)];
}

// How the editor shows a cell: as it is.
constexpr CellLook LookOf(Cell cell) {
    constexpr CellLook LOOKS[] = {CellLook::FREE, CellLook::START, CellLook::TARGET,
                                  CellLook::WALL};
    static_assert(std::size(LOOKS) == static_cast<size_t>(Cell::WALL) + 1);
    return LOOKS[static_cast<int>(cell)];
}
