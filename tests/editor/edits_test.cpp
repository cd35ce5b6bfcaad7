// The grid edits, as functions of the grid and the cursor alone: what each leaves in the grid.
#include <cstring>
#include <string>

#include "grid_fixture.h"

namespace {

// What becomes of cell (x, y) when an edit runs with the cursor at (c, r).
struct Outcome {
    // KEPT leaves the cell as it was, MOVED gives it the old content of (column, row), and WALL
    // makes it a wall.
    enum { KEPT, MOVED, WALL } kind;
    int column = 0;  // where a moved cell comes from
    int row = 0;
};

using Rule = Outcome (*)(int c, int r, int x, int y);

// Pairs an edit with the rule that pictures its result, so the test never restates how the edit
// works.
struct ShiftCase {
    const char* name;
    void (*edit)(Editor&);
    Rule rule;
};

// Each edit's result as a picture of the grid afterwards, not as the steps that make it.
constexpr ShiftCase SHIFTS[] = {
    {"DeleteCell", DeleteCell,
     [](int c, int r, int x, int y) -> Outcome {
         // Only the cursor's row, from the cursor rightwards, shifts left; the last column, which
         // has nothing to its right, becomes a wall.
         if (y != r || x < c)
             return {Outcome::KEPT};
         return x < (MAP_COLUMNS - 1) ? Outcome{Outcome::MOVED, x + 1, y} : Outcome{Outcome::WALL};
     }},
    {"InsertCell", InsertCell,
     [](int c, int r, int x, int y) -> Outcome {
         if (y != r || x < c)
             return {Outcome::KEPT};
         // The cursor cell itself becomes the wall, and each cell right of it takes its left
         // neighbour's old content; the last column's old cell falls off the grid.
         return x > c ? Outcome{Outcome::MOVED, x - 1, y} : Outcome{Outcome::WALL};
     }},
    {"DeleteColumn", DeleteColumn,
     [](int c, int, int x, int y) -> Outcome {
         if (x < c)
             return {Outcome::KEPT};
         // With the cursor at column 12, cell (12, y) takes old (13, y) in every row, and only the
         // last column is walled.
         return x < (MAP_COLUMNS - 1) ? Outcome{Outcome::MOVED, x + 1, y} : Outcome{Outcome::WALL};
     }},
    {"InsertColumn", InsertColumn,
     [](int c, int, int x, int y) -> Outcome {
         if (x < c)
             return {Outcome::KEPT};
         return x > c ? Outcome{Outcome::MOVED, x - 1, y} : Outcome{Outcome::WALL};
     }},
    {"DeleteRow", DeleteRow,
     [](int, int r, int x, int y) -> Outcome {
         if (y < r)
             return {Outcome::KEPT};
         return y < (MAP_ROWS - 1) ? Outcome{Outcome::MOVED, x, y + 1} : Outcome{Outcome::WALL};
     }},
    {"InsertRow", InsertRow,
     [](int, int r, int x, int y) -> Outcome {
         if (y < r)
             return {Outcome::KEPT};
         // With the cursor on row 11, row 11 becomes walls, row 12 takes old row 11, and the old
         // last row is lost.
         return y > r ? Outcome{Outcome::MOVED, x, y - 1} : Outcome{Outcome::WALL};
     }},
};

struct Place {
    const char* name;
    int column;
    int row;
};

// The first, a middle and the last column and row.
constexpr Place PLACES[] = {
    {"First", 0, 0}, {"Middle", 12, 11}, {"Last", (MAP_COLUMNS - 1), (MAP_ROWS - 1)}};

// Lets gtest name the parameter in failure output instead of dumping its bytes.
void PrintTo(const ShiftCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const Place& p, std::ostream* out) {
    *out << p.name;
}

class ShiftTest : public GridTest,
                  public ::testing::WithParamInterface<std::tuple<ShiftCase, Place>> {};

TEST_P(ShiftTest, MovesTheCellsAndWallsTheLineLeftFree) {
    auto [shift, place] = GetParam();
    // A seeded pattern, so every run checks the same grid and a shift visibly changes many cells.
    FillPattern(7);
    editor.cursorColumn = place.column;
    editor.cursorRow = place.row;

    // The edit runs between BeginStep and EndStep, as the key loop runs it, so dirty below
    // reflects one whole step.
    BeginStep(editor);
    shift.edit(editor);
    EndStep(editor);

    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            SCOPED_TRACE("cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            // For DeleteCell at (12, 11), cell (20, 11) gives MOVED from (21, 11), and cell (20,
            // 10) gives KEPT.
            Outcome outcome = shift.rule(place.column, place.row, x, y);
            Cell expected = outcome.kind == Outcome::KEPT    ? Before(x, y)
                            : outcome.kind == Outcome::MOVED ? Before(outcome.column, outcome.row)
                                                             : Cell::WALL;
            // ASSERT stops at the first wrong cell, so a broken shift reports one cell, named by
            // the trace above, rather than hundreds.
            ASSERT_EQ(GridCell(editor, x, y), expected);
        }
    }
    EXPECT_EQ(editor.cursorColumn, place.column);
    EXPECT_EQ(editor.cursorRow, place.row);
    // As one undo step, which a change of no cell is not.
    EXPECT_EQ(bool(editor.dirty), editor.maze.cells != before);
}

