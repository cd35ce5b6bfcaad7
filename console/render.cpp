// The terminal's side of the console: what the terminal shows (the front buffer, `Shown`) and,
// at each flush, the bytes that bring it to show the back buffer. Only the
// difference goes out, so whatever the programs drew and drew over between two flushes costs
// nothing. Each piece is sent the cheapest way this file knows: cursor moves of every kind or
// the cells in between written again, blank runs erased, colour changes naming only what
// changes, rows that moved up or down moved by deleting and inserting lines, and cells that
// moved along a row by deleting and inserting characters.
#include <algorithm>
#include <cstring>
#include <string>

#include "console/internal.h"

namespace {

constexpr char CSI[] = "\x1b[";
// PC palette order to ANSI colour order: PC 1 is blue (ANSI 4), PC 4 is red (ANSI 1).
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Operating system command 52: the clipboard ("c") set to the base64 text that follows, up to
// the string terminator.
constexpr char CLIPBOARD_REQUEST[] = "\x1b]52;c;";
constexpr char STRING_TERMINATOR[] = "\x1b\\";
// The DEC special graphics set has no light shade; its checkerboard is the nearest.
constexpr char SHADE_DEC[] = "\x1b(0a\x1b(B";

// Renditions: how the terminal draws a cell. With colours it is the PC attribute byte; without
// (NO_COLOR) a light background becomes reverse video (0x70) and everything else the
// terminal's own colours (the default attribute, 0x07), blinking kept.
constexpr int UNKNOWN_RENDITION = -1;
constexpr int TERMINAL_RENDITION = 0x100;  // the terminal's own colours, with colours on
constexpr int BACKGROUND_BITS = 0x70;
constexpr int FOREGROUND_BITS = 0x0F;
constexpr int BLINK_BIT = 0x80;

// A gap longer than this is never cheaper to write again than to step over.
constexpr int LONGEST_REWRITE = 4;
// Below this many changed cells a flush does not try erasing the whole window first.
constexpr int ERASE_FIRST_FROM = SCREEN_COLUMNS;

int Rendition(uint16_t attribute) {
    if (!console.noColour) {
        return attribute;
    }
    return (attribute & BLINK_BIT) |
           ((attribute & BACKGROUND_BITS) != 0 ? BACKGROUND_BITS : DEFAULT_ATTRIBUTE);
}

// After SGR 0: without colours that is the plain rendition itself.
int ResetRendition() {
    return console.noColour ? Rendition(DEFAULT_ATTRIBUTE) : TERMINAL_RENDITION;
}

bool IsBlank(const char* glyph) {
    return glyph[0] == ' ' && glyph[1] == '\0';
}

// The look of a blank drawn in the rendition: its background, or the terminal's own colours.
int BlankLook(int rendition) {
    return rendition == TERMINAL_RENDITION ? rendition : rendition & BACKGROUND_BITS;
}

// The look of the glyph drawn in the rendition.
int GlyphLook(const char* glyph, int rendition) {
    return IsBlank(glyph) ? BlankLook(rendition) : rendition;
}

// The look the back buffer's cell asks for.
int BackLook(const ScreenCell& cell) {
    return GlyphLook(cell.glyph, Rendition(cell.attribute));
}

// What erasing, or characters or a line inserted or deleted, leaves in a cell. A terminal with
// background-colour erase fills it with the background in force; any other with its own colours
// whatever is in force, which with colours on no cell of the window has. Terminals differ on
// whether reverse video is carried over, so without colours the console erases only in the plain
// rendition, which is the terminal's own colours.
int ErasedLook(int rendition) {
    if (console.noColour) {
        return 0;
    }
    return console.backgroundErase ? BlankLook(rendition) : TERMINAL_RENDITION;
}

// The window copy's cell the terminal's cell at (column, row) is to show.
const ScreenCell& Back(int column, int row) {
    if (row == FEWEST_ROWS && console.lastRowOver) {
        row = SCREEN_ROWS;
    }
    return console.cells[row - 1][column - 1];
}

ShownCell& Front(Shown& shown, int column, int row) {
    return shown.cells[row - 1][column - 1];
}

// Whether the terminal's cell shows what the back buffer's cell holds.
bool Matches(const ShownCell& front, const ScreenCell& back) {
    return front.look == BackLook(back) && strcmp(front.glyph, back.glyph) == 0;
}

bool Same(const Shown& shown, int column, int row) {
    return Matches(shown.cells[row - 1][column - 1], Back(column, row));
}

bool WindowFillsWidth() {
    return console.termColumns == SCREEN_COLUMNS;
}

bool WindowFillsScreen() {
    return WindowFillsWidth() && console.termRows == ShownRows();
}

uint32_t AllShownRows() {
    return (1u << ShownRows()) - 1;
}

std::string_view GlyphBytes(const char* glyph) {
    if (!console.utf8 && strcmp(glyph, SHADE_UTF8) == 0) {
        return SHADE_DEC;
    }
    return glyph;
}

// A control sequence with one number, left out where it is the default.
std::string Sequence(int number, char final, int byDefault = 1) {
    std::string bytes = CSI;
    if (number != byDefault) {
        bytes += std::to_string(number);
    }
    bytes += final;
    return bytes;
}

std::string Position(int column, int row) {
    if (column == 1) {
        return Sequence(row, 'H');
    }
    return CSI + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Bytes as the terminal receives them: with the terminal's newline mapping each line feed
// arrives as a carriage return and a line feed.
size_t Cost(const std::string& bytes) {
    if (!console.newlineReturns) {
        return bytes.size();
    }
    size_t feeds = 0;
    for (char c : bytes) {
        feeds += c == '\n';
    }
    return bytes.size() + feeds;
}

void KeepShorter(std::string& best, std::string candidate) {
    if (Cost(candidate) < Cost(best)) {
        best = std::move(candidate);
    }
}

// The cells from column first up to before last of the row sent again as the terminal shows
// them, which moves its cursor past them; empty when one of them would need another rendition.
std::string Rewrite(const Shown& shown, int row, int first, int last) {
    std::string bytes;
    if (last - first > LONGEST_REWRITE || shown.rendition == UNKNOWN_RENDITION ||
        shown.rendition == TERMINAL_RENDITION) {
        return bytes;
    }
    for (int column = first; column < last; column++) {
        const ShownCell& cell = shown.cells[row - 1][column - 1];
        if (cell.look != GlyphLook(cell.glyph, shown.rendition) || IsRightHalf(cell.glyph)) {
            return "";
        }
        bytes += GlyphBytes(cell.glyph);
    }
    // A wide character would step past the column to stop at.
    return last <= SCREEN_COLUMNS && IsRightHalf(shown.cells[row - 1][last - 1].glyph) ? "" : bytes;
}

// From column from to column to on the row the cursor is on.
std::string Across(const Shown& shown, int row, int from, int to) {
    if (from == to) {
        return "";
    }
    std::string best = Sequence(to, 'G');
    if (to > from) {
        KeepShorter(best, Sequence(to - from, 'C'));
        std::string rewrite = Rewrite(shown, row, from, to);
        if (!rewrite.empty()) {
            KeepShorter(best, rewrite);
        }
    } else {
        KeepShorter(best, Sequence(from - to, 'D'));
        KeepShorter(best, std::string(static_cast<size_t>(from - to), '\b'));
    }
    if (from != 1) {
        KeepShorter(best, "\r" + Across(shown, row, 1, to));
    }
    return best;
}

// The cheapest way the terminal's cursor gets to (column, row). Line feeds go down to column 1:
// after a carriage return, or alone where the terminal's newline mapping adds the return.
std::string Move(const Shown& shown, int column, int row) {
    if (shown.row == row && shown.column == column) {
        return "";
    }
    std::string best = Position(column, row);
    if (shown.row == row) {
        KeepShorter(best, shown.column > 0 ? Across(shown, row, shown.column, column)
                                           : "\r" + Across(shown, row, 1, column));
    } else if (shown.row > 0) {
        std::string vertical[] = {
            row > shown.row ? Sequence(row - shown.row, 'B') : Sequence(shown.row - row, 'A'),
            Sequence(row, 'd')};
        for (const std::string& down : vertical) {
            KeepShorter(best, down + (shown.column > 0 ? Across(shown, row, shown.column, column)
                                                       : Sequence(column, 'G')));
        }
        if (row > shown.row) {
            std::string feeds(static_cast<size_t>(row - shown.row), '\n');
            KeepShorter(
                best, (console.newlineReturns ? "" : "\r") + feeds + Across(shown, row, 1, column));
        }
    }
    return best;
}

void MoveTo(Shown& shown, std::string& out, int column, int row) {
    out += Move(shown, column, row);
    shown.column = column;
    shown.row = row;
}

// The SGR parameters that change the rendition from to the rendition to.
std::string Changes(int from, int to) {
    std::string parameters;
    auto add = [&parameters](int parameter) {
        parameters += (parameters.empty() ? "" : ";") + std::to_string(parameter);
    };
    if (to == TERMINAL_RENDITION) {
        return "0";
    }
    bool known = from != UNKNOWN_RENDITION && from != TERMINAL_RENDITION;
    if (from == UNKNOWN_RENDITION) {
        add(0);
        from = ResetRendition();
    }
    if (console.noColour) {
        if ((from & BACKGROUND_BITS) != (to & BACKGROUND_BITS)) {
            add(to & BACKGROUND_BITS ? 7 : 27);
        }
    } else {
        int foreground = to & FOREGROUND_BITS;
        if (!known || (from & FOREGROUND_BITS) != foreground) {
            add(foreground < 8 ? 30 + PC_TO_ANSI[foreground] : 90 + PC_TO_ANSI[foreground - 8]);
        }
        if (!known || (from & BACKGROUND_BITS) != (to & BACKGROUND_BITS)) {
            add(40 + PC_TO_ANSI[(to & BACKGROUND_BITS) >> 4]);
        }
    }
    if ((from == TERMINAL_RENDITION ? 0 : from & BLINK_BIT) != (to & BLINK_BIT)) {
        add(to & BLINK_BIT ? 5 : 25);
    }
    return parameters;
}

void SetRendition(Shown& shown, std::string& out, int rendition) {
    if (shown.rendition == rendition) {
        return;
    }
    std::string parameters = Changes(shown.rendition, rendition);
    if (!parameters.empty()) {
        out += CSI + parameters + "m";
    }
    shown.rendition = rendition;
}

// The rendition with its background made the look's.
int WithBackground(int rendition, int look) {
    if (rendition == UNKNOWN_RENDITION || rendition == TERMINAL_RENDITION) {
        rendition = Rendition(DEFAULT_ATTRIBUTE);
    }
    if (console.noColour) {
        return (rendition & BLINK_BIT) | (look != 0 ? BACKGROUND_BITS : DEFAULT_ATTRIBUTE);
    }
    return (rendition & ~BACKGROUND_BITS) | look;
}

// Sets a rendition in which blanks have the look. Only the background counts, so the foreground
// is left as it is, or made the one the next letter needs when that has the same background.
void SetBlankLook(Shown& shown, std::string& out, int look, int next = UNKNOWN_RENDITION) {
    if (shown.rendition != UNKNOWN_RENDITION && shown.rendition != TERMINAL_RENDITION &&
        BlankLook(shown.rendition) == look) {
        return;
    }
    bool nextFits = next != UNKNOWN_RENDITION && BlankLook(next) == look;
    SetRendition(shown, out, nextFits ? next : WithBackground(shown.rendition, look));
}

// Before the terminal's cells first to last are written over: what a terminal shows of a wide
// character cut in half differs from one terminal to another, so its other half is no longer
// known and is sent again.
void CutWide(Shown& shown, int row, int first, int last) {
    if (first > 1 && IsRightHalf(Front(shown, first, row).glyph)) {
        Front(shown, first - 1, row).look = UNKNOWN_RENDITION;
    }
    if (last < SCREEN_COLUMNS && IsRightHalf(Front(shown, last + 1, row).glyph)) {
        Front(shown, last + 1, row).look = UNKNOWN_RENDITION;
    }
}

void NoteBlank(Shown& shown, int row, int first, int last, int look) {
    CutWide(shown, row, first, last);
    for (int column = first; column <= last; column++) {
        ShownCell& cell = Front(shown, column, row);
        strcpy(cell.glyph, " ");
        cell.look = look;
    }
}

// After the whole screen is erased in the rendition in force.
void NoteWindowBlank(Shown& shown) {
    for (int row = 1; row <= ShownRows(); row++) {
        NoteBlank(shown, row, 1, SCREEN_COLUMNS, ErasedLook(shown.rendition));
    }
}

// Blanks the cells of the row from the cursor to the window's right edge in the rendition in
// force; the cursor stays. A wider terminal's cells right of the window are left as they are.
void EraseToWindowEdge(Shown& shown, std::string& out) {
    int first = shown.column;
    out += WindowFillsWidth() ? Sequence(0, 'K', 0) : Sequence(SCREEN_COLUMNS + 1 - first, 'X');
    NoteBlank(shown, shown.row, first, SCREEN_COLUMNS, ErasedLook(shown.rendition));
}

// Whether erasing can leave cells as the window has them: on a terminal that erases in the
// background in force, or without colours, where the window's blanks are the terminal's own.
bool ErasingFits() {
    return console.backgroundErase || console.noColour;
}

// Every cell of the window blank in the look; on a larger terminal, the rest of the screen blank
// in its own colours. Where erasing does not fit, the screen is erased in the terminal's own
// colours only, and every cell is sent afterwards.
void EraseWindow(Shown& shown, std::string& out, int look) {
    if (!WindowFillsScreen() || !ErasingFits()) {
        SetRendition(shown, out, ResetRendition());
        out += ERASE_SCREEN;
        if (!ErasingFits()) {
            NoteWindowBlank(shown);
            return;
        }
    }
    SetBlankLook(shown, out, ErasedLook(WithBackground(UNKNOWN_RENDITION, look)));
    if (WindowFillsScreen()) {
        out += ERASE_SCREEN;
        NoteWindowBlank(shown);
        return;
    }
    for (int row = 1; row <= ShownRows(); row++) {
        MoveTo(shown, out, 1, row);
        EraseToWindowEdge(shown, out);
    }
}

int NextChanged(const Shown& shown, int row, int from) {
    for (int column = from; column <= SCREEN_COLUMNS; column++) {
        if (!Same(shown, column, row)) {
            return column;
        }
    }
    return 0;
}

// A guess at the cost of stepping along a row, for choosing how to send a blank run.
int StepCost(const Shown& shown, int row, int from, int to) {
    return to == 0 ? 0 : static_cast<int>(Cost(Across(shown, row, from, to)));
}

// The changed blanks from column first on, and the blanks of the same look after them: spaces,
// erase-character or erase-to-end-of-line, whichever costs least with the step to the next
// change. Returns the next changed column, or 0.
int SendBlankRun(Shown& shown, std::string& out, int first, int row) {
    int look = BackLook(Back(first, row));
    int end = first;
    while (end < SCREEN_COLUMNS && BackLook(Back(end + 1, row)) == look &&
           IsBlank(Back(end + 1, row).glyph)) {
        end++;
    }
    int last = first;
    for (int column = first; column <= end; column++) {
        if (!Same(shown, column, row)) {
            last = column;
        }
    }
    int next = end < SCREEN_COLUMNS ? NextChanged(shown, row, end + 1) : 0;
    MoveTo(shown, out, first, row);
    bool letterNext = next != 0 && !IsBlank(Back(next, row).glyph);
    SetBlankLook(shown, out, look,
                 letterNext ? Rendition(Back(next, row).attribute) : UNKNOWN_RENDITION);
    int count = last - first + 1;
    int spaces = count + StepCost(shown, row, last + 1, next);
    int erase = static_cast<int>(Sequence(count, 'X').size()) + StepCost(shown, row, first, next);
    bool erasable = ErasedLook(shown.rendition) == look;
    if (erasable && end == SCREEN_COLUMNS && WindowFillsWidth() && count > 3) {
        EraseToWindowEdge(shown, out);
    } else if (erasable && erase < spaces) {
        out += Sequence(count, 'X');
        NoteBlank(shown, row, first, last, look);
    } else {
        out.append(static_cast<size_t>(count), ' ');
        NoteBlank(shown, row, first, last, look);
        shown.column = last < SCREEN_COLUMNS ? last + 1 : 0;
    }
    return next;
}

// The cursor to (column, row) and the rendition set, in the cheaper order: set first, the
// cells on the way may be written again in it.
void MoveAndSet(Shown& shown, std::string& out, int column, int row, int rendition) {
    if (shown.rendition == rendition) {
        MoveTo(shown, out, column, row);
        return;
    }
    std::string moveFirst = Move(shown, column, row);
    int before = shown.rendition;
    shown.rendition = rendition;
    std::string setFirst = Move(shown, column, row);
    shown.rendition = before;
    if (Cost(setFirst) < Cost(moveFirst)) {
        SetRendition(shown, out, rendition);
        MoveTo(shown, out, column, row);
    } else {
        MoveTo(shown, out, column, row);
        SetRendition(shown, out, rendition);
    }
}

// How many cells after column the row's glyph at column fills again in its rendition, where the
// terminal may be asked to repeat it: a glyph of one column sent as itself.
int RepeatsAfter(int row, int column) {
    const ScreenCell& cell = Back(column, row);
    if (IsBlank(cell.glyph) || GlyphBytes(cell.glyph) != cell.glyph) {
        return 0;
    }
    int end = column;
    while (end < SCREEN_COLUMNS && strcmp(Back(end + 1, row).glyph, cell.glyph) == 0 &&
           Rendition(Back(end + 1, row).attribute) == Rendition(cell.attribute)) {
        end++;
    }
    // A wide character begins its own run.
    return end < SCREEN_COLUMNS && IsRightHalf(Back(end + 1, row).glyph) ? 0 : end - column;
}

// Whether asking the terminal to repeat the glyph at column count times costs less than sending
// it again count times.
bool RepeatPays(int row, int column, int count) {
    return count > 0 && Sequence(count, 'b').size() < count * strlen(Back(column, row).glyph);
}

// The row's changed cells sent, each run of a glyph written once and then repeated where the
// terminal does that and it costs less (with repeats), or every glyph written out.
void SendCells(Shown& shown, std::string& out, int row, bool repeats = false) {
    for (int column = NextChanged(shown, row, 1); column != 0;) {
        // A right half is sent with the wide character it belongs to.
        if (IsRightHalf(Back(column, row).glyph)) {
            column--;
        }
        const ScreenCell& cell = Back(column, row);
        if (IsBlank(cell.glyph)) {
            column = SendBlankRun(shown, out, column, row);
            continue;
        }
        int width = column < SCREEN_COLUMNS && IsRightHalf(Back(column + 1, row).glyph) ? 2 : 1;
        MoveAndSet(shown, out, column, row, Rendition(cell.attribute));
        out += GlyphBytes(cell.glyph);
        int again = repeats ? RepeatsAfter(row, column) : 0;
        // Some terminals (libvterm 0.1 among them) take a repeat that leaves the cursor on the
        // last column as one that went past it, and wrap the next character: such a run stops
        // a column sooner.
        if (column + again == console.termColumns - 1) {
            again--;
        }
        if (RepeatPays(row, column, again)) {
            out += Sequence(again, 'b');
            width += again;
        }
        CutWide(shown, row, column, column + width - 1);
        for (int at = column; at < column + width; at++) {
            ShownCell& front = Front(shown, at, row);
            strcpy(front.glyph, Back(at, row).glyph);
            front.look = BackLook(Back(at, row));
        }
        // At the right edge a terminal either waits to wrap or, when wider, does not wrap at all.
        shown.column = column + width <= SCREEN_COLUMNS ? column + width : 0;
        column = NextChanged(shown, row, column + width);
    }
}

bool SameShifted(const Shown& shown, int row, int column, int by) {
    int from = column - by;
    if (from < 1 || from > SCREEN_COLUMNS) {
        return false;
    }
    return Matches(shown.cells[row - 1][from - 1], Back(column, row));
}

// The row's cells from column at on moved by columns right (inserting blanks) or left
// (deleting), as the terminal moves them: what passes the right edge is lost, and the blanks
// take the background in force.
void ShiftCells(Shown& shown, std::string& out, int row, int at, int by) {
    if (console.noColour || shown.rendition == UNKNOWN_RENDITION) {
        SetBlankLook(shown, out, 0);
    }
    MoveTo(shown, out, at, row);
    out += by > 0 ? Sequence(by, '@') : Sequence(-by, 'P');
    ShownCell* cells = shown.cells[row - 1];
    size_t kept = static_cast<size_t>(SCREEN_COLUMNS + 1 - at - (by > 0 ? by : -by));
    if (by > 0) {
        memmove(&cells[at - 1 + by], &cells[at - 1], kept * sizeof cells[0]);
        NoteBlank(shown, row, at, at + by - 1, ErasedLook(shown.rendition));
    } else {
        memmove(&cells[at - 1], &cells[at - 1 - by], kept * sizeof cells[0]);
        NoteBlank(shown, row, SCREEN_COLUMNS + 1 + by, SCREEN_COLUMNS, ErasedLook(shown.rendition));
    }
}

bool InRows(uint32_t rows, int row) {
    return (rows >> (row - 1) & 1) != 0;
}

// From first to last, inclusive.
uint32_t RowRange(int first, int last) {
    return ((1u << last) - 1) & ~((1u << (first - 1)) - 1);
}

// The rows of the terminal's record that a way of sending may change, with its cursor and
// rendition. A way is tried on the record itself and then put back, so that a trial copies only
// the rows it concerns.
struct KeptRows {
    uint32_t rows = 0;
    ShownCell cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int column = 0;
    int row = 0;
    int rendition = UNKNOWN_RENDITION;
};

void Keep(const Shown& shown, uint32_t rows, KeptRows& kept) {
    kept.rows = rows;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        if (InRows(rows, row)) {
            memcpy(kept.cells[row - 1], shown.cells[row - 1], sizeof kept.cells[0]);
        }
    }
    kept.column = shown.column;
    kept.row = shown.row;
    kept.rendition = shown.rendition;
}

void PutBack(Shown& shown, const KeptRows& kept) {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        if (InRows(kept.rows, row)) {
            memcpy(shown.cells[row - 1], kept.cells[row - 1], sizeof kept.cells[0]);
        }
    }
    shown.column = kept.column;
    shown.row = kept.row;
    shown.rendition = kept.rendition;
}

