// The window copy and the output: what the programs draw, kept cell by cell, and the fewest
// bytes that bring the terminal's screen to show it.
#include "console/console.h"

#include <langinfo.h>
#include <strings.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/internal.h"
#include "console/write_all.h"

Console console;

namespace {

// PC palette order to ANSI colour order: PC 1 is blue (ANSI 4), PC 4 is red (ANSI 1).
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr char SHADE_UTF8[] = "\xE2\x96\x91";
// The DEC special graphics set has no light shade; its checkerboard is the nearest.
constexpr char SHADE_DEC[] = "\x1b(0a\x1b(B";
constexpr char CSI[] = "\x1b[";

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

// Decided once, on first use: names may be shown on standard error before the console opens.
bool Utf8() {
    static const bool utf8 = ChooseEncoding();
    return utf8;
}

void AppendNumber(int number) {
    console.out += std::to_string(number);
}

void ForgetTerminalState() {
    console.termColumn = 0;
    console.termRow = 0;
    console.termAttribute = -1;
}

void SendAttribute(uint16_t attribute) {
    if (console.termAttribute == attribute) {
        return;
    }
    console.termAttribute = attribute;
    if (attribute == DEFAULT_ATTRIBUTE) {
        Append(RESET_ATTRIBUTES);
        return;
    }
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    Append(CSI);
    Append("0;");
    if (attribute & 0x80) {
        Append("5;");
    }
    AppendNumber(foreground < 8 ? 30 + PC_TO_ANSI[foreground] : 90 + PC_TO_ANSI[foreground - 8]);
    Append(";");
    AppendNumber(40 + PC_TO_ANSI[background]);
    Append("m");
}

// Screen coordinates have at most two digits.
int Digits(int number) {
    return number >= 10 ? 2 : 1;
}

// True when the cells of row from first up to before last show one ASCII character each in the
// attribute the terminal now writes in, so sending them again moves the cursor past them.
bool CanResend(int row, int first, int last) {
    for (int column = first; column < last; column++) {
        const ScreenCell& cell = console.cells[row - 1][column - 1];
        unsigned char c = static_cast<unsigned char>(cell.glyph[0]);
        if (cell.attribute != console.termAttribute || c < 0x20 || c >= 0x7F ||
            cell.glyph[1] != '\0') {
            return false;
        }
    }
    return true;
}

// A short step right along the row the terminal's cursor is on, sent as the cells in between or
// as a relative move when either is shorter than an absolute move. False when neither is.
bool StepRight(int column, int row) {
    if (!console.screenKnown || console.termRow != row || console.termColumn < 1 ||
        column <= console.termColumn) {
        return false;
    }
    int gap = column - console.termColumn;
    int absolute =
        3 + (row != 1 || column != 1 ? Digits(row) : 0) + (column != 1 ? 1 + Digits(column) : 0);
    int relative = 3 + (gap > 1 ? Digits(gap) : 0);
    if (gap < relative && gap < absolute && CanResend(row, console.termColumn, column)) {
        for (int at = console.termColumn; at < column; at++) {
            Append(console.cells[row - 1][at - 1].glyph);
        }
    } else if (relative < absolute) {
        Append(CSI);
        if (gap > 1) {
            AppendNumber(gap);
        }
        Append("C");
    } else {
        return false;
    }
    console.termColumn = column;
    return true;
}

void SendCursor(int column, int row) {
    if ((console.termColumn == column && console.termRow == row) || StepRight(column, row)) {
        return;
    }
    Append(CSI);
    if (row != 1 || column != 1) {
        AppendNumber(row);
        if (column != 1) {
            Append(";");
            AppendNumber(column);
        }
    }
    Append("H");
    console.termColumn = column;
    console.termRow = row;
}

// The right half of a wide character: the cell holds nothing of its own.
bool IsRightHalf(const ScreenCell& cell) {
    return cell.glyph[0] == '\0';
}

// The cell's glyph at the terminal's cursor, which then stands after it.
void SendCell(int column, int row) {
    const ScreenCell* cells = console.cells[row - 1];
    const ScreenCell& cell = cells[column - 1];
    SendCursor(column, row);
    SendAttribute(cell.attribute);
    if (!Utf8() && strcmp(cell.glyph, SHADE_UTF8) == 0) {
        Append(SHADE_DEC);
    } else {
        Append(cell.glyph);
    }
    int width = column < SCREEN_COLUMNS && IsRightHalf(cells[column]) ? 2 : 1;
    // At the right edge a terminal either waits to wrap or, when wider, does not wrap at all.
    console.termColumn = column + width <= SCREEN_COLUMNS ? column + width : 0;
}

void SetCell(ScreenCell& cell, std::string_view glyph, uint16_t attribute) {
    size_t length = glyph.size() < sizeof cell.glyph ? glyph.size() : sizeof cell.glyph - 1;
    memcpy(cell.glyph, glyph.data(), length);
    cell.glyph[length] = '\0';
    cell.attribute = attribute;
}

void BlankRow(int row, uint16_t attribute) {
    for (ScreenCell& cell : console.cells[row - 1]) {
        SetCell(cell, " ", attribute);
    }
}

void ScrollWindow(uint16_t blank, bool send) {
    memmove(&console.cells[0], &console.cells[1], sizeof console.cells[0] * (SCREEN_ROWS - 1));
    BlankRow(SCREEN_ROWS, blank);
    if (send) {
        // The scrolling region keeps this to the window's rows on a taller terminal.
        SendCursor(1, SCREEN_ROWS);
        SendAttribute(blank);
        Append(
            "\x1b"
            "D");
    }
}

// One row down; below the bottom row the window scrolls up.
void LineDown(uint16_t blank, bool send) {
    if (console.row < SCREEN_ROWS) {
        console.row++;
    } else {
        ScrollWindow(blank, send);
    }
}

void AdvanceColumn(uint16_t blank, bool send) {
    if (++console.column > SCREEN_COLUMNS) {
        console.column = 1;
        LineDown(blank, send);
    }
}

bool SameCell(const ScreenCell& cell, std::string_view glyph, uint16_t attribute) {
    size_t length = glyph.size() < sizeof cell.glyph ? glyph.size() : sizeof cell.glyph - 1;
    return cell.attribute == attribute && glyph.substr(0, length) == cell.glyph;
}

// Before the cell at (column, row) takes a character of its own: when it is half of a wide
// character, the other half becomes a blank. Terminals differ in what they show of a wide
// character cut in half, so the blank is sent too.
void SplitWide(int column, int row, bool send) {
    ScreenCell* cells = console.cells[row - 1];
    int other = IsRightHalf(cells[column - 1])                          ? column - 1
                : column < SCREEN_COLUMNS && IsRightHalf(cells[column]) ? column + 1
                                                                        : 0;
    if (other == 0) {
        return;
    }
    SetCell(cells[other - 1], " ", cells[other - 1].attribute);
    if (send) {
        SendCell(other, row);
    }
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

// The glyph into the cell at the cursor, which moves on past it; send says whether the terminal
// is yet to show it, rather than showing it already.
void PutGlyph(const Glyph& glyph, uint16_t attribute, bool send) {
    bool wide = glyph.width == 2;
    if (wide && console.column == SCREEN_COLUMNS) {
        // A terminal puts a wide character that does not fit on the next row.
        PutGlyph({" ", 1, 1}, attribute, send);
    }
    ScreenCell* cells = console.cells[console.row - 1];
    ScreenCell& cell = cells[console.column - 1];
    // A cell the terminal already shows so costs nothing, as when a drawing after a clear
    // writes blanks in the colours the clear left.
    if (!send || !console.screenKnown || !SameCell(cell, glyph.shown, attribute)) {
        SplitWide(console.column, console.row, send);
        if (wide) {
            SplitWide(console.column + 1, console.row, send);
            SetCell(cells[console.column], "", attribute);
        }
        SetCell(cell, glyph.shown, attribute);
        if (send) {
            SendCell(console.column, console.row);
        }
    }
    for (int step = 0; step < glyph.width; step++) {
        AdvanceColumn(attribute, send);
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
                LineDown(attribute, true);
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
                Append("\a");
                break;
            default: {
                Glyph glyph = NextGlyph(text);
                PutGlyph(glyph, attribute, true);
                length = glyph.length;
                break;
            }
        }
        text.remove_prefix(length);
    }
}

}  // namespace

