// The map reading rule against arbitrary file contents: every cell it sets lies in the grid, is
// set at most once and in file order, the cells match a plain line-by-line reading of the same
// bytes, and a grid written out by FormatMap reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "maze/map_file.h"

namespace {

constexpr int UNSET = -1;

struct Cells {
    int byte[COLUMNS][ROWS];
    int calls = 0;
};

void Check(bool condition) {
    if (!condition) {
        abort();
    }
}

void ClearCells(Cells& cells) {
    for (auto& column : cells.byte) {
        for (int& cell : column) {
            cell = UNSET;
        }
    }
    cells.calls = 0;
}

// The rule as a person reads it: drop carriage returns, stop at 0x1A, split at line feeds and
// take the first 26 bytes of each of the first 23 lines.
void ReadByLines(std::string_view text, Cells& cells) {
    std::string clean;
    for (char c : text) {
        if (c == 0x1A) {
            break;
        }
        if (c != '\r') {
            clean += c;
        }
    }
    int row = 0;
    int column = 0;
    for (char c : clean) {
        if (row > LAST_ROW) {
            break;
        }
        if (c == '\n') {
            row++;
            column = 0;
        } else if (column++ <= LAST_COLUMN) {
            cells.byte[column - 1][row] = static_cast<unsigned char>(c);
        }
    }
}

void ReadWithRule(std::string_view text, Cells& cells) {
    int lastRow = 0;
    int lastColumn = -1;
    ReadMapText(text, [&](int column, int row, unsigned char byte) {
        Check(column >= 0 && column <= LAST_COLUMN && row >= 0 && row <= LAST_ROW);
        Check(row > lastRow || (row == lastRow && column > lastColumn));
        Check(++cells.calls <= COLUMNS * ROWS);
        Check(byte != '\n' && byte != '\r' && byte != 0x1A);
        cells.byte[column][row] = byte;
        lastRow = row;
        lastColumn = column;
    });
}

bool SameCells(const Cells& a, const Cells& b) {
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            if (a.byte[column][row] != b.byte[column][row]) {
                return false;
            }
        }
    }
    return true;
}

// A grid of cell bytes taken from the input; the three bytes that cannot stand in a cell
// become walls, as the editor would write them.
void RoundTrip(std::string_view text) {
    unsigned char grid[COLUMNS][ROWS];
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            size_t at = static_cast<size_t>(row * COLUMNS + column);
            unsigned char byte = at < text.size() ? static_cast<unsigned char>(text[at]) : ' ';
            bool special = byte == '\n' || byte == '\r' || byte == 0x1A;
            grid[column][row] = special ? WALL_FILE_BYTE : byte;
        }
    }
    std::string file = FormatMap([&](int column, int row) { return grid[column][row]; });
    Check(file.size() == static_cast<size_t>(ROWS * (COLUMNS + 1)));
    static Cells back;
    ClearCells(back);
    ReadWithRule(file, back);
    Check(back.calls == COLUMNS * ROWS);
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            Check(back.byte[column][row] == grid[column][row]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    static Cells byRule;
    static Cells byLines;
    ClearCells(byRule);
    ClearCells(byLines);
    ReadWithRule(text, byRule);
    ReadByLines(text, byLines);
    Check(SameCells(byRule, byLines));
    RoundTrip(text);
    return 0;
}