// The cheapest of the ways tried so far: its bytes, and the rows it leaves.
struct Cheapest {
    bool found = false;
    std::string bytes;
    KeptRows before;  // the record as the way being tried found it
    KeptRows after;   // the record as the cheapest way leaves it
};

// Tries a way of sending that changes the record in the rows given only: it becomes the
// cheapest when it costs less than the cheapest so far (the first tried wins a tie). The record
// is left as it was.
template <typename Way>
void Try(Shown& shown, Cheapest& cheapest, uint32_t rows, Way send) {
    Keep(shown, rows, cheapest.before);
    std::string bytes;
    send(bytes);
    if (!cheapest.found || Cost(bytes) < Cost(cheapest.bytes)) {
        cheapest.found = true;
        cheapest.bytes = std::move(bytes);
        Keep(shown, rows, cheapest.after);
    }
    PutBack(shown, cheapest.before);
}

// Sends the cheapest way tried, and the record takes what it leaves.
void Take(Shown& shown, const Cheapest& cheapest, std::string& out) {
    PutBack(shown, cheapest.after);
    out += cheapest.bytes;
}

// Cells inserted or deleted in a row move the rest of it along for a few bytes, where the
// terminal's row ends with the window's.
constexpr int LONGEST_CELL_SHIFT = 3;
constexpr int SHIFT_WORTH_FROM = 4;  // changed cells a shift must put right

