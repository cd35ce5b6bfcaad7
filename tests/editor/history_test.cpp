// Undo and redo through the editor's key handling: every edit of the key table taken back and
// made again, the cursor put back where each was made, the modified mark, and the depth of the
// history.
#include <cstring>
#include <random>
#include <vector>

#include "console/keys.h"
#include "editor_fixture.h"

namespace {

using editormodel::KeyCodes;

constexpr KeyCodes UNDO = {'u', 0};
constexpr KeyCodes UNDO_SHIFTED = {'U', 0};
constexpr KeyCodes REDO = {18, 0};  // Ctrl+R

struct EditKey {
    const char* name;
    KeyCodes key;
};

const EditKey EDIT_KEYS[] = {
    {"Space", {' ', 0}},
    {"M", {'M', 0}},
    {"m", {'m', 0}},
    {"X", {'X', 0}},
    {"x", {'x', 0}},
    {"CtrlN", {KEY_CTRL_N, 0}},
    {"CtrlX", {KEY_CTRL_X, 0}},
    {"CtrlY", {KEY_CTRL_Y, 0}},
    {"FullStop", {'.', 0}},
    {"AltX", {KEY_EXTENDED, SCAN_ALT_X}},
    {"AltY", {KEY_EXTENDED, SCAN_ALT_Y}},
    {"Insert", {KEY_EXTENDED, SCAN_INSERT}},
};

void PrintTo(const EditKey& key, std::ostream* out) {
    *out << key.name;
}

class HistoryTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        FillPattern(5);
        DrawEditor(editor);
    }
    // None of these keys ends the editor.
    void Press(KeyCodes key) { ASSERT_TRUE(EditorTest::Press(key)); }
    void PlaceCursor(int column, int row) {
        editor.cursorColumn = column;
        editor.cursorRow = row;
        DrawEditor(editor);
    }
    bool GridIs(const std::vector<Cell>& cells) const { return editor.maze.cells == cells; }
    // The grid and its marker, as the screen should show them.
    testing::AssertionResult ShowsGrid() const { return ShowsMaze(MazeOf(editor)); }
};

struct Snapshot {
    std::vector<Cell> grid;
    int column;
    int row;
};

class UndoEveryEdit : public HistoryTest, public testing::WithParamInterface<EditKey> {};

// Edits of one kind at random places, then as many undos and redos: each undo gives back the
// grid before its edit with the cursor where the edit was made, each redo the grid after it.
TEST_P(UndoEveryEdit, GivesBackEachGridWithTheCursorWhereTheEditWasMade) {
    std::mt19937 random(std::hash<std::string>()(GetParam().name));
    std::vector<Snapshot> befores;
    std::vector<Snapshot> afters;
    Snapshot start;
    start.grid = editor.maze.cells;
    // A wall toggled before each edit keeps the grid varied, even after Ctrl+N.
    for (int i = 0; i < 40; i++) {
        for (KeyCodes key : {KeyCodes{' ', 0}, GetParam().key}) {
            PlaceCursor(random() % MAP_COLUMNS, random() % MAP_ROWS);
            Snapshot before = {{}, editor.cursorColumn, editor.cursorRow};
            before.grid = editor.maze.cells;
            Press(key);
            // A key that changes no cell (M on a start cell) makes no step.
            if (!GridIs(before.grid)) {
                befores.push_back(before);
                afters.push_back(before);
                afters.back().grid = editor.maze.cells;
            }
        }
    }
    ASSERT_GT(befores.size(), 50u);
    Snapshot end = afters.back();
    PlaceCursor(0, 0);

    for (size_t i = befores.size(); i-- > 0;) {
        Press(i % 2 ? UNDO : UNDO_SHIFTED);
        SCOPED_TRACE("undo of edit " + std::to_string(i));
        ASSERT_TRUE(GridIs(befores[i].grid));
        ASSERT_EQ(editor.cursorColumn, befores[i].column);
        ASSERT_EQ(editor.cursorRow, befores[i].row);
        ASSERT_TRUE(ShowsGrid());
        ASSERT_TRUE(editor.dirty == (i != 0));
    }
    EXPECT_TRUE(GridIs(start.grid));
    Press(UNDO);
    EXPECT_TRUE(GridIs(start.grid));
    EXPECT_EQ(RowText(SCREEN_ROWS), "    nothing to undo" + std::string(61, ' '));

    for (size_t i = 0; i < afters.size(); i++) {
        Press(REDO);
        SCOPED_TRACE("redo of edit " + std::to_string(i));
        ASSERT_TRUE(GridIs(afters[i].grid));
        ASSERT_EQ(editor.cursorColumn, afters[i].column);
        ASSERT_EQ(editor.cursorRow, afters[i].row);
        ASSERT_TRUE(ShowsGrid());
        ASSERT_TRUE(editor.dirty);
    }
    EXPECT_TRUE(GridIs(end.grid));
    Press(REDO);
    EXPECT_TRUE(GridIs(end.grid));
    EXPECT_EQ(RowText(SCREEN_ROWS), "    nothing to redo" + std::string(61, ' '));
}

