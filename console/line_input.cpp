// A line typed on one row of the window with the console's own editing, read key by key as the
// key loop reads them, so the terminal's cooked mode never echoes or scrolls anything.
#include <cstddef>
#include <string>
#include <string_view>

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

struct LineField {
    int column;  // where the field begins on the row
    int row;
    int width;  // up to the column before the last: a character there would scroll row 25
    std::string text;
    size_t cursor = 0;  // a byte offset where a character begins
    size_t first = 0;   // the first byte shown, when the text is wider than the field
};

int WidthBetween(const LineField& field, size_t from, size_t to) {
    return DisplayWidth(std::string_view(field.text).substr(from, to - from));
}

// The part of the text around the cursor, with the cursor kept within the field: a text wider
// than the field scrolls sideways.
void Draw(LineField& field) {
    if (field.cursor < field.first) {
        field.first = field.cursor;
    }
    while (WidthBetween(field, field.first, field.cursor) > field.width - 1) {
        field.first = NextCharacter(field.text, field.first);
    }
    MoveCursor(field.column, field.row);
    WritePlain(FitToWidth(std::string_view(field.text).substr(field.first), field.width));
    MoveCursor(field.column + WidthBetween(field, field.first, field.cursor), field.row);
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
    for (bool reading = true; reading;) {
        Draw(field);
        InputEvent event = ReadEvent();
        if (event.kind != InputKind::KEY) {
            reading = event.kind != InputKind::END;
            continue;
        }
        int code = event.code;
        bool empty = field.text.find_first_not_of(BLANKS) == std::string::npos;
        if (code == KEY_EXTENDED) {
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
    }
    console.cursorHidden = wasHidden;
    line = Trimmed(field.text);
    return end;
}
