// The yardstick of the screen benchmark: ncurses drawing given screens, one refresh each, the
// way a program built on it would. Never linked into the programs.
//
//   ncurses_draw [--default-colours] [--no-insert-delete] SCREENS
//
// SCREENS holds screens of 25 lines of 80 cells, each screen ended by a line "=COLUMN,ROW", the
// place the cursor is left at. A cell is two hex digits of its PC attribute (foreground in the
// low digit) and its UTF-8 text, cells apart by the byte 0x1F. Between two screens, and before
// ending, the program waits for a key, so that whoever runs it can tell the bytes of each
// refresh apart. Insert and delete line and character are allowed (idlok, idcok); the cursor is
// hidden.
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr char SEPARATOR = '\x1f';
// PC palette order to the terminal's: PC 1 is blue (ANSI 4), PC 4 is red (ANSI 1).
constexpr short PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Cell {
    int attribute;
    std::wstring text;
};
struct Screen {
    std::vector<std::vector<Cell>> rows;
    int cursorColumn = 1;
    int cursorRow = 1;
};

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    size_t length = mbstowcs(wide.data(), text.c_str(), wide.size());
    wide.resize(length == static_cast<size_t>(-1) ? 0 : length);
    return wide.empty() ? L"?" : wide;
}

std::vector<Screen> ReadScreens(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<Screen> screens;
    Screen screen;
    for (std::string line; std::getline(file, line);) {
        if (line[0] == '=') {
            sscanf(line.c_str(), "=%d,%d", &screen.cursorColumn, &screen.cursorRow);
            screens.push_back(screen);
            screen = Screen();
            continue;
        }
        std::vector<Cell> row;
        for (size_t start = 0; start < line.size();) {
            size_t end = line.find(SEPARATOR, start);
            if (end == std::string::npos) {
                end = line.size();
            }
            std::string cell = line.substr(start, end - start);
            row.push_back({std::stoi(cell.substr(0, 2), nullptr, 16), Wide(cell.substr(2))});
            start = end + 1;
        }
        screen.rows.push_back(row);
    }
    return screens;
}

// One colour pair for each attribute, made when first needed.
short PairOf(int attribute) {
    static bool made[128] = {};
    int index = attribute & 0x7F;
    if (!made[index]) {
        int foreground = index & 0x0F;
        short fg = static_cast<short>(PC_TO_ANSI[foreground & 7] + (foreground & 8));
        short bg = PC_TO_ANSI[(index >> 4) & 7];
        init_pair(static_cast<short>(index + 1), fg, bg);
        made[index] = true;
    }
    return static_cast<short>(index + 1);
}

void Draw(const Screen& screen) {
    for (int row = 0; row < ROWS && row < static_cast<int>(screen.rows.size()); row++) {
        const std::vector<Cell>& cells = screen.rows[row];
        for (int column = 0; column < COLUMNS && column < static_cast<int>(cells.size());
             column++) {
            const Cell& cell = cells[column];
            cchar_t character;
            setcchar(&character, cell.text.c_str(), A_NORMAL, PairOf(cell.attribute), nullptr);
            mvadd_wch(row, column, &character);
        }
    }
    move(screen.cursorRow - 1, screen.cursorColumn - 1);
    refresh();
}

}  // namespace

int main(int argc, char** argv) {
    bool defaultColours = false;
    bool insertDelete = true;
    int at = 1;
    for (; at < argc - 1; at++) {
        std::string option = argv[at];
        if (option == "--default-colours") {
            defaultColours = true;
        } else if (option == "--no-insert-delete") {
            insertDelete = false;
        } else {
            break;
        }
    }
    if (at != argc - 1) {
        fprintf(stderr, "usage: ncurses_draw [--default-colours] [--no-insert-delete] SCREENS\n");
        return 2;
    }
    setlocale(LC_ALL, "");
    std::vector<Screen> screens = ReadScreens(argv[at]);
    initscr();
    cbreak();
    noecho();
    nonl();
    curs_set(0);
    idlok(stdscr, insertDelete ? TRUE : FALSE);
    idcok(stdscr, insertDelete ? TRUE : FALSE);
    start_color();
    if (defaultColours) {
        use_default_colors();
    }
    // The first refresh clears in the screen's black, as the programs' first drawing does.
    bkgdset(' ' | COLOR_PAIR(PairOf(0x07)));
    for (const Screen& screen : screens) {
        Draw(screen);
        getch();
    }
    endwin();
    return 0;
}
