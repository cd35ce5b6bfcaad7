// A model of mazepad for the tests: the maze as a person reads it off the editor's screen or out
// of its map file, what each key of the editor's table (undo and redo and the help screen
// included; not the file keys or Esc) and each stroke of the mouse does to it, and the keys and
// mouse reports the console makes of the bytes typed. Written apart from the editor's own code,
// so that the two can be compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "glyphs.h"
#include "maze/map_file.h"

namespace editormodel {

constexpr char WALL = '#';
// How many changes undo takes back.
constexpr size_t HISTORY_DEPTH = 1000;

using Rows = std::vector<std::string>;

// One change of the grid: the whole grid before and after it, and where the marker was.
struct Change {
    Rows before;
    Rows after;
    int column;
    int row;
};

// A stroke of the mouse as the model follows it: the button held, what the cells it enters
// become, if anything, and the cell it was last on, if the pointer was on the grid. A stroke is
// one change.
struct Pen {
    bool down = false;
    MouseButton button = MouseButton::NONE;
    bool paints = true;
    char paint = ' ';
    bool onGrid = false;
    int column = 0;
    int row = 0;
    Change change;  // the grid before the stroke, and the cell it began on
};

// The grid as a person reads it: '#' a wall, ' ', 'M' or 'X', row by row; and where the marker
// is. Also what the keys so far leave behind: the changes undo can take back (the first done of
// them made, the rest undone), whether the help screen is up, and the stroke of the mouse going
// on.
struct SeenMaze {
    Rows rows = Rows(MAP_ROWS, std::string(MAP_COLUMNS, WALL));
    int column = 0;
    int row = 0;
    std::deque<Change> changes;
    size_t done = 0;
    bool help = false;
    Pen pen;
};

// Every column and row differs from its neighbours, so any shift shows.
inline SeenMaze VariedMaze() {
    SeenMaze maze;
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            int n = (x * 7 + y * 3 + x * y) % 9;
            maze.rows[y][x] = n < 3 ? WALL : n == 4 ? 'M' : n == 7 ? 'X' : ' ';
        }
    }
    return maze;
}

// The map file, and the recovery file, the editor writes of the grid: 23 lines of 26 bytes, a
// wall as the PC's shade byte.
inline std::string MapText(const SeenMaze& maze) {
    std::string text;
    for (const std::string& row : maze.rows) {
        for (char c : row) {
            text += c == WALL ? '\xB0' : c;
        }
        text += '\n';
    }
    return text;
}

// A maze of any size where every column and row differs from its neighbours, with a start at
// the top left and a target at the bottom right.
inline Rows VariedRows(int columns, int rows) {
    Rows maze(rows, std::string(columns, ' '));
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < columns; x++) {
            maze[y][x] = (x * 7 + y * 3 + x * y) % 9 < 3 ? WALL : ' ';
        }
    }
    maze[0][0] = 'M';
    maze[rows - 1][columns - 1] = 'X';
    return maze;
}

// Format 2's text of the rows, as the editor saves a maze of any size but 26x23: its header
// "maze 2 WIDTH HEIGHT", then each cell as "#", ".", "M" or "X".
inline std::string TextMap(const Rows& rows) {
    std::string text =
        "maze 2 " + std::to_string(rows[0].size()) + " " + std::to_string(rows.size()) + "\n";
    for (const std::string& row : rows) {
        for (char c : row) {
            text += c == ' ' ? '.' : c;
        }
        text += '\n';
    }
    return text;
}

// The three screen columns of a cell, plain or under the marker.
inline std::string CellLook(char c, bool marked = false) {
    if (marked) {
        return "[" + (c == WALL ? std::string(SHADE) : std::string(1, c)) + "]";
    }
    return c == WALL ? Shades(3) : " " + std::string(1, c) + " ";
}

// Screen row y + 2 as the editor draws it: blank column 1, three columns a cell, blank column 80.
inline std::string RowLook(const SeenMaze& maze, int y) {
    std::string text = " ";
    for (int x = 0; x < MAP_COLUMNS; x++) {
        text += CellLook(maze.rows[y][x], x == maze.column && y == maze.row);
    }
    return text + " ";
}

// One key as the console gives it: a plain code, or KEY_EXTENDED and the second code in scan.
struct KeyCodes {
    int code;
    int scan;
};

// One key or mouse report as the console gives it, and the input bytes it was made of.
struct TypedKey {
    int code;
    int scan;
    size_t start;
    size_t length;
    size_t looked;  // bytes the decoder needed to see to settle it, from start
    bool isMouse = false;
    MouseReport mouse = {};
};

