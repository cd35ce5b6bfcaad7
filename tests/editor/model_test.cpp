// A long random run of keys through the editor's key handling, checked after every key against
// the model of the editor's key table, in the grid and on the screen.
#include <algorithm>
#include <random>
#include <vector>

#include "console/keys.h"
#include "editor_fixture.h"
#include "editor_model.h"

namespace {

using namespace editormodel;

// Every key of the table but Esc and the file keys, undo and redo, help, the moves twice as
// often as the rest, and keys that must do nothing: plain codes with the numbers of extended keys,
// extended codes with the numbers of plain keys, Delete without Num Lock, Ctrl+C and others.
constexpr KeyCodes KEYS[] = {
    {' ', 0},
    {'M', 0},
    {'m', 0},
    {'X', 0},
    {'x', 0},
    {CTRL_N, 0},
    {CTRL_X, 0},
    {CTRL_Y, 0},
    {'.', 0},
    {KEY_EXTENDED, SCAN_ALT_Y},
    {KEY_EXTENDED, SCAN_ALT_X},
    {KEY_EXTENDED, SCAN_INSERT},
    {'u', 0},
    {'U', 0},
    {CTRL_R, 0},
    {'?', 0},
    {KEY_EXTENDED, SCAN_F1},
    {KEY_EXTENDED, SCAN_HOME},
    {KEY_EXTENDED, SCAN_UP},
    {KEY_EXTENDED, SCAN_PAGE_UP},
    {KEY_EXTENDED, SCAN_LEFT},
    {KEY_EXTENDED, SCAN_RIGHT},
    {KEY_EXTENDED, SCAN_END},
    {KEY_EXTENDED, SCAN_DOWN},
    {KEY_EXTENDED, SCAN_PAGE_DOWN},
    {KEY_EXTENDED, SCAN_LEFT},
    {KEY_EXTENDED, SCAN_RIGHT},
    {KEY_EXTENDED, SCAN_UP},
    {KEY_EXTENDED, SCAN_DOWN},
    {SCAN_ALT_Y, 0},
    {SCAN_ALT_X, 0},
    {SCAN_HOME, 0},
    {SCAN_UP, 0},
    {SCAN_PAGE_UP, 0},
    {SCAN_LEFT, 0},
    {SCAN_END, 0},
    {SCAN_DOWN, 0},
    {SCAN_PAGE_DOWN, 0},
    {SCAN_INSERT, 0},
    {KEY_EXTENDED, CTRL_N},
    {KEY_EXTENDED, CTRL_X},
    {KEY_EXTENDED, CTRL_Y},
    {KEY_EXTENDED, ESC},
    {KEY_EXTENDED, ' '},
    {KEY_EXTENDED, '.'},
    {KEY_EXTENDED, 'X'},
    {KEY_EXTENDED, 'm'},
    {KEY_EXTENDED, 'x'},
    {KEY_EXTENDED, SCAN_DELETE},
    {KEY_EXTENDED, 'u'},
    {KEY_EXTENDED, CTRL_R},
    {3, 0},
    {'a', 0},
    {'y', 0},
    {'\r', 0},
};

static_assert(HISTORY_DEPTH == UNDO_STEPS, "the model's history is as deep as the editor's");

TEST_F(EditorTest, RandomKeysMatchTheModelAfterEveryKey) {
    FillPattern(2024);
    Maze model = MazeOf(editor);
    RedrawEditor(editor);
    DrawMarker(editor);
    std::mt19937 random(17);
    for (int step = 0; step < 20000; step++) {
        // Moves come often enough that the cursor visits every part of the grid.
        KeyCodes key = KEYS[random() % std::size(KEYS)];
        if (key.code == CTRL_N && random() % 8 != 0) {
            key = {KEY_EXTENDED, SCAN_RIGHT};  // a clear now and then, not every 48 keys
        }
        ASSERT_TRUE(HandleKey(editor, key.code, key.scan));
        ApplyKey(model, key.code, key.scan);

        SCOPED_TRACE("step " + std::to_string(step) + ", key " + std::to_string(key.code) + "/" +
                     std::to_string(key.scan));
        ASSERT_TRUE(HoldsMaze(editor, model));
        if (model.help) {
            ASSERT_EQ(RowText(SCREEN_ROWS).find("any key returns"), 4u);
        } else {
            DrawMarker(editor);
            ASSERT_TRUE(ShowsMaze(model));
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