INSTANTIATE_TEST_SUITE_P(Keys, UndoEveryEdit, testing::ValuesIn(EDIT_KEYS),
                         [](const auto& info) { return std::string(info.param.name); });

// A new edit after an undo drops what could have been redone.
TEST_F(HistoryTest, AnEditAfterUndoDropsTheRedoSteps) {
    PlaceCursor(2, 2);
    Press({'M', 0});
    Press({'.', 0});
    Press(UNDO);
    std::vector<Cell> afterUndo;
    afterUndo = editor.maze.cells;
    PlaceCursor(4, 4);
    Press({' ', 0});
    Press(REDO);
    EXPECT_EQ(RowText(SCREEN_ROWS), "    nothing to redo" + std::string(61, ' '));
    Press(UNDO);
    EXPECT_TRUE(GridIs(afterUndo));
}

// The mark of unsaved edits follows the history: back at the point of the last save it clears,
// past it either way it is set.
TEST_F(HistoryTest, TheModifiedMarkFollowsTheSavedPoint) {
    EXPECT_FALSE(editor.dirty);
    Press({' ', 0});
    EXPECT_TRUE(editor.dirty);
    Press(UNDO);
    EXPECT_FALSE(editor.dirty);
    Press(REDO);
    EXPECT_TRUE(editor.dirty);
    Press({'x', 0});
    NoteSaved(editor);
    EXPECT_FALSE(editor.dirty);
    Press(UNDO);
    EXPECT_TRUE(editor.dirty);
    Press(UNDO);
    EXPECT_TRUE(editor.dirty);
    Press(REDO);
    Press(REDO);
    EXPECT_FALSE(editor.dirty);
    // Undone past the save and then edited: no undo or redo leads back to the saved grid.
    Press(UNDO);
    PlaceCursor(7, 7);
    Press({'.', 0});
    Press(UNDO);
    EXPECT_TRUE(editor.dirty);
}

// A stroke is one step from its press to its release, but the cells it changed are unsaved
// edits before the release comes: the title marks them, and a hang-up meanwhile keeps them.
TEST_F(HistoryTest, AStrokeMarksTheGridModifiedBeforeItsRelease) {
    for (MouseButton button : {MouseButton::LEFT, MouseButton::RIGHT}) {
        SCOPED_TRACE(button == MouseButton::LEFT ? "left" : "right");
        PlaceCursor(0, 0);
        GridCell(editor, 4, 6) = Cell::WALL;
        NoteSaved(editor);
        ASSERT_FALSE(editor.dirty);
        MouseReport press;
        press.button = button;
        press.action = MouseAction::PRESS;
        press.column = ScreenColumn(4) + 1;
        press.row = ScreenRow(6);
        Give({InputKind::MOUSE, 0, 0, press});
        EXPECT_EQ(GridCell(editor, 4, 6), Cell::FREE);
        EXPECT_TRUE(editor.dirty);
        EXPECT_NE(TitleText(editor).find("*  "), std::string::npos) << TitleText(editor);
        Press(UNDO);
        EXPECT_EQ(GridCell(editor, 4, 6), Cell::WALL);
        EXPECT_FALSE(editor.dirty);
    }
}

// A key that changes no cell is no step: undo takes back the edit before it.
TEST_F(HistoryTest, AnEditThatChangesNothingIsNoStep) {
    PlaceCursor(3, 3);
    Press({'M', 0});
    std::vector<Cell> withStart;
    withStart = editor.maze.cells;
    Press({'M', 0});
    PlaceCursor(5, 5);
    Press({'M', 0});
    Press({'M', 0});
    Press(UNDO);
    EXPECT_TRUE(GridIs(withStart));
    Press(UNDO);
    EXPECT_TRUE(GridIs(before));
    EXPECT_FALSE(editor.dirty);
}

