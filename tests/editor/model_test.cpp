// A long random run of keys through the editor's key handling, checked after every key against
// the model of the editor's key table, in the grid and on the screen.
#include <algorithm>
#include <random>
#include <string>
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
    {KEY_CTRL_N, 0},
    {KEY_CTRL_X, 0},
    {KEY_CTRL_Y, 0},
    {'.', 0},
    {KEY_EXTENDED, SCAN_ALT_Y},
    {KEY_EXTENDED, SCAN_ALT_X},
    {KEY_EXTENDED, SCAN_INSERT},
    {'u', 0},
    {'U', 0},
    {KEY_CTRL_R, 0},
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
    {KEY_EXTENDED, KEY_CTRL_N},
    {KEY_EXTENDED, KEY_CTRL_X},
    {KEY_EXTENDED, KEY_CTRL_Y},
    {KEY_EXTENDED, KEY_ESC},
    {KEY_EXTENDED, ' '},
    {KEY_EXTENDED, '.'},
    {KEY_EXTENDED, 'X'},
    {KEY_EXTENDED, 'm'},
    {KEY_EXTENDED, 'x'},
    {KEY_EXTENDED, SCAN_DELETE},
    {KEY_EXTENDED, 'u'},
    {KEY_EXTENDED, KEY_CTRL_R},
    {3, 0},
    {'a', 0},
    {'y', 0},
    {'\r', 0},
};

static_assert(HISTORY_DEPTH == UNDO_STEPS, "the model's history is as deep as the editor's");

// The editor on a patterned grid and the model of it, given the same random input step by step
// and compared after each, in the grid and on the screen.
class AgainstModel : public EditorTest {
protected:
    // step gives one piece of input to both and says what it was.
    template <typename Step>
    void RunSteps(unsigned pattern, unsigned seed, Step step) {
        FillPattern(pattern);
        model = MazeOf(editor);
        DrawEditor(editor);
        std::mt19937 random(seed);
        for (int i = 0; i < 20000; i++) {
            std::string given = step(random);
            SCOPED_TRACE("step " + std::to_string(i) + ", " + given);
            ASSERT_TRUE(HoldsMaze(editor, model));
            if (model.help) {
                ASSERT_EQ(RowText(SCREEN_ROWS).find("any key returns"), 4u);
            } else {
                ASSERT_TRUE(ShowsMaze(model));
            }
        }
    }
    std::string GiveKey(KeyCodes key) {
        EXPECT_TRUE(Press(key));
        ApplyKey(model, key.code, key.scan);
        return "key " + std::to_string(key.code) + "/" + std::to_string(key.scan);
    }

    SeenMaze model;
};

TEST_F(AgainstModel, RandomKeysMatchTheModelAfterEveryKey) {
    RunSteps(2024, 17, [this](std::mt19937& random) {
        // Moves come often enough that the cursor visits every part of the grid.
        KeyCodes key = KEYS[random() % std::size(KEYS)];
        if (key.code == KEY_CTRL_N && random() % 8 != 0) {
            key = {KEY_EXTENDED, SCAN_RIGHT};  // a clear now and then, not every 48 keys
        }
        return GiveKey(key);
    });
}

// A report anywhere on the screen and a little past it, mostly presses and drags of the left and
// right buttons, so that strokes run long; now and then a release, another button, the wheel.
MouseReport RandomReport(std::mt19937& random) {
    constexpr MouseButton BUTTONS[] = {
        MouseButton::LEFT,   MouseButton::LEFT,     MouseButton::RIGHT, MouseButton::RIGHT,
        MouseButton::MIDDLE, MouseButton::WHEEL_UP, MouseButton::NONE,  MouseButton::OTHER};
    constexpr MouseAction ACTIONS[] = {MouseAction::PRESS,  MouseAction::DRAG, MouseAction::DRAG,
                                       MouseAction::DRAG,   MouseAction::DRAG, MouseAction::DRAG,
                                       MouseAction::RELEASE};
    MouseReport report;
    report.button = BUTTONS[random() % std::size(BUTTONS)];
    report.action = ACTIONS[random() % std::size(ACTIONS)];
    report.column = static_cast<int>(random() % (SCREEN_COLUMNS + 3));
    report.row = static_cast<int>(random() % (SCREEN_ROWS + 3));
    return report;
}

// Mouse reports, and now and then a key in the middle of a stroke: undo and redo of strokes, the
// help screen a press takes away, and every other key of the table.
TEST_F(AgainstModel, RandomStrokesMatchTheModelAfterEveryReport) {
    RunSteps(2025, 13, [this](std::mt19937& random) {
        if (random() % 16 == 0) {
            return GiveKey(KEYS[random() % std::size(KEYS)]);
        }
        MouseReport report = RandomReport(random);
        Give({InputKind::MOUSE, 0, 0, report});
        ApplyMouse(model, report);
        return "report " + std::to_string(static_cast<int>(report.action)) + " at " +
               std::to_string(report.column) + "," + std::to_string(report.row);
    });
}

TEST_F(EditorTest, OnlyPlainEscEndsTheEditor) {
    ClearMaze(editor);
    EXPECT_TRUE(Press(KEY_EXTENDED, KEY_ESC));
    EXPECT_FALSE(Press(KEY_ESC));
    EXPECT_FALSE(editor.dirty);
}

}  // namespace