// The shift of the row's cells from its first change on that puts most changed cells right.
int BestCellShift(const Shown& shown, int row, int first) {
    int best = 0;
    int bestRighted = SHIFT_WORTH_FROM - 1;
    for (int by = -LONGEST_CELL_SHIFT; by <= LONGEST_CELL_SHIFT; by++) {
        int righted = 0;
        for (int column = first; by != 0 && column <= SCREEN_COLUMNS; column++) {
            righted += !Same(shown, column, row) && SameShifted(shown, row, column, by);
        }
        if (righted > bestRighted) {
            best = by;
            bestRighted = righted;
        }
    }
    return best;
}

// Whether the row holds a wide character, on the terminal or in the back buffer: moving cells
// along the row could cut one in half.
bool HoldsWide(const Shown& shown, int row) {
    for (int column = 2; column <= SCREEN_COLUMNS; column++) {
        if (IsRightHalf(Back(column, row).glyph) ||
            IsRightHalf(shown.cells[row - 1][column - 1].glyph)) {
            return true;
        }
    }
    return false;
}

// Whether a changed cell of the row begins a run of its glyph that the terminal could repeat
// for less.
bool Repeatable(const Shown& shown, int row) {
    if (!console.repeats) {
        return false;
    }
    for (int column = NextChanged(shown, row, 1); column != 0;
         column = NextChanged(shown, row, column + 1)) {
        if (RepeatPays(row, column, RepeatsAfter(row, column))) {
            return true;
        }
    }
    return false;
}