// Every edit at every place: 6 × 3 = 18 cases, named like "DeleteCellFirst".
INSTANTIATE_TEST_SUITE_P(
    Edits, ShiftTest, ::testing::Combine(::testing::ValuesIn(SHIFTS), ::testing::ValuesIn(PLACES)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

struct RoundTrip {
    const char* name;
    void (*first)(Editor&);
    void (*second)(Editor&);
    int column;
    int row;
    // Only the line the first edit walls or the second pushes out is lost; every other cell
    // returns.
    bool (*becomesWall)(int x, int y);  // the rest of the grid comes back as it was
};

constexpr RoundTrip ROUND_TRIPS[] = {
    {"DeleteThenInsertRow0", DeleteRow, InsertRow, 3, 0, [](int, int y) { return y == 0; }},
    {"InsertThenDeleteRow0", InsertRow, DeleteRow, 3, 0,
     [](int, int y) { return y == (MAP_ROWS - 1); }},
    {"DeleteThenInsertColumn0", DeleteColumn, InsertColumn, 0, 4,
     [](int x, int) { return x == 0; }},
    {"InsertThenDeleteColumn25", InsertColumn, DeleteColumn, (MAP_COLUMNS - 1), 4,
     [](int x, int) { return x == (MAP_COLUMNS - 1); }},
    {"DeleteThenInsertCell", DeleteCell, InsertCell, 9, 6,
     [](int x, int y) { return x == 9 && y == 6; }},
    {"InsertThenDeleteCell", InsertCell, DeleteCell, 9, 6,
     [](int x, int y) { return x == (MAP_COLUMNS - 1) && y == 6; }},
};

void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class RoundTripTest : public GridTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, GivesTheOldGridWithOneLineOfWalls) {
    const RoundTrip& trip = GetParam();
    FillPattern(11);
    editor.cursorColumn = trip.column;
    editor.cursorRow = trip.row;
    // The two edits run back to back at the same cursor, which neither edit moves.
    trip.first(editor);
    trip.second(editor);
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            ASSERT_EQ(GridCell(editor, x, y), trip.becomesWall(x, y) ? Cell::WALL : Before(x, y))
                << "cell (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, RoundTripTest, ::testing::ValuesIn(ROUND_TRIPS),
                         [](const auto& info) { return std::string(info.param.name); });

struct MarkCase {
    const char* name;
    void (*edit)(Editor&);
    // The cursor cell's kind before the edit, and the kind the edit must leave there.
    Cell from;
    Cell to;
};

constexpr MarkCase MARKS[] = {
    {"ToggleWallOnWall", ToggleWall, Cell::WALL, Cell::FREE},
    {"ToggleWallOnEmpty", ToggleWall, Cell::FREE, Cell::WALL},
    {"ToggleWallOnStart", ToggleWall, Cell::START, Cell::WALL},
    {"ToggleWallOnTarget", ToggleWall, Cell::TARGET, Cell::WALL},
    {"PlaceStartOnWall", PlaceStart, Cell::WALL, Cell::START},
    {"PlaceStartOnTarget", PlaceStart, Cell::TARGET, Cell::START},
    {"PlaceTargetOnStart", PlaceTarget, Cell::START, Cell::TARGET},
    {"PlaceTargetOnEmpty", PlaceTarget, Cell::FREE, Cell::TARGET},
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkTest : public GridTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkTest, ChangesOnlyTheCursorCell) {
    const MarkCase& mark = GetParam();
    FillPattern(3);
    editor.cursorColumn = 5;
    editor.cursorRow = 17;
    GridCell(editor, 5, 17) = mark.from;
    // Taken again after the cursor cell is planted, so Before sees the planted kind.
    before = editor.maze.cells;

    mark.edit(editor);

    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            bool cursor = x == 5 && y == 17;
            ASSERT_EQ(GridCell(editor, x, y), cursor ? mark.to : Before(x, y));
        }
    }
    EXPECT_EQ(editor.cursorColumn, 5);
    EXPECT_EQ(editor.cursorRow, 17);
}

INSTANTIATE_TEST_SUITE_P(Edits, MarkTest, ::testing::ValuesIn(MARKS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, ClearMazeWallsEverything) {
    FillPattern(5);
    editor.cursorColumn = 14;
    editor.cursorRow = 9;

    // Every cell becomes a wall whatever the pattern held, and the cursor stays where it was.
    ClearMaze(editor);

    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            ASSERT_EQ(GridCell(editor, x, y), Cell::WALL);
        }
    }
    EXPECT_EQ(editor.cursorColumn, 14);
    EXPECT_EQ(editor.cursorRow, 9);
}

// A size as typed at the Size prompt: COLUMNSxROWS, each side 1 to 65535 in digits alone. A size
// refused leaves the sides as they were.
struct SizeCase {
    const char* typed;
    bool taken;
    // Read only when the size is taken.
    int columns = 0;
    int rows = 0;
};

constexpr SizeCase SIZES[] = {
    {"40x30", true, 40, 30},
    {"1X1", true, 1, 1},
    {"65535x2", true, 65535, 2},
    {"007x08", true, 7, 8},
    {"0x5", false},
    {"5x0", false},
    {"65536x5", false},
    {"99999999999x5", false},
    {"5x", false},
    {"x5", false},
    {"5", false},
    {"5x5x5", false},
    {"+5x5", false},
    {"-5x5", false},
    {"5 x 5", false},
    {"5x5 ", false},
    {"", false},
};

class SizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTest, ReadsColumnsByRows) {
    const SizeCase& c = GetParam();
    // Preset to -1, so a refused size that wrote either side fails the checks below.
    int columns = -1;
    int rows = -1;
    EXPECT_EQ(ReadSize(c.typed, columns, rows), c.taken);
    EXPECT_EQ(columns, c.taken ? c.columns : -1);
    EXPECT_EQ(rows, c.taken ? c.rows : -1);
}

// No name generator here, so the cases run under gtest's numbers.
INSTANTIATE_TEST_SUITE_P(Typed, SizeTest, ::testing::ValuesIn(SIZES));

}  // namespace
