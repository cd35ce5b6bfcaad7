// The help screen of F1 and "?": every key and what it does, and what the title bar says, in two
// columns over the grid, and on row 25 how to leave it.
#include <iterator>
#include <string>

#include "console/console.h"
#include "editor/editor.h"

namespace {

// One line of the help: a key and what it does; a heading when key is empty; and with neither,
// the end of the left column.
struct HelpLine {
    const char* key;
    const char* text;
};

constexpr HelpLine COLUMN_BREAK = {nullptr, nullptr};

// Each column holds at most HELP_ROWS lines, of at most KEY_WIDTH + TEXT_WIDTH columns; a heading
// may take the key's columns too. Every description begins in one column, two blanks or more
// after its key, so that no key runs into what it does.
constexpr HelpLine HELP_LINES[] = {
    {"", "Moving the cursor"},
    {"arrows", "one cell, wrapping round"},
    {"Home End", "first or last column"},
    {"PgUp PgDn", "a screen up or down"},
    {"", "Editing"},
    {"Space", "wall or free"},
    {"M m", "start"},
    {"X x", "target"},
    {".", "delete cell, row goes left"},
    {"Insert", "wall in, row moves right"},
    {"Ctrl+X", "delete column"},
    {"Alt+X", "insert column of walls"},
    {"Ctrl+Y", "delete row"},
    {"Alt+Y", "insert row of walls"},
    {"Ctrl+N", "every cell a wall"},
    {"Alt+S", "new size, keeping cells"},
    {"u U", "undo the last change"},
    {"Ctrl+R", "redo what was undone"},
    {"", "The mouse"},
    {"left click", "as Space; M and X stay"},
    {"left drag", "paint as the first became"},
    {"right drag", "make cells free"},
    {"Shift+drag", "select text, as usual"},
    COLUMN_BREAK,
    {"", "Files and the rest"},
    {"F2", "save; format 2 past 26x23"},
    {"F3", "save under a new name"},
    {"F4", "load a file"},
    {"F5 F6", "save, solve (F6: watch it)"},
    {"F1 ?", "this help"},
    {"Esc", "quit, asks if unsaved"},
    {"Ctrl+Z", "suspend"},
    {"Esc Ctrl+C", "at a prompt: cancel it"},
    {"", "Mazes, searches and figures"},
    {"Ctrl+G", "new perfect maze"},
    {"Alt+G", "new maze, loops (-l 10)"},
    {"F7", "next generator for these"},
    {"F8", "next search for F5 and F6"},
    {"i", "figures: dead ends, loops"},
    {"Alt+C", "copy to clipboard, walls #"},
    {"", "The title bar"},
    {"name*", "*: edits not saved"},
    {"path 82", "shortest path, or no path"},
    {"no start", "no M (no target: no X)"},
    {"2 starts", "the solver takes the last"},
    {"3,7 of WxH", "cursor, size (not 26x23)"},
    {"checking", "big maze, still searching"},
};

constexpr int FIRST_ROW = 2;
constexpr int HELP_ROWS = SCREEN_ROWS - FIRST_ROW;  // above the row that says how to leave
constexpr int COLUMN_WIDTH = SCREEN_COLUMNS / 2;
constexpr int KEY_WIDTH = 12;
constexpr size_t KEY_GAP = 2;
constexpr int TEXT_WIDTH = COLUMN_WIDTH - KEY_WIDTH - 2;  // blank first and last columns

// Calls place(line, column, row) for each line of the help but the column break: column 0 or 1,
// rows counted from 0 in each column.
template <typename Place>
constexpr void LayOut(Place place) {
    int column = 0;
    int row = 0;
    for (const HelpLine& line : HELP_LINES) {
        if (!line.key) {
            column++;
            row = 0;
        } else {
            place(line, column, row++);
        }
    }
}

constexpr bool FitsTwoColumns() {
    bool fits = true;
    LayOut([&fits](const HelpLine& line, int column, int row) {
        size_t room = *line.key ? TEXT_WIDTH : KEY_WIDTH + TEXT_WIDTH;
        fits = fits && column <= 1 && row < HELP_ROWS &&
               std::char_traits<char>::length(line.key) + KEY_GAP <= KEY_WIDTH &&
               std::char_traits<char>::length(line.text) <= room;
    });
    return fits;
}
static_assert(FitsTwoColumns(), "the help no longer fits its two columns");

std::string LineText(const HelpLine& line) {
    std::string key = line.key;
    return " " + key + std::string(KEY_WIDTH - key.size(), ' ') + line.text;
}

}  // namespace

// Every cell is blank before the help is drawn, so each line is drawn alone at its place. The
// headings are white, which sets the groups apart with no blank lines between them.
void DrawHelp() {
    LayOut([](const HelpLine& line, int column, int row) {
        MoveCursor(1 + column * COLUMN_WIDTH, FIRST_ROW + row);
        if (*line.key) {
            WritePlain(LineText(line));
            return;
        }
        SetForeground(COLOUR_WHITE);
        WriteColoured(std::string(" ") + line.text);
        SetForeground(COLOUR_LIGHT_GREY);
    });
    MoveCursor(PROMPT_COLUMN, SCREEN_ROWS);
    WritePlain("any key returns");
}