void SendRow(Shown& shown, std::string& out, int row) {
    int first = NextChanged(shown, row, 1);
    int by = first != 0 && WindowFillsWidth() && !HoldsWide(shown, row)
                 ? BestCellShift(shown, row, first)
                 : 0;
    bool repeatable = first != 0 && Repeatable(shown, row);
    if (by == 0 && !repeatable) {
        SendCells(shown, out, row);
        return;
    }
    Cheapest cheapest;
    for (bool repeats : {false, true}) {
        if (repeats && !repeatable) {
            continue;
        }
        Try(shown, cheapest, RowRange(row, row),
            [&](std::string& bytes) { SendCells(shown, bytes, row, repeats); });
        if (by != 0) {
            Try(shown, cheapest, RowRange(row, row), [&](std::string& bytes) {
                ShiftCells(shown, bytes, row, first, by);
                SendCells(shown, bytes, row, repeats);
            });
        }
    }
    Take(shown, cheapest, out);
}

void SendRows(Shown& shown, std::string& out, uint32_t rows) {
    for (int row = 1; row <= ShownRows(); row++) {
        if (InRows(rows, row)) {
            SendRow(shown, out, row);
        }
    }
}

bool RowMatches(const Shown& shown, int backRow, int frontRow) {
    for (int column = 1; column <= SCREEN_COLUMNS; column++) {
        if (!Matches(shown.cells[frontRow - 1][column - 1], Back(column, backRow))) {
            return false;
        }
    }
    return true;
}

