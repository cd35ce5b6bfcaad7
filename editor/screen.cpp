// The editor's screen: title bar, grid cells and the bracket cursor marker.
#include "console/console.h"
#include "editor/editor.h"
#include "maze/map_file.h"

namespace {

constexpr char KEY_HINTS[] = "F2 save F3 save as F4 load F5 solve Esc quit";

// A cell looks as the byte it saves as reads back.
CellLook LookOf(int32_t code) {
    return LookOfKind(KindOfByte(static_cast<unsigned char>(code & 0xFF)));
}

}  // namespace

void DrawCell(const Editor& editor, int column, int row) {
    MoveCursor(ScreenColumn(column), ScreenRow(row));
    WritePlain(CellGlyphs(LookOf(editor.grid[column][row])));
}

void DrawMarker(const Editor& editor) {
    int column = editor.cursorColumn;
    int row = editor.cursorRow;
    const char marker[] = {'[', static_cast<char>(editor.grid[column][row] & 0xFF), ']'};
    MoveCursor(ScreenColumn(column), ScreenRow(row));
    WritePlain(std::string_view(marker, sizeof marker));
}

// The file name after the title, and the main keys at the right end while there is room for
// them beside the name.
std::string TitleText(const Editor& editor) {
    std::string named = std::string(EDITOR_TITLE) + "  " + editor.fileName;
    constexpr int BEFORE_HINTS = SCREEN_COLUMNS - static_cast<int>(sizeof KEY_HINTS - 1);
    constexpr int GAP = 2;
    if (DisplayWidth(named) > BEFORE_HINTS - GAP) {
        return FitToWidth(named, SCREEN_COLUMNS);
    }
    return FitToWidth(named, BEFORE_HINTS) + KEY_HINTS;
}

void RedrawEditor(const Editor& editor) {
    ClearScreen();
    HideCursor();
    MoveCursor(1, 1);
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    WriteColoured(TitleText(editor));
    SetForeground(COLOUR_LIGHT_GREY);
    SetBackground(COLOUR_BLACK);
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            DrawCell(editor, column, row);
        }
    }
}

// At the prompts' column. The last column stays unwritten: a character there would move the
// cursor past the bottom right corner and scroll the screen. FitToWidth also shows control
// characters of a file name as "?" rather than let them move the cursor.
void ShowMessage(Editor& editor, std::string_view text) {
    MoveCursor(PROMPT_COLUMN, SCREEN_ROWS);
    WritePlain(FitToWidth(text, SCREEN_COLUMNS - PROMPT_COLUMN, false));
    editor.messageShown = true;
}

void ClearMessage(Editor& editor) {
    if (!editor.messageShown) {
        return;
    }
    MoveCursor(1, SCREEN_ROWS);
    ClearToLineEnd();
    editor.messageShown = false;
}
