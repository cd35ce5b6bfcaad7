// The window copy: what the programs draw, kept cell by cell with the cursor and the current
// attribute, and the console's state. Nothing here writes to the terminal: each flush sends the
// difference (render.cpp).
#include "console/console.h"

#include <langinfo.h>
#include <strings.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/internal.h"

Console console;

namespace {

// The codeset part of a locale's name ("UTF-8" of "en_US.UTF-8@euro") says UTF-8.
bool NamesUtf8(std::string_view locale) {
    size_t dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string codeset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

// Whether the user's terminal takes UTF-8, as the locale the environment names says; LC_CTYPE is
// set to it, so that wcwidth knows the characters' widths. A locale named but not installed
// still tells the encoding by its name, read as the C library reads the variables: the first
// of LC_ALL, LC_CTYPE and LANG that is set and not empty.
bool ChooseEncoding() {
    if (setlocale(LC_CTYPE, "")) {
        return strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }
    const char* name = "";
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = getenv(variable);
        if (value && value[0] != '\0') {
            name = value;
            break;
        }
    }
    bool utf8 = NamesUtf8(name);
    if (utf8) {
        setlocale(LC_CTYPE, "C.UTF-8");  // the UTF-8 locale every system has
    }
    return utf8;
}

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

// The character a valid UTF-8 sequence encodes.
wchar_t CodePoint(std::string_view sequence) {
    constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    wchar_t point = static_cast<unsigned char>(sequence[0]) & LEAD_BITS[sequence.size()];
    for (char next : sequence.substr(1)) {
        point = (point << 6) | (static_cast<unsigned char>(next) & 0x3F);
    }
    return point;
}

// A character of text as the console shows it: the bytes it takes, what the terminal is sent
// for it, and the cells it fills.
struct Glyph {
    std::string_view shown;
    size_t length;
    int width;
};

// The character at the start of text. Bytes that are not text in the user's encoding are PC
// characters: 0xB0 is the wall shade, and anything else that could move the terminal shows as
// "?". So does a character that takes no cell of its own (a control character, or one that
// joins the character before it), since the cursor could no longer be followed.
Glyph NextGlyph(std::string_view text) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) {
        return {c >= 0x20 && c != 0x7F ? text.substr(0, 1) : "?", 1, 1};
    }
    if (Utf8()) {
        size_t length = Utf8Length(text);
        if (length > 0) {
            std::string_view sequence = text.substr(0, length);
            int width = wcwidth(CodePoint(sequence));
            return width == 1 || width == 2 ? Glyph{sequence, length, width}
                                            : Glyph{"?", length, 1};
        }
    }
    if (c == 0xB0) {
        return {SHADE_UTF8, 1, 1};
    }
    return {Utf8() || c < 0xA0 ? "?" : text.substr(0, 1), 1, 1};
}

// The glyph into the cell at the cursor, which moves on past it.
void PutGlyph(const Glyph& glyph, uint16_t attribute) {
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
                Glyph glyph = NextGlyph(text);
                PutGlyph(glyph, attribute);
                length = glyph.length;
                break;
            }
        }
        text.remove_prefix(length);
    }
}

}  // namespace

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

// Decided once: the locale does not change while the program runs.
bool Utf8() {
    static const bool utf8 = ChooseEncoding();
    return utf8;
}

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

std::string FitToWidth(std::string_view text, int width, bool pad) {
    std::string fitted;
    int used = 0;
    while (!text.empty()) {
        Glyph glyph = NextGlyph(text);
        // A wide character that would cross the edge is left out; the padding takes its place.
        if (glyph.width > width - used) {
            break;
        }
        // A control byte would move the cursor instead of taking its column, so it is shown.
        fitted.append(glyph.shown == "?" ? glyph.shown : text.substr(0, glyph.length));
        used += glyph.width;
        text.remove_prefix(glyph.length);
    }
    if (pad && used < width) {
        fitted.append(static_cast<size_t>(width - used), ' ');
    }
    return fitted;
}

// The end is taken from where a character begins: in UTF-8, not from a continuation byte.
std::string FitInMiddle(std::string_view text, int width) {
    if (DisplayWidth(text) <= width) {
        return FitToWidth(text, width, false);
    }
    const char* mark = Utf8() ? "\u2026" : "...";
    int room = width - DisplayWidth(mark);
    if (room < 0) {
        return "";
    }
    int tail = room / 2;
    int head = room - tail;
    size_t from = text.size();
    for (size_t at = text.size(); at-- > 0 && DisplayWidth(text.substr(at)) <= tail;) {
        if (!Utf8() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            from = at;
        }
    }
    return FitToWidth(text, head, false) + mark + FitToWidth(text.substr(from), tail, false);
}

int DisplayWidth(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        Glyph glyph = NextGlyph(text);
        width += glyph.width;
        text.remove_prefix(glyph.length);
    }
    return width;
}

std::string Printable(std::string_view text) {
    return FitToWidth(text, INT_MAX, false);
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