bool RowSame(const Shown& shown, int row) {
    return RowMatches(shown, row, row);
}

// Rows first to last (inclusive) take what the terminal shows one row above them (by +1) or
// below them (by -1), by deleting a line and inserting one within the window's scrolling
// region, so every other row stays where it is. The row they leave is blank in the background
// in force.
void ShiftRows(Shown& shown, std::string& out, int first, int last, int by) {
    // A wider terminal would give the new row's cells right of the window the window's colours.
    if (!WindowFillsWidth()) {
        SetRendition(shown, out, ResetRendition());
    } else if (console.noColour || shown.rendition == UNKNOWN_RENDITION) {
        SetBlankLook(shown, out, 0);
    }
    // Deleting pulls the rows below up and leaves the bottom row blank; inserting pushes them
    // back down and drops that blank row again.
    int deleteAt = by > 0 ? last : first;
    int insertAt = by > 0 ? first - 1 : last + 1;
    if (by < 0 || last < ShownRows()) {
        MoveTo(shown, out, 1, deleteAt);
        out += Sequence(1, 'M');
        shown.column = 0;
    }
    if (by > 0 || insertAt < ShownRows()) {
        MoveTo(shown, out, 1, insertAt);
        out += Sequence(1, 'L');
        shown.column = 0;
    }
    size_t rows = sizeof shown.cells[0] * static_cast<size_t>(last - first + 1);
    memmove(&shown.cells[first - 1], &shown.cells[first - 1 - by], rows);
    NoteBlank(shown, insertAt, 1, SCREEN_COLUMNS, ErasedLook(shown.rendition));
}

