// The back buffer: what the programs draw, kept cell by cell with the cursor and the current
// attribute, and the console's state. Nothing here writes to the terminal: each flush sends the
// difference (render.cpp).
#include "console/console.h"

#include <cstring>

#include "base/text.h"
#include "console/internal.h"

Console console;

namespace {

void SetCell(ScreenCell& cell, std::string_view glyph, uint16_t attribute) {
    size_t length = glyph.size() < sizeof cell.glyph ? glyph.size() : sizeof cell.glyph - 1;
    memcpy(cell.glyph, glyph.data(), length);
    cell.glyph[length] = '\0';
    cell.attribute = attribute;
}

void MarkRow(int row) {
    console.changedRows |= 1u << (row - 1);
}

void BlankRow(int row, uint16_t attribute) {
    for (ScreenCell& cell : console.cells[row - 1]) {
        SetCell(cell, " ", attribute);
    }
    MarkRow(row);
}

void ScrollWindow(uint16_t blank) {
    memmove(&console.cells[0], &console.cells[1], sizeof console.cells[0] * (SCREEN_ROWS - 1));
    BlankRow(SCREEN_ROWS, blank);
    console.changedRows = ALL_ROWS;
}

// One row down; below the bottom row the window scrolls up.
void LineDown(uint16_t blank) {
    if (console.row < SCREEN_ROWS) {
        console.row++;
    } else {
        ScrollWindow(blank);
    }
}

void AdvanceColumn(uint16_t blank) {
    if (++console.column > SCREEN_COLUMNS) {
        console.column = 1;
        LineDown(blank);
    }
}

// Before the cell at (column, row) takes a character of its own: when it is half of a wide
// character, the other half becomes a blank.
void SplitWide(int column, int row) {
    ScreenCell* cells = console.cells[row - 1];
    int other = IsRightHalf(cells[column - 1].glyph)                          ? column - 1
                : column < SCREEN_COLUMNS && IsRightHalf(cells[column].glyph) ? column + 1
                                                                              : 0;
    if (other != 0) {
        SetCell(cells[other - 1], " ", cells[other - 1].attribute);
    }
}

// The glyph into the cell at the cursor, which moves on past it.
void PutGlyph(const TextGlyph& glyph, uint16_t attribute) {
    bool wide = glyph.width == 2;
    if (wide && console.column == SCREEN_COLUMNS) {
        // A terminal puts a wide character that does not fit on the next row.
        PutGlyph({" ", 1, 1}, attribute);
    }
    ScreenCell* cells = console.cells[console.row - 1];
    SplitWide(console.column, console.row);
    if (wide) {
        SplitWide(console.column + 1, console.row);
        SetCell(cells[console.column], "", attribute);
    }
    SetCell(cells[console.column - 1], glyph.shown, attribute);
    MarkRow(console.row);
    for (int step = 0; step < glyph.width; step++) {
        AdvanceColumn(attribute);
    }
}

void WriteText(std::string_view text, bool coloured) {
    uint16_t attribute = coloured ? console.attribute : DEFAULT_ATTRIBUTE;
    while (!text.empty()) {
        size_t length = 1;
        switch (text[0]) {
            case '\n':
                if (!coloured) {
                    console.column = 1;
                }
                LineDown(attribute);
                break;
            case '\r':
                console.column = 1;
                break;
            case '\b':
                if (console.column > 1) {
                    console.column--;
                }
                break;
            case '\a':
                console.bells++;
                break;
            default: {
                TextGlyph glyph = NextGlyph(text);
                PutGlyph(glyph, attribute);
                length = glyph.length;
                break;
            }
        }
        text.remove_prefix(length);
    }
}

}  // namespace

void ResetWindow() {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        BlankRow(row, DEFAULT_ATTRIBUTE);
    }
    console.column = 1;
    console.row = 1;
    console.attribute = DEFAULT_ATTRIBUTE;
    console.cursorHidden = false;  // as the terminal shows it until a program hides it
}

void ClearScreen() {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        BlankRow(row, console.attribute);
    }
    console.column = 1;
    console.row = 1;
}

void MoveCursor(int column, int row) {
    if (column < 1 || column > SCREEN_COLUMNS || row < 1 || row > SCREEN_ROWS) {
        return;
    }
    console.column = column;
    console.row = row;
}

void SetForeground(int colour) {
    console.attribute = static_cast<uint16_t>((console.attribute & 0x70) | (colour & 0x8F));
}

void SetBackground(int colour) {
    console.attribute = static_cast<uint16_t>((console.attribute & 0x8F) | ((colour & 7) * 16));
}

void WriteColoured(std::string_view text) {
    WriteText(text, true);
}

void WritePlain(std::string_view text) {
    WriteText(text, false);
}

void ClearToLineEnd() {
    SplitWide(console.column, console.row);
    for (int column = console.column; column <= SCREEN_COLUMNS; column++) {
        SetCell(console.cells[console.row - 1][column - 1], " ", console.attribute);
    }
    MarkRow(console.row);
}

void HideCursor() {
    console.cursorHidden = true;
}

const ScreenCell& CellAt(int column, int row) {
    return console.cells[row - 1][column - 1];
}

int CursorColumn() {
    return console.column;
}

int CursorRow() {
    return console.row;
}
