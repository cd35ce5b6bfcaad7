// A long random run of keys through the editor's key handling, checked after every key against
// a small model of the editor kept as rows of cells.
#include <algorithm>
#include <random>
#include <vector>

#include "console/keys.h"
#include "editor_fixture.h"

namespace {

struct Key {
    int code;
    int scan;
};

// Every key of the table but Esc and the file keys, and keys that must do nothing: plain codes
// with the numbers of extended keys, extended codes with the numbers of plain keys, Delete
// without Num Lock, Ctrl+C.
constexpr Key KEYS[] = {
    {' ', 0}, {'M', 0}, {'m', 0}, {'X', 0}, {'x', 0}, {14, 0},  {24, 0},  {25, 0},
    {'.', 0}, {0, 21},  {0, 45},  {0, 82},  {0, 71},  {0, 72},  {0, 73},  {0, 75},
    {0, 77},  {0, 79},  {0, 80},  {0, 81},  {0, 75},  {0, 77},  {0, 72},  {0, 80},
    {21, 0},  {45, 0},  {71, 0},  {72, 0},  {73, 0},  {75, 0},  {79, 0},  {80, 0},
    {81, 0},  {82, 0},  {0, 14},  {0, 24},  {0, 25},  {0, 27},  {0, 32},  {0, 46},
    {0, 88},  {0, 109}, {0, 120}, {0, 83},  {3, 0},   {'a', 0}, {'y', 0}, {'\r', 0},
};

using Row = std::vector<int32_t>;

struct Model {
    std::vector<Row> rows;
    int column = 0;
    int row = 0;
};

Row WallRow() {
    return Row(COLUMNS, WALL_CODE);
}

void Apply(Model& m, Key key) {
    Row& line = m.rows[m.row];
    auto cursorCell = line.begin() + m.column;
    if (key.code != 0) {
        switch (key.code) {
            case ' ':
                *cursorCell = *cursorCell == WALL_CODE ? EMPTY_CODE : WALL_CODE;
                break;
            case 'M':
            case 'm':
                *cursorCell = START_CODE;
                break;
            case 'X':
            case 'x':
                *cursorCell = TARGET_CODE;
                break;
            case 14:
                m.rows.assign(ROWS, WallRow());
                break;
            case 24:
                for (Row& r : m.rows) {
                    r.erase(r.begin() + m.column);
                    r.push_back(WALL_CODE);
                }
                break;
            case 25:
                m.rows.erase(m.rows.begin() + m.row);
                m.rows.push_back(WallRow());
                break;
            case '.':
                line.erase(cursorCell);
                line.push_back(WALL_CODE);
                break;
        }
        return;
    }
    switch (key.scan) {
        case 21:
            m.rows.insert(m.rows.begin() + m.row, WallRow());
            m.rows.pop_back();
            break;
        case 45:
            for (Row& r : m.rows) {
                r.insert(r.begin() + m.column, WALL_CODE);
                r.pop_back();
            }
            break;
        case 82:
            line.insert(cursorCell, WALL_CODE);
            line.pop_back();
            break;
        case 71:
            m.column = 0;
            break;
        case 79:
            m.column = COLUMNS - 1;
            break;
        case 73:
            m.row = 0;
            break;
        case 81:
            m.row = ROWS - 1;
            break;
        case 75:
            m.column = m.column == 0 ? COLUMNS - 1 : m.column - 1;
            break;
        case 77:
            m.column = m.column == COLUMNS - 1 ? 0 : m.column + 1;
            break;
        case 72:
            m.row = m.row == 0 ? ROWS - 1 : m.row - 1;
            break;
        case 80:
            m.row = m.row == ROWS - 1 ? 0 : m.row + 1;
            break;
    }
}

std::string MarkerLook(int32_t code) {
    return "[" + (code == WALL_CODE ? std::string(SHADE) : std::string(1, char(code))) + "]";
}

TEST_F(EditorTest, RandomKeysMatchTheModelAfterEveryKey) {
    FillPattern(2024);
    Model model;
    for (int y = 0; y < ROWS; y++) {
        Row row;
        for (int x = 0; x < COLUMNS; x++) {
            row.push_back(before[x][y]);
        }
        model.rows.push_back(row);
    }
    RedrawEditor(editor);
    DrawMarker(editor);
    std::mt19937 random(17);
    for (int step = 0; step < 20000; step++) {
        // Moves come often enough that the cursor visits every part of the grid.
        Key key = KEYS[random() % std::size(KEYS)];
        if (key.code == 14 && random() % 8 != 0) {
            key = {0, 77};  // a clear now and then, not every 48 keys
        }
        ASSERT_TRUE(HandleKey(editor, key.code, key.scan));
        DrawMarker(editor);
        Apply(model, key);

        SCOPED_TRACE("step " + std::to_string(step) + ", key " + std::to_string(key.code) + "/" +
                     std::to_string(key.scan));
        ASSERT_EQ(editor.cursorColumn, model.column);
        ASSERT_EQ(editor.cursorRow, model.row);
        for (int y = 0; y < ROWS; y++) {
            for (int x = 0; x < COLUMNS; x++) {
                int32_t code = model.rows[y][x];
                ASSERT_EQ(editor.grid[x][y], code) << "cell (" << x << ", " << y << ")";
                bool cursor = x == model.column && y == model.row;
                ASSERT_EQ(CellText(x, y), cursor ? MarkerLook(code) : Look(code))
                    << "screen at cell (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(EditorTest, OnlyPlainEscEndsTheEditor) {
    FillWalls(editor);
    EXPECT_TRUE(HandleKey(editor, KEY_EXTENDED, KEY_ESC));
    EXPECT_FALSE(HandleKey(editor, KEY_ESC, 0));
    EXPECT_FALSE(editor.dirty);
}

}  // namespace