// xterm sends Alt and a letter, by default, as the letter with its eighth bit set: a character of
// U+00E0 to U+00FF, in UTF-8 the bytes 0xC3 and 0xA0 to 0xBF, which the console gives as two
// keys. The editor takes the two as one key, the one ESC and the letter make; with no such second
// byte, 0xC3 stays a key of its own, settled only once the editor has seen the key after it.
inline std::vector<TypedKey> WithHighLetters(const std::vector<TypedKey>& keys) {
    constexpr int LEAD = 0xC3;
    constexpr int FIRST_SECOND = 0xA0;
    constexpr int LAST_SECOND = 0xBF;
    constexpr int LETTER_BELOW = 0x40;  // from the second byte to the letter: U+00E0 is 'a' - 1
    std::vector<TypedKey> joined;
    for (size_t i = 0; i < keys.size(); i++) {
        TypedKey key = keys[i];
        bool lead = !key.isMouse && key.code == LEAD && i + 1 < keys.size();
        const TypedKey* next = lead ? &keys[i + 1] : nullptr;
        if (next && !next->isMouse && next->code >= FIRST_SECOND && next->code <= LAST_SECOND) {
            const char alt[] = {KEY_ESC, static_cast<char>(next->code - LETTER_BELOW)};
            DecodedKey decoded = DecodeKey(std::string_view(alt, sizeof alt), true);
            bool known = decoded.status == KeyStatus::COMPLETE;
            key.code = known ? decoded.code : next->code + LETTER_BELOW;
            key.scan = known ? decoded.scan : 0;
            key.length += next->length;
            key.looked = key.length;
            i++;
        } else if (lead) {
            key.looked = key.length + 1;
        }
        joined.push_back(key);
    }
    return joined;
}

// The keys the editor makes of input that is all there at once and then ends, as from a file
// or a pipe: byte by byte, each prefix decoded by the console as not yet at the end (no pause
// comes between bytes), and as at the end only once the input is used up. Bytes after a key's
// length are read again for the next key.
inline std::vector<TypedKey> KeysOf(std::string_view input) {
    std::vector<TypedKey> keys;
    size_t at = 0;
    while (at < input.size()) {
        for (size_t taken = 0;;) {
            bool atEnd = at + taken == input.size();
            if (!atEnd) {
                taken++;
            }
            DecodedKey key = DecodeKey(input.substr(at, taken), atEnd);
            if (key.status == KeyStatus::INCOMPLETE && !atEnd) {
                continue;
            }
            if (key.status == KeyStatus::INCOMPLETE || key.length == 0 || key.length > taken) {
                ADD_FAILURE() << "the decoder would never finish the key at byte " << at;
                return keys;
            }
            if (key.status == KeyStatus::COMPLETE || key.status == KeyStatus::MOUSE) {
                keys.push_back({key.code, key.scan, at, key.length, taken,
                                key.status == KeyStatus::MOUSE, key.mouse});
            }
            at += key.length;
            break;
        }
    }
    return WithHighLetters(keys);
}

inline void ShiftLeft(std::string& row, int from) {
    row.erase(from, 1);
    row += WALL;
}

inline void ShiftRight(std::string& row, int at) {
    row.insert(at, 1, WALL);
    row.pop_back();
}

