// The window copy: what the programs draw, kept cell by cell with the cursor and the current
// attribute. Nothing here writes to the terminal: each flush sends the difference (render.cpp).
#include "console/console.h"

#include <cstring>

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

void PutGlyph(std::string_view glyph, uint16_t attribute) {
    SetCell(console.cells[console.row - 1][console.column - 1], glyph, attribute);
    MarkRow(console.row);
    AdvanceColumn(attribute);
}

// Length of the valid UTF-8 sequence at the start of text, or 0.
size_t Utf8Length(std::string_view text) {
    auto byte = [&](size_t i) -> unsigned {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    auto follows = [&](size_t i, unsigned low, unsigned high) {
        return byte(i) >= low && byte(i) <= high;
    };
    unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return follows(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// The glyph for the character at the start of text, and how many bytes it takes. Bytes that
// are not text in the user's encoding are PC characters: 0xB0 is the wall shade, and anything
// else that could move the terminal shows as "?".
std::string_view NextGlyph(std::string_view text, size_t& length) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    length = 1;
    if (c < 0x80) {
        return c >= 0x20 && c != 0x7F ? text.substr(0, 1) : "?";
    }
    if (console.utf8) {
        length = Utf8Length(text);
        if (length > 0) {
            return text.substr(0, length);
        }
        length = 1;
    }
    if (c == 0xB0) {
        return SHADE_UTF8;
    }
    return console.utf8 || c < 0xA0 ? "?" : text.substr(0, 1);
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
            default:
                PutGlyph(NextGlyph(text, length), attribute);
                break;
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
    ForgetScreen();
}

void NoteEchoedLine(std::string_view line) {
    while (!line.empty()) {
        size_t length = 1;
        if (line[0] == '\n') {
            console.column = 1;
            LineDown(DEFAULT_ATTRIBUTE);
        } else if (static_cast<unsigned char>(line[0]) >= 0x20) {
            SetCell(console.cells[console.row - 1][console.column - 1], NextGlyph(line, length),
                    DEFAULT_ATTRIBUTE);
            AdvanceColumn(DEFAULT_ATTRIBUTE);
        }
        line.remove_prefix(length);
    }
    // Keys typed before echo was on were never shown, so what the terminal shows and where its
    // cursor is are not certain: send the next output in full, placed afresh.
    ForgetScreen();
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
    for (int column = console.column; column <= SCREEN_COLUMNS; column++) {
        SetCell(console.cells[console.row - 1][column - 1], " ", console.attribute);
    }
    MarkRow(console.row);
}

void SetCursorShape(int shape) {
    console.cursorHidden = shape == 0;
}

void HideCursor() {
    SetCursorShape(0);
}

void SetScreen80x25() {
    console.attribute = DEFAULT_ATTRIBUTE;
}

std::string FitToWidth(std::string_view text, int width, bool pad) {
    std::string fitted;
    int used = 0;
    while (!text.empty() && used < width) {
        size_t length = 1;
        // A control byte would move the cursor instead of taking its column, so it is shown.
        std::string_view glyph = NextGlyph(text, length);
        fitted.append(glyph == "?" ? glyph : text.substr(0, length));
        text.remove_prefix(length);
        used++;
    }
    if (pad && used < width) {
        fitted.append(static_cast<size_t>(width - used), ' ');
    }
    return fitted;
}

int DisplayWidth(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        size_t length = 1;
        NextGlyph(text, length);
        text.remove_prefix(length);
        width++;
    }
    return width;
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