void Append(std::string_view bytes) {
    console.out.append(bytes);
}

void ResetWindow() {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        BlankRow(row, DEFAULT_ATTRIBUTE);
    }
    console.column = 1;
    console.row = 1;
    console.attribute = DEFAULT_ATTRIBUTE;
    ForgetScreen();
}

void RepaintAll() {
    Append(RESET_ATTRIBUTES);
    if (console.alternateScreen) {
        Append(ALTERNATE_SCREEN_ON);
    }
    Append(SCROLL_WINDOW_ROWS);
    Append(ERASE_SCREEN);
    SendCursorVisibility();
    ForgetTerminalState();
    console.termAttribute = DEFAULT_ATTRIBUTE;
    console.screenKnown = true;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const ScreenCell& cell = console.cells[row - 1][column - 1];
            // The erase left a blank so; the wide character before a right half fills it.
            if ((cell.attribute == DEFAULT_ATTRIBUTE && strcmp(cell.glyph, " ") == 0) ||
                IsRightHalf(cell)) {
                continue;
            }
            SendCell(column, row);
        }
    }
}

void ForgetScreen() {
    ForgetTerminalState();
    console.screenKnown = false;
}

void SendCursorVisibility() {
    Append(console.cursorHidden ? CURSOR_INVISIBLE : CURSOR_VISIBLE);
}

