// The maze's geometry, the same for both programs.
#pragma once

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

// A grid of cells addressed (column, row), stored column by column.
template <typename Cell>
using Grid = Cell[COLUMNS][ROWS];
