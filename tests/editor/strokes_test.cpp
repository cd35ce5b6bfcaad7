// A stroke of the mouse along a row, as a function of the grid alone: what its first cell
// becomes, what the cells it crosses become, and whether it is a step undo can take back.
#include <cstring>

#include "grid_fixture.h"

namespace {

constexpr int ROW = 5;
constexpr int FIRST = 2;
constexpr int LAST = 9;
// The cells the stroke crosses after its first: walls and free cells, a start and a target.
constexpr Cell CROSSED[] = {Cell::WALL,   Cell::FREE, Cell::START, Cell::WALL,
                            Cell::TARGET, Cell::FREE, Cell::WALL};
static_assert(std::size(CROSSED) == LAST - FIRST);

struct StrokeCase {
    const char* name;
    MouseButton button;
    Cell first;
    Cell firstAfter;  // what the press makes of the first cell
    bool paints;      // the cells crossed become paint, markers apart
    Cell paint;
};

// A start or a target is never painted over, not even by the press that begins the stroke:
// that press only moves the cursor, and the stroke has nothing to paint.
constexpr StrokeCase STROKES[] = {
    {"LeftFromAWall", MouseButton::LEFT, Cell::WALL, Cell::FREE, true, Cell::FREE},
    {"LeftFromAFreeCell", MouseButton::LEFT, Cell::FREE, Cell::WALL, true, Cell::WALL},
    {"LeftFromAStart", MouseButton::LEFT, Cell::START, Cell::START, false, {}},
    {"LeftFromATarget", MouseButton::LEFT, Cell::TARGET, Cell::TARGET, false, {}},
    {"RightFromAWall", MouseButton::RIGHT, Cell::WALL, Cell::FREE, true, Cell::FREE},
    {"RightFromAStart", MouseButton::RIGHT, Cell::START, Cell::START, true, Cell::FREE},
};

void PrintTo(const StrokeCase& c, std::ostream* out) {
    *out << c.name;
}

MouseReport Report(MouseButton button, MouseAction action, int column) {
    return {button, action, ScreenColumn(column) + 1, ScreenRow(ROW)};
}

class StrokeTest : public GridTest, public testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeTest, PaintsTheCellsItCrossesButTheMarkers) {
    const StrokeCase& stroke = GetParam();
    FillPattern(3);
    GridCell(editor, FIRST, ROW) = stroke.first;
    for (int i = 0; i < LAST - FIRST; i++) {
        GridCell(editor, FIRST + 1 + i, ROW) = CROSSED[i];
    }
    before = editor.maze.cells;

    ASSERT_TRUE(StartStroke(editor, Report(stroke.button, MouseAction::PRESS, FIRST)));
    EXPECT_EQ(GridCell(editor, FIRST, ROW), stroke.firstAfter);
    EXPECT_EQ(editor.cursorColumn, FIRST);
    EXPECT_EQ(editor.cursorRow, ROW);
    DragStroke(editor, Report(stroke.button, MouseAction::DRAG, FIRST + 3));
    DragStroke(editor, Report(stroke.button, MouseAction::DRAG, LAST));
    EXPECT_EQ(editor.cursorColumn, LAST);
    EndStroke(editor);

    for (int x = 0; x < MAP_COLUMNS; x++) {
        for (int y = 0; y < MAP_ROWS; y++) {
            Cell want = Before(x, y);
            if (y == ROW && x == FIRST) {
                want = stroke.firstAfter;
            } else if (y == ROW && x > FIRST && x <= LAST && stroke.paints && want != Cell::START &&
                       want != Cell::TARGET) {
                want = stroke.paint;
            }
            ASSERT_EQ(GridCell(editor, x, y), want) << "cell (" << x << ", " << y << ")";
        }
    }
    // A stroke that changed a cell is one step, and marks the grid modified; one that changed
    // none is no step at all.
    bool changed = !GridUnchanged();
    EXPECT_EQ(editor.history.done, changed ? 1u : 0u);
    EXPECT_EQ(bool(editor.dirty), changed);
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeTest, testing::ValuesIn(STROKES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