// The longest run of rows that the terminal shows one row away (by +1: the row above shows it)
// and of which at least one has changed; false when there is none.
bool FindShift(const Shown& shown, int by, int& first, int& last) {
    int best = 0;
    int bottom = ShownRows();
    for (int row = by > 0 ? 2 : 1; row <= (by > 0 ? bottom : bottom - 1);) {
        if (!RowMatches(shown, row, row - by)) {
            row++;
            continue;
        }
        int end = row;
        bool changed = !RowSame(shown, row);
        int limit = by > 0 ? bottom : bottom - 1;
        while (end < limit && RowMatches(shown, end + 1, end + 1 - by)) {
            end++;
            changed = changed || !RowSame(shown, end);
        }
        if (changed && end - row + 1 > best) {
            best = end - row + 1;
            first = row;
            last = end;
        }
        row = end + 1;
    }
    return best > 0;
}

int ChangedCells(const Shown& shown, uint32_t rows) {
    int changed = 0;
    for (int row = 1; row <= ShownRows(); row++) {
        if (!InRows(rows, row)) {
            continue;
        }
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            changed += !Same(shown, column, row);
        }
    }
    return changed;
}

// The background most blanks of the back buffer have, to erase the window in.
int CommonBlankLook() {
    int counts[8] = {};
    for (int row = 1; row <= ShownRows(); row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const ScreenCell& cell = Back(column, row);
            if (IsBlank(cell.glyph)) {
                counts[(BackLook(cell) & BACKGROUND_BITS) >> 4]++;
            }
        }
    }
    int best = 0;
    for (int index = 1; index < 8; index++) {
        if (counts[index] > counts[best]) {
            best = index;
        }
    }
    return best << 4;
}

