// A line typed on one row of the window with the console's own editing, read key by key as the
// key loop reads them, so the terminal's cooked mode never echoes or scrolls anything.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_names.h"
#include "console/internal.h"
#include "console/keys.h"

namespace {

constexpr char BLANKS[] = " \t";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// A UTF-8 continuation byte is never where a character begins.
bool BeginsCharacter(const std::string& text, size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

size_t NextCharacter(const std::string& text, size_t at) {
    do {
        at++;
    } while (!BeginsCharacter(text, at));
    return at;
}

size_t PreviousCharacter(const std::string& text, size_t at) {
    do {
        at--;
    } while (at > 0 && !BeginsCharacter(text, at));
    return at;
}

// The marks at the edges of a line scrolled sideways, where text is hidden.
constexpr char HIDDEN_BEFORE[] = "<";
constexpr char HIDDEN_AFTER[] = ">";

struct LineField {
    int column;  // where the field begins on the row
    int row;
    int width;  // up to the column before the last: a character there would scroll row 25
    std::string text;
    size_t cursor = 0;  // a byte offset where a character begins
    size_t first = 0;   // the first byte shown, when the text is wider than the field
    // The row a list of names covers, and what it held before; 0 when none is shown.
    int listRow = 0;
    ScreenCell underList[SCREEN_COLUMNS] = {};
};

int WidthBetween(const LineField& field, size_t from, size_t to) {
    return DisplayWidth(std::string_view(field.text).substr(from, to - from));
}

// The text shown from byte first: after a mark when text is hidden before it, and before a
// mark when more follows than the field can show.
struct View {
    bool hiddenBefore;
    bool hiddenAfter;
    int cursorAt;  // the cursor's column within the field, from 0
};

View ViewFrom(const LineField& field, size_t first) {
    View view;
    view.hiddenBefore = first > 0;
    int start = view.hiddenBefore ? 1 : 0;
    view.hiddenAfter = start + WidthBetween(field, first, field.text.size()) > field.width;
    view.cursorAt = start + WidthBetween(field, first, field.cursor);
    return view;
}

// The cursor's character shows whole, before the mark if there is one; at the end of the text
// the cursor takes a column of its own.
bool CursorShows(const LineField& field, size_t first) {
    View view = ViewFrom(field, first);
    int under = field.cursor < field.text.size()
                    ? WidthBetween(field, field.cursor, NextCharacter(field.text, field.cursor))
                    : 1;
    return view.cursorAt + std::max(under, 1) <= field.width - (view.hiddenAfter ? 1 : 0);
}

// The part of the text around the cursor, with the cursor kept within the field: a text wider
// than the field scrolls sideways as far as the cursor needs, and no further back than fills
// the field to the text's end.
void Draw(LineField& field) {
    if (field.cursor < field.first) {
        field.first = field.cursor;
    }
    while (field.first < field.cursor && !CursorShows(field, field.first)) {
        field.first = NextCharacter(field.text, field.first);
    }
    while (field.first > 0) {
        size_t before = PreviousCharacter(field.text, field.first);
        if (ViewFrom(field, before).hiddenAfter || !CursorShows(field, before)) {
            break;
        }
        field.first = before;
    }
    View view = ViewFrom(field, field.first);
    int room = field.width - (view.hiddenBefore ? 1 : 0) - (view.hiddenAfter ? 1 : 0);
    MoveCursor(field.column, field.row);
    WritePlain(view.hiddenBefore ? HIDDEN_BEFORE : "");
    WritePlain(FitToWidth(std::string_view(field.text).substr(field.first), room));
    WritePlain(view.hiddenAfter ? HIDDEN_AFTER : "");
    MoveCursor(field.column + view.cursorAt, field.row);
}

// The names in one row of the width, as many as fit; a "…" at the end tells that more were
// left out.
std::string NameRow(const std::vector<std::string>& names, int width) {
    std::string row;
    for (const std::string& name : names) {
        row += (row.empty() ? "" : "  ") + name;
    }
    if (DisplayWidth(row) <= width) {
        return row;
    }
    const char* more = Utf8() ? "\u2026" : "...";
    return FitToWidth(row, width - DisplayWidth(more), false) + more;
}

// Below the line, or above it on the window's last row, in the line's own colours: there the
// row above it when it stands over row 24 of a terminal one row short. The row is kept as it
// was, to be given back.
void ShowNames(LineField& field, const std::vector<std::string>& names) {
    int above = console.termRows < SCREEN_ROWS ? 2 : 1;
    int row = field.row < SCREEN_ROWS ? field.row + 1 : field.row - above;
    memcpy(field.underList, console.cells[row - 1], sizeof field.underList);
    field.listRow = row;
    // Blanked up to the last column without a write there, which would scroll the bottom row.
    uint16_t attribute = console.attribute;
    console.attribute = DEFAULT_ATTRIBUTE;
    MoveCursor(1, row);
    ClearToLineEnd();
    console.attribute = attribute;
    WritePlain(NameRow(names, SCREEN_COLUMNS - 1));
}

void HideNames(LineField& field) {
    if (field.listRow != 0) {
        memcpy(console.cells[field.listRow - 1], field.underList, sizeof field.underList);
        console.changedRows |= 1u << (field.listRow - 1);
        field.listRow = 0;
    }
}

// Tab: the name before the cursor completed as far as the entries of its directory agree, the
// blanks before it left out as the answer leaves them out. Another Tab right after, with nothing
// more to add, lists the entries that match.
void Complete(LineField& field, bool again, size_t maxLength) {
    size_t from = field.text.find_first_not_of(BLANKS);
    if (from == std::string::npos || from > field.cursor) {
        from = field.cursor;
    }
    Completion completion =
        CompleteName(std::string_view(field.text).substr(from, field.cursor - from));
    if (!completion.added.empty()) {
        if (field.text.size() + completion.added.size() <= maxLength) {
            field.text.insert(field.cursor, completion.added);
            field.cursor += completion.added.size();
        }
    } else if (again && completion.matches.size() > 1) {
        ShowNames(field, completion.matches);
    }
}

void Erase(LineField& field, size_t from, size_t to) {
    field.text.erase(from, to - from);
    field.cursor = from;
}

// Ctrl+W: the blanks before the cursor and the word before them.
void EraseWord(LineField& field) {
    size_t from = field.cursor;
    while (from > 0 && IsBlank(field.text[from - 1])) {
        from--;
    }
    while (from > 0 && !IsBlank(field.text[from - 1])) {
        from--;
    }
    Erase(field, from, field.cursor);
}

void EditExtended(LineField& field, int scan) {
    std::string& text = field.text;
    switch (scan) {
        case SCAN_LEFT:
            if (field.cursor > 0) {
                field.cursor = PreviousCharacter(text, field.cursor);
            }
            break;
        case SCAN_RIGHT:
            if (field.cursor < text.size()) {
                field.cursor = NextCharacter(text, field.cursor);
            }
            break;
        case SCAN_HOME:
            field.cursor = 0;
            break;
        case SCAN_END:
            field.cursor = text.size();
            break;
        case SCAN_DELETE:
            if (field.cursor < text.size()) {
                text.erase(field.cursor, NextCharacter(text, field.cursor) - field.cursor);
            }
            break;
    }
}

// One key's editing: erasing, or a byte typed.
void Edit(LineField& field, int code, size_t maxLength) {
    switch (code) {
        case KEY_BACKSPACE:
        case KEY_DEL:
            if (field.cursor > 0) {
                Erase(field, PreviousCharacter(field.text, field.cursor), field.cursor);
            }
            return;
        case KEY_CTRL_A:
            field.cursor = 0;
            return;
        case KEY_CTRL_E:
            field.cursor = field.text.size();
            return;
        case KEY_CTRL_U:
            Erase(field, 0, field.text.size());
            return;
        case KEY_CTRL_W:
            EraseWord(field);
            return;
    }
    // The bytes of a character beyond ASCII come one by one, each as a key of its own.
    if (code >= ' ' && field.text.size() < maxLength) {
        field.text.insert(field.cursor++, 1, static_cast<char>(code));
    }
}

}  // namespace

LineOutcome ReadLine(std::string& line, size_t maxLength, std::string_view start) {
    LineField field = {console.column, console.row, SCREEN_COLUMNS - console.column,
                       std::string(start.substr(0, maxLength))};
    field.cursor = field.text.size();
    bool wasHidden = console.cursorHidden;
    console.cursorHidden = false;
    LineOutcome end = LineOutcome::INPUT_ENDED;
    bool afterTab = false;
    for (bool reading = true; reading;) {
        Draw(field);
        InputEvent event = ReadEvent();
        if (event.kind != InputKind::KEY) {
            reading = event.kind != InputKind::END;
            continue;
        }
        HideNames(field);
        int code = event.code;
        bool empty = field.text.find_first_not_of(BLANKS) == std::string::npos;
        if (code == KEY_TAB) {
            Complete(field, afterTab, maxLength);
        } else if (code == KEY_EXTENDED) {
            EditExtended(field, event.scan);
        } else if (code == KEY_ENTER || code == KEY_LINE_FEED) {
            // A blank line is no answer yet: the line waits on.
            if (!empty) {
                end = LineOutcome::ACCEPTED;
                reading = false;
            }
        } else if (code == KEY_ESC || code == KEY_CTRL_C ||
                   (code == KEY_CTRL_D && field.text.empty())) {
            end = LineOutcome::CANCELLED;
            reading = false;
        } else {
            Edit(field, code, maxLength);
        }
        afterTab = code == KEY_TAB;
    }
    HideNames(field);
    console.cursorHidden = wasHidden;
    line = ExpandHome(Trimmed(field.text));
    return end;
}