// What one key of the table does to the grid and the marker; any other key does nothing. Moves
// by one wrap round within the row or column. A plain code and the same number as an extended
// key's second code are different keys.
inline void ApplyTableKey(SeenMaze& m, int code, int scan) {
    char& cell = m.rows[m.row][m.column];
    if (code != KEY_EXTENDED) {
        switch (code) {
            case ' ':
                cell = cell == WALL ? ' ' : WALL;
                break;
            case 'M':
            case 'm':
                cell = 'M';
                break;
            case 'X':
            case 'x':
                cell = 'X';
                break;
            case KEY_CTRL_N:
                m.rows.assign(MAP_ROWS, std::string(MAP_COLUMNS, WALL));
                break;
            case KEY_CTRL_X:
                for (std::string& row : m.rows) {
                    ShiftLeft(row, m.column);
                }
                break;
            case KEY_CTRL_Y:
                m.rows.erase(m.rows.begin() + m.row);
                m.rows.push_back(std::string(MAP_COLUMNS, WALL));
                break;
            case '.':
                ShiftLeft(m.rows[m.row], m.column);
                break;
        }
        return;
    }
    switch (scan) {
        case SCAN_ALT_Y:
            m.rows.insert(m.rows.begin() + m.row, std::string(MAP_COLUMNS, WALL));
            m.rows.pop_back();
            break;
        case SCAN_ALT_X:
            for (std::string& row : m.rows) {
                ShiftRight(row, m.column);
            }
            break;
        case SCAN_INSERT:
            ShiftRight(m.rows[m.row], m.column);
            break;
        case SCAN_HOME:
            m.column = 0;
            break;
        case SCAN_END:
            m.column = MAP_COLUMNS - 1;
            break;
        case SCAN_PAGE_UP:
            m.row = 0;
            break;
        case SCAN_PAGE_DOWN:
            m.row = MAP_ROWS - 1;
            break;
        case SCAN_LEFT:
            m.column = (m.column + MAP_COLUMNS - 1) % MAP_COLUMNS;
            break;
        case SCAN_RIGHT:
            m.column = (m.column + 1) % MAP_COLUMNS;
            break;
        case SCAN_UP:
            m.row = (m.row + MAP_ROWS - 1) % MAP_ROWS;
            break;
        case SCAN_DOWN:
            m.row = (m.row + 1) % MAP_ROWS;
            break;
    }
}

// The grid and the marker of a change, before or after it.
inline void Restore(SeenMaze& m, const Change& change, bool before) {
    m.rows = before ? change.before : change.after;
    m.column = change.column;
    m.row = change.row;
}

// A change made, unless it left the grid as it was: it drops the changes undone before it, and
// only the last HISTORY_DEPTH are kept.
inline void Record(SeenMaze& m, Change change) {
    if (m.rows == change.before) {
        return;
    }
    change.after = m.rows;
    m.changes.resize(m.done);
    m.changes.push_back(std::move(change));
    if (m.changes.size() > HISTORY_DEPTH) {
        m.changes.pop_front();
    }
    m.done = m.changes.size();
}

// The stroke going on, if any, is over: a change undo can take back whole.
inline void EndPen(SeenMaze& m) {
    if (m.pen.down) {
        m.pen.down = false;
        Record(m, m.pen.change);
    }
}

// What one key does: it ends a stroke; F1 and "?" bring up the help screen, and the key after
// that only takes it away; "u" and "U" undo, Ctrl+R redoes; every other key as the table says,
// a change undo can take back when it changes the grid.
inline void ApplyKey(SeenMaze& m, int code, int scan) {
    EndPen(m);
    if (m.help) {
        m.help = false;
    } else if ((code == KEY_EXTENDED && scan == SCAN_F1) || code == '?') {
        m.help = true;
    } else if (code == 'u' || code == 'U') {
        if (m.done > 0) {
            Restore(m, m.changes[--m.done], true);
        }
    } else if (code == KEY_CTRL_R) {
        if (m.done < m.changes.size()) {
            Restore(m, m.changes[m.done++], false);
        }
    } else {
        Change change = {m.rows, {}, m.column, m.row};
        ApplyTableKey(m, code, scan);
        Record(m, std::move(change));
    }
}

// The grid cell under a screen position: three screen columns a cell from column 2, a row a
// cell from row 2. False off the grid.
inline bool GridCellAt(int screenColumn, int screenRow, int& x, int& y) {
    if (screenColumn < 2 || screenColumn > 3 * MAP_COLUMNS + 1 || screenRow < 2 ||
        screenRow > MAP_ROWS + 1) {
        return false;
    }
    x = (screenColumn - 2) / 3;
    y = screenRow - 2;
    return true;
}

inline bool IsMarker(char cell) {
    return cell == 'M' || cell == 'X';
}

// A cell the stroke enters takes its paint, unless it holds a marker.
inline void PenPaint(SeenMaze& m, int x, int y) {
    char& cell = m.rows[y][x];
    if (m.pen.paints && !IsMarker(cell)) {
        cell = m.pen.paint;
    }
}

// The cells from the pen's last cell to (x, y), one side step at a time: of the step along the
// row and the step along the column towards (x, y), the one nearer the straight line between
// the two cells, the step along the row on a tie.
inline void PenLine(SeenMaze& m, int x, int y) {
    int fromX = m.pen.column;
    int fromY = m.pen.row;
    auto offLine = [&](int px, int py) {
        return std::abs((px - fromX) * (y - fromY) - (py - fromY) * (x - fromX));
    };
    for (int cx = fromX, cy = fromY; cx != x || cy != y;) {
        int nextX = cx + (x > cx) - (x < cx);
        int nextY = cy + (y > cy) - (y < cy);
        if (nextX != cx && (nextY == cy || offLine(nextX, cy) <= offLine(cx, nextY))) {
            cx = nextX;
        } else {
            cy = nextY;
        }
        PenPaint(m, cx, cy);
    }
}

