// The maze's geometry and the look of its cells on the screen, the same for both programs.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

constexpr int COLUMNS = 26;
constexpr int ROWS = 23;
constexpr int LAST_COLUMN = COLUMNS - 1;
constexpr int LAST_ROW = ROWS - 1;

// Where grid cell (column, row) starts on the 80x25 screen: three screen columns a cell, the
// title bar above.
constexpr int ScreenColumn(int column) {
    return 3 * column + 2;
}
constexpr int ScreenRow(int row) {
    return row + 2;
}

// What a cell shows, whatever a program's own cell values.
enum class CellLook { FREE, START, TARGET, PATH, WALL };

// A cell's three screen columns. A wall is three bytes 0xB0, the PC's light shade, which the
// console shows as U+2591.
constexpr std::string_view CellGlyphs(CellLook look) {
    constexpr std::string_view GLYPHS[] = {"   ", " M ", " X ", " o ", "\xB0\xB0\xB0"};
    static_assert(std::size(GLYPHS) == static_cast<size_t>(CellLook::WALL) + 1);
    return GLYPHS[static_cast<int>(look)];
}

// A grid of cells addressed (column, row), stored column by column.
template <typename Cell>
using Grid = Cell[COLUMNS][ROWS];
