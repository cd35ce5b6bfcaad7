// The editor's screen, drawn whole from its state before each key is read: title bar, grid
// cells, the bracket cursor marker and row 25, or the help over them.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "console/console.h"
#include "editor/editor.h"
#include "maze/map_file.h"

namespace {

constexpr char GAP[] = "  ";
// At the right end of the title, the last column left blank as the first is.
constexpr char HELP_HINT[] = "F1 help ";

// The light grey on black it ends with stays in force for all that is drawn after it, the
// clearing of row 25 by a prompt included.
void DrawTitle(Editor& editor) {
    MoveCursor(1, 1);
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    WriteColoured(TitleText(editor));
    SetForeground(COLOUR_LIGHT_GREY);
    SetBackground(COLOUR_BLACK);
}

// The cells of the view, each where the window shows it; a maze smaller than the window leaves
// the rest blank.
void DrawGrid(const Editor& editor) {
    int lastColumn = std::min(editor.maze.columns, editor.viewColumn + VIEW_COLUMNS);
    int lastRow = std::min(editor.maze.rows, editor.viewRow + VIEW_ROWS);
    for (int row = editor.viewRow; row < lastRow; row++) {
        MoveCursor(ScreenColumn(0), ScreenRow(row - editor.viewRow));
        for (int column = editor.viewColumn; column < lastColumn; column++) {
            WritePlain(CellGlyphs(LookOf(At(editor.maze, {column, row}))));
        }
    }
}

// What a message too long for row 25 keeps of its start.
constexpr int MESSAGE_HEAD = 20;

// The text's first MESSAGE_HEAD columns and as much of its end as fits after them, "…" ("..."
// where the terminal takes no UTF-8) between.
std::string KeepingTheEnd(std::string_view text, int width) {
    const char* mark = Utf8() ? "\u2026" : "...";
    int tailRoom = width - MESSAGE_HEAD - DisplayWidth(mark);
    size_t from = text.size();
    int tail = 0;
    std::vector<std::pair<size_t, int>> glyphs;  // where each character starts, and its width
    for (size_t at = 0; at < text.size();) {
        TextGlyph glyph = NextGlyph(text.substr(at));
        glyphs.emplace_back(at, glyph.width);
        at += glyph.length;
    }
    for (auto glyph = glyphs.rbegin(); glyph != glyphs.rend(); ++glyph) {
        if (tail + glyph->second > tailRoom) {
            break;
        }
        tail += glyph->second;
        from = glyph->first;
    }
    return FitToWidth(text, width - tail - DisplayWidth(mark), false) + mark +
           FitToWidth(text.substr(from), tail, false);
}

// At the prompts' column, or as far left as a text needs to fit whole. A text that fits nowhere
// names a long file: it keeps its start and its end, where the question or the reason stands,
// and the middle gives way to "…". The last column stays unwritten: a character there would
// move the cursor past the bottom right corner and scroll the screen. FitToWidth also shows
// control characters of a file name as "?" rather than let them move the cursor.
void DrawMessage(const Editor& editor) {
    const std::string& text = editor.message;
    int overflow = DisplayWidth(text) - (SCREEN_COLUMNS - PROMPT_COLUMN);
    if (overflow >= PROMPT_COLUMN) {
        MoveCursor(1, SCREEN_ROWS);
        WritePlain(KeepingTheEnd(text, SCREEN_COLUMNS - 1));
        return;
    }
    int column = overflow > 0 ? PROMPT_COLUMN - overflow : PROMPT_COLUMN;
    MoveCursor(column, SCREEN_ROWS);
    WritePlain(FitToWidth(text, SCREEN_COLUMNS - column, false));
}

// The cell's byte in brackets, a wall's shown as the shade.
void DrawMarker(const Editor& editor) {
    int column = editor.cursorColumn;
    int row = editor.cursorRow;
    const char marker[] = {'[', static_cast<char>(ByteOfCell(At(editor.maze, {column, row}))), ']'};
    MoveCursor(ScreenColumn(column - editor.viewColumn), ScreenRow(row - editor.viewRow));
    WritePlain(std::string_view(marker, sizeof marker));
}

// Where the cursor is in a maze of another size than the map file's of old, whose title stays
// as it always was: "12,7 of 512x512", column and row counted from 0 at the top left.
std::string PlaceText(const Editor& editor) {
    const Maze& maze = editor.maze;
    if (maze.columns == MAP_COLUMNS && maze.rows == MAP_ROWS) {
        return "";
    }
    return GAP + std::to_string(editor.cursorColumn) + "," + std::to_string(editor.cursorRow) +
           " of " + std::to_string(maze.columns) + "x" + std::to_string(maze.rows);
}

}  // namespace

std::string TitleText(Editor& editor) {
    const std::string head = std::string(EDITOR_TITLE) + GAP;
    const std::string star = editor.dirty ? "*" : "";
    std::string status = StatusText(editor);
    if (status.empty()) {
        status = Utf8() ? "checking\u2026" : "checking...";
    }
    const std::string tail = star + GAP + status + PlaceText(editor);
    int room = SCREEN_COLUMNS - DisplayWidth(head) - DisplayWidth(tail);
    std::string text = head + FitInMiddle(editor.fileName, room) + tail;
    int hint = DisplayWidth(HELP_HINT);
    if (DisplayWidth(text) + DisplayWidth(GAP) + hint <= SCREEN_COLUMNS) {
        return FitToWidth(text, SCREEN_COLUMNS - hint) + HELP_HINT;
    }
    return FitToWidth(text, SCREEN_COLUMNS);
}

// Everything is drawn over a blank window in the default colours, so that nothing of the screen
// before stays but what the state shows again; the console sends the terminal only the cells
// that differ. The console's cursor ends after the marker, or after the help's last line.
void DrawEditor(Editor& editor) {
    SetForeground(COLOUR_LIGHT_GREY);
    SetBackground(COLOUR_BLACK);
    ClearScreen();
    FollowCursor(editor);
    DrawTitle(editor);
    if (editor.helpShown) {
        DrawHelp();
        return;
    }
    DrawGrid(editor);
    DrawMessage(editor);
    DrawMarker(editor);
}