// What a mouse report does. A press over the help screen only takes it away, as a key would. A
// left press on the grid moves the marker there and toggles the cell as Space does, and the drag
// that follows paints what it became; on a start or a target it toggles nothing and its drag
// paints nothing. A right press and its drag paint free cells. The marker follows the pointer
// over the grid; a release, or a press of any other kind, ends the stroke.
inline void ApplyMouse(SeenMaze& m, const MouseReport& report) {
    int x = 0;
    int y = 0;
    bool onGrid = GridCellAt(report.column, report.row, x, y);
    if (report.action == MouseAction::PRESS) {
        EndPen(m);
        bool drawing = report.button == MouseButton::LEFT || report.button == MouseButton::RIGHT;
        if (m.help) {
            m.help = false;
            return;
        }
        if (!drawing || !onGrid) {
            return;
        }
        m.column = x;
        m.row = y;
        Change before = {m.rows, {}, x, y};
        char& cell = m.rows[y][x];
        bool left = report.button == MouseButton::LEFT;
        bool paints = !left || !IsMarker(cell);
        if (left && paints) {
            cell = cell == WALL ? ' ' : WALL;
        }
        m.pen = {true, report.button, paints, left ? cell : ' ', true, x, y, std::move(before)};
        PenPaint(m, x, y);
    } else if (report.action == MouseAction::DRAG) {
        if (!m.pen.down || report.button != m.pen.button) {
            return;
        }
        if (onGrid) {
            if (m.pen.onGrid) {
                PenLine(m, x, y);
            } else {
                PenPaint(m, x, y);
            }
            m.column = m.pen.column = x;
            m.row = m.pen.row = y;
        }
        m.pen.onGrid = onGrid;
    } else {
        EndPen(m);
    }
}

// What one key or mouse report does.
inline void ApplyTyped(SeenMaze& maze, const TypedKey& key) {
    if (key.isMouse) {
        ApplyMouse(maze, key.mouse);
    } else {
        ApplyKey(maze, key.code, key.scan);
    }
}

// What the bytes typed do, taken as the console takes input that is all there at once.
inline void ApplyKeys(SeenMaze& maze, std::string_view typed) {
    for (const TypedKey& key : KeysOf(typed)) {
        ApplyTyped(maze, key);
    }
}

// What the solver would find in the maze, as the editor's title says it, found here by a search of
// the tests' own: the solver reads the map row by row and uses the last start and the last
// target it meets; its flood passes free cells and starts but no target; the path's length is
// the moves from the start to the target.
inline std::string PathStatusOf(const Rows& rows) {
    int starts = 0;
    int targets = 0;
    int start = 0;
    int target = 0;
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            if (rows[y][x] == 'M') {
                starts++;
                start = y * MAP_COLUMNS + x;
            } else if (rows[y][x] == 'X') {
                targets++;
                target = y * MAP_COLUMNS + x;
            }
        }
    }
    std::string text;
    if (starts == 0 || targets == 0) {
        text = starts > 0 ? "no target" : targets > 0 ? "no start" : "no start, no target";
    } else {
        std::vector<int> moves(MAP_ROWS * MAP_COLUMNS, -1);
        std::queue<int> next;
        moves[start] = 0;
        next.push(start);
        int found = 0;
        while (!next.empty() && found == 0) {
            int at = next.front();
            next.pop();
            int x = at % MAP_COLUMNS;
            int y = at / MAP_COLUMNS;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : around) {
                if (nx < 0 || nx >= MAP_COLUMNS || ny < 0 || ny >= MAP_ROWS) {
                    continue;
                }
                int neighbour = ny * MAP_COLUMNS + nx;
                if (neighbour == target) {
                    found = moves[at] + 1;
                } else if (moves[neighbour] < 0 && (rows[ny][nx] == ' ' || rows[ny][nx] == 'M')) {
                    moves[neighbour] = moves[at] + 1;
                    next.push(neighbour);
                }
            }
        }
        text = found > 0 ? "path " + std::to_string(found) : "no path";
    }
    if (starts > 1) {
        text += ", " + std::to_string(starts) + " starts";
    }
    if (targets > 1) {
        text += ", " + std::to_string(targets) + " targets";
    }
    return text;
}

}  // namespace editormodel