// Of the ways to bring the terminal to the back buffer, the one with the fewest bytes: the rows
// as they are, or first a run of rows moved up or down, or first the whole window erased. Only
// the rows drawn in since the last flush can differ.
void SendDifference(std::string& out, uint32_t rows) {
    Shown& shown = console.shown;
    int changed = ChangedCells(shown, rows);
    // Too few changes for another way to pay: no trial.
    if (changed < SCREEN_COLUMNS && changed < ERASE_FIRST_FROM) {
        SendRows(shown, out, rows);
        return;
    }
    Cheapest cheapest;
    Try(shown, cheapest, rows, [&](std::string& bytes) { SendRows(shown, bytes, rows); });
    for (int by : {1, -1}) {
        int first = 0;
        int last = 0;
        if (changed >= SCREEN_COLUMNS && FindShift(shown, by, first, last)) {
            uint32_t shifted =
                rows | RowRange(by > 0 ? first - 1 : first, by > 0 ? last : last + 1);
            Try(shown, cheapest, shifted, [&](std::string& bytes) {
                ShiftRows(shown, bytes, first, last, by);
                SendRows(shown, bytes, shifted);
            });
        }
    }
    if (changed >= ERASE_FIRST_FROM) {
        Try(shown, cheapest, AllShownRows(), [&](std::string& bytes) {
            EraseWindow(shown, bytes, CommonBlankLook());
            SendRows(shown, bytes, AllShownRows());
        });
    }
    Take(shown, cheapest, out);
}