// The oldest steps go once there are more than the history holds.
TEST_F(HistoryTest, KeepsTheLastThousandSteps) {
    static_assert(UNDO_STEPS >= 1000);
    constexpr int EXTRA = 5;
    std::vector<Cell> afterExtra;
    for (size_t i = 0; i < UNDO_STEPS + EXTRA; i++) {
        Press({' ', 0});
        Press({KEY_EXTENDED, i % 7 ? SCAN_RIGHT : SCAN_DOWN});
        if (i + 1 == EXTRA) {
            afterExtra = editor.maze.cells;
        }
    }
    for (size_t i = 0; i < UNDO_STEPS; i++) {
        Press(UNDO);
    }
    EXPECT_TRUE(GridIs(afterExtra));
    EXPECT_EQ(RowText(SCREEN_ROWS), std::string(SCREEN_COLUMNS, ' '));
    Press(UNDO);
    EXPECT_TRUE(GridIs(afterExtra));
    EXPECT_EQ(RowText(SCREEN_ROWS), "    nothing to undo" + std::string(61, ' '));
    // The grid as it started is out of reach, so it stays modified.
    EXPECT_TRUE(editor.dirty);
}

// A resize is one step like any edit: undo gives back the maze at its old size, its cells and the
// cursor; redo the new one, the cursor moved in where its cell is gone.
TEST_F(GridTest, UndoTakesBackAResize) {
    FillPattern(8);
    Maze old = editor.maze;
    editor.cursorColumn = 20;
    editor.cursorRow = 3;
    BeginStep(editor);
    ResizeMaze(editor, 10, 40);
    EndStep(editor);
    ASSERT_EQ(editor.maze.columns, 10);
    ASSERT_EQ(editor.maze.rows, 40);
    EXPECT_EQ(editor.cursorColumn, 9);
    for (int row = 0; row < 40; row++) {
        for (int column = 0; column < 10; column++) {
            EXPECT_EQ(At(editor.maze, {column, row}),
                      row < MAP_ROWS ? At(old, {column, row}) : Cell::WALL);
        }
    }
    Maze resized = editor.maze;
    EXPECT_TRUE(editor.dirty);
    Undo(editor);
    EXPECT_EQ(editor.maze.columns, MAP_COLUMNS);
    EXPECT_EQ(editor.maze.cells, old.cells);
    EXPECT_EQ(editor.maze.start, old.start);
    EXPECT_EQ(editor.cursorColumn, 20);
    EXPECT_FALSE(editor.dirty);
    Redo(editor);
    EXPECT_EQ(editor.maze.rows, 40);
    EXPECT_EQ(editor.maze.cells, resized.cells);
    EXPECT_EQ(editor.cursorColumn, 9);
    EXPECT_EQ(editor.cursorRow, 3);
}

// On a large maze a change of every cell is kept as the whole maze, four cells a byte, and one of
// a few cells as those cells: either way undo and redo give back each maze exactly.
TEST_F(GridTest, LargeChangesAreKeptWholeAndSmallOnesAsTheirCells) {
    BeginStep(editor);
    ResizeMaze(editor, 300, 200);
    EndStep(editor);
    std::mt19937 random(4);
    for (Cell& cell : editor.maze.cells) {
        cell = ALL_KINDS[random() % 4];
    }
    FindMarkers(editor.maze);
    std::vector<Cell> varied = editor.maze.cells;
    BeginStep(editor);
    ClearMaze(editor);
    EndStep(editor);
    BeginStep(editor);
    editor.cursorColumn = 299;
    editor.cursorRow = 199;
    PlaceStart(editor);
    EndStep(editor);
    const History& history = editor.history;
    ASSERT_EQ(history.steps.size(), 3u);
    EXPECT_LE(history.steps[1].before.cells.size(), 300u * 200 / 4);
    EXPECT_TRUE(history.steps[1].cells.empty());
    EXPECT_EQ(history.steps[2].cells.size(), 1u);
    EXPECT_TRUE(history.steps[2].before.cells.empty());
    EXPECT_EQ(editor.maze.starts, 1);
    Undo(editor);
    EXPECT_EQ(editor.maze.starts, 0);
    Undo(editor);
    EXPECT_EQ(editor.maze.cells, varied);
    Redo(editor);
    EXPECT_EQ(editor.maze.cells, std::vector<Cell>(300 * 200, Cell::WALL));
}

}  // namespace