void WriteOut() {
    if (console.open && console.isTerminal) {
        SendCursor(console.column, console.row);
    }
    WriteAll(console.outputFd, console.out);
    console.out.clear();
}

void NoteEchoedLine(std::string_view line) {
    while (!line.empty()) {
        size_t length = 1;
        if (line[0] == '\n') {
            console.column = 1;
            LineDown(DEFAULT_ATTRIBUTE, false);
        } else if (static_cast<unsigned char>(line[0]) >= 0x20) {
            Glyph glyph = NextGlyph(line);
            PutGlyph(glyph, DEFAULT_ATTRIBUTE, false);
            length = glyph.length;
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
    SendAttribute(console.attribute);
    Append(ERASE_SCREEN);
    console.screenKnown = true;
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
    int current = console.attribute == DEFAULT_ATTRIBUTE ? 0x07 : console.attribute;
    console.attribute = static_cast<uint16_t>((current & 0x70) | (colour & 0x8F));
}

void SetBackground(int colour) {
    int current = console.attribute == DEFAULT_ATTRIBUTE ? 0x07 : console.attribute;
    console.attribute = static_cast<uint16_t>((current & 0x8F) | ((colour & 7) * 16));
}

void WriteColoured(std::string_view text) {
    WriteText(text, true);
}

void WritePlain(std::string_view text) {
    WriteText(text, false);
}

void ClearToLineEnd() {
    SplitWide(console.column, console.row, true);
    for (int column = console.column; column <= SCREEN_COLUMNS; column++) {
        SetCell(console.cells[console.row - 1][column - 1], " ", console.attribute);
    }
    SendCursor(console.column, console.row);
    SendAttribute(console.attribute);
    Append("\x1b[K");
}

void SetCursorShape(int shape) {
    console.cursorHidden = shape == 0;
    SendCursorVisibility();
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