// The text in base64, as OSC 52 carries it: each three bytes as four characters of the
// alphabet, the last group padded with "=".
std::string Base64(std::string_view text) {
    static constexpr char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (size_t at = 0; at < text.size(); at += 3) {
        size_t length = std::min<size_t>(3, text.size() - at);
        uint32_t group = 0;
        for (size_t i = 0; i < 3; i++) {
            uint8_t byte = i < length ? static_cast<uint8_t>(text[at + i]) : 0;
            group = group << 8 | byte;
        }
        for (size_t i = 0; i < 4; i++) {
            encoded += i <= length ? ALPHABET[group >> (18 - 6 * i) & 0x3F] : '=';
        }
    }
    return encoded;
}

// The modes the console draws in, sent when it takes the terminal and after it was away.
void SendModes(std::string& out) {
    // The alternate screen is entered in the terminal's own colours, which leaving it restores.
    out += RESET_ATTRIBUTES;
    if (console.alternateScreen) {
        out += ALTERNATE_SCREEN_ON;
    }
    // Setting the scrolling region also homes the cursor.
    out += ShownRows() < SCREEN_ROWS ? SCROLL_SHORT_WINDOW_ROWS : SCROLL_WINDOW_ROWS;
    // The terminal was handed back while the program was stopped, or while the window was too
    // small, and reports no more.
    if (console.mouseReporting) {
        out += MOUSE_REPORTS_ON;
        console.mouseRequestDue = false;
    }
    console.shown.rendition = ResetRendition();
    console.shown.column = 1;
    console.shown.row = 1;
    console.shownCursor = -1;
    console.modesNeeded = false;
}

// Whether row 25 has something to say: the cursor shown in it, or, unless the program keeps it
// spare, a character or a background other than black.
bool LastRowSays() {
    if (console.row == SCREEN_ROWS && !console.cursorHidden) {
        return true;
    }
    if (console.lastRowSpare) {
        return false;
    }
    for (const ScreenCell& cell : console.cells[SCREEN_ROWS - 1]) {
        if (!IsBlank(cell.glyph) || (cell.attribute & BACKGROUND_BITS) != 0) {
            return true;
        }
    }
    return false;
}

// On a terminal one row short, puts row 25 over row 24 or takes it away, as it has something to
// say or not. Returns row 24 as a row to send when what it shows may have changed.
uint32_t PlaceLastRow() {
    bool over = ShownRows() < SCREEN_ROWS && LastRowSays();
    bool changed = over != console.lastRowOver || (over && (console.changedRows >> FEWEST_ROWS));
    console.lastRowOver = over;
    return changed ? 1u << (FEWEST_ROWS - 1) : 0;
}

void SendCursorVisibility(std::string& out, bool hidden) {
    if (console.shownCursor != (hidden ? 0 : 1)) {
        out += hidden ? CURSOR_INVISIBLE : CURSOR_VISIBLE;
        console.shownCursor = hidden ? 0 : 1;
    }
}

// Sends what makes the terminal show the back buffer, its cursor where the programs' cursor is,
// and writes the output buffer out.
void WriteOut() {
    std::string& out = console.out;
    if (console.modesNeeded) {
        SendModes(out);
    }
    if (console.mouseRequestDue) {
        out += console.mouseReporting ? MOUSE_REPORTS_ON : MOUSE_REPORTS_OFF;
        console.mouseRequestDue = false;
    }
    // A cursor about to be hidden goes before the drawing, one about to show after it.
    if (console.cursorHidden) {
        SendCursorVisibility(out, true);
    }
    uint32_t rows = console.changedRows | PlaceLastRow();
    if (!console.shownKnown) {
        EraseWindow(console.shown, out, CommonBlankLook());
        console.shownKnown = true;
        rows = ALL_ROWS;
    }
    SendDifference(out, rows & AllShownRows());
    console.changedRows = 0;
    MoveTo(console.shown, out, console.column, std::min(console.row, ShownRows()));
    if (!console.cursorHidden) {
        SendCursorVisibility(out, false);
    }
    out.append(static_cast<size_t>(console.bells), '\a');
    console.bells = 0;
    if (!out.empty()) {
        NoteInputAhead();
    }
    SendTerminal(out);
    out.clear();
}

}  // namespace

int ShownRows() {
    return console.termRows < SCREEN_ROWS ? FEWEST_ROWS : SCREEN_ROWS;
}

void CopyToClipboard(std::string_view text) {
    console.out += CLIPBOARD_REQUEST;
    console.out += Base64(text);
    console.out += STRING_TERMINATOR;
}

void RepaintAll() {
    console.modesNeeded = true;
    ForgetScreen();
}

void ForgetScreen() {
    console.shownKnown = false;
    console.shown.column = 0;
    console.shown.row = 0;
    console.shown.rendition = UNKNOWN_RENDITION;
    console.shownCursor = -1;
}

void FlushConsole() {
    if (HandleScreenEvents()) {
        RepaintAll();
    }
    WriteOut();
}
