// The window copy and the output: what the programs draw, kept cell by cell, and the fewest
// bytes that bring the terminal's screen to show it.
#include "console/console.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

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

// Whether the user's terminal takes UTF-8, as the locale the environment names says. A locale
// named but not installed still tells the encoding by its name, read as the C library reads the
// variables: the first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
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
    return NamesUtf8(name);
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

void SendGlyph(const ScreenCell& cell) {
    if (!Utf8() && strcmp(cell.glyph, SHADE_UTF8) == 0) {
        Append(SHADE_DEC);
    } else {
        Append(cell.glyph);
    }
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

void PutGlyph(std::string_view glyph, uint16_t attribute) {
    ScreenCell& cell = console.cells[console.row - 1][console.column - 1];
    // A cell the terminal already shows so costs nothing, as when a drawing after a clear
    // writes blanks in the colours the clear left.
    if (!console.screenKnown || !SameCell(cell, glyph, attribute)) {
        SetCell(cell, glyph, attribute);
        SendCursor(console.column, console.row);
        SendAttribute(attribute);
        SendGlyph(cell);
        // At the right edge a terminal either waits to wrap or, when wider, does not wrap at all.
        console.termColumn = console.column < SCREEN_COLUMNS ? console.column + 1 : 0;
    }
    AdvanceColumn(attribute, true);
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
    if (Utf8()) {
        length = Utf8Length(text);
        if (length > 0) {
            return text.substr(0, length);
        }
        length = 1;
    }
    if (c == 0xB0) {
        return SHADE_UTF8;
    }
    return Utf8() || c < 0xA0 ? "?" : text.substr(0, 1);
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
            default:
                PutGlyph(NextGlyph(text, length), attribute);
                break;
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
            if (cell.attribute == DEFAULT_ATTRIBUTE && strcmp(cell.glyph, " ") == 0) {
                continue;  // the erase left it so
            }
            SendCursor(column, row);
            SendAttribute(cell.attribute);
            SendGlyph(cell);
            console.termColumn = column < SCREEN_COLUMNS ? column + 1 : 0;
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
            SetCell(console.cells[console.row - 1][console.column - 1], NextGlyph(line, length),
                    DEFAULT_ATTRIBUTE);
            AdvanceColumn(DEFAULT_ATTRIBUTE, false);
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

const ScreenCell& CellAt(int column, int row) {
    return console.cells[row - 1][column - 1];
}

int CursorColumn() {
    return console.column;
}

int CursorRow() {
    return console.row;
}
