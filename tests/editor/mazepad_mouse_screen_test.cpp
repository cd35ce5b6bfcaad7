// The mouse and the generated mazes of the real mazepad on an 80x25 pseudo-terminal: mouse
// reports typed as a terminal sends them, the screen read back cell by cell.
#include <array>
#include <string>
#include <vector>

#include "maze_checks.h"
#include "mazepad_run.h"

using namespace mazepadrun;

namespace {

constexpr char F2[] = "\x1bOQ";
constexpr char RIGHT_KEY[] = "\x1b[C";
constexpr char CTRL_G[] = "\x07";
constexpr char ALT_G[] = "\x1bg";

// SGR button numbers; 32 more while the pointer moves with the button held.
constexpr int LEFT = 0;
constexpr int RIGHT = 2;
constexpr int MOVED = 32;

// What a terminal sends in the SGR encoding for the pointer over the middle of grid cell (x, y),
// or at a screen position of its own.
std::string AtScreen(int button, int screenColumn, int screenRow, char final = 'M') {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(screenColumn) + ";" +
           std::to_string(screenRow) + final;
}
std::string Press(int button, int x, int y) {
    return AtScreen(button, ScreenColumn(x) + 1, ScreenRow(y));
}
std::string Drag(int button, int x, int y) {
    return AtScreen(button + MOVED, ScreenColumn(x) + 1, ScreenRow(y));
}
std::string Release(int button, int x, int y) {
    return AtScreen(button, ScreenColumn(x) + 1, ScreenRow(y), 'm');
}

// The varied maze with the cells from (x, y) on, along the row or down the column, set to
// paint where they hold no marker.
Maze Painted(Maze maze, int x, int y, int length, bool alongRow, char paint) {
    for (int i = 0; i < length; i++) {
        char& cell = alongRow ? maze.rows[y][x + i] : maze.rows[y + i][x];
        if (cell != 'M' && cell != 'X') {
            cell = paint;
        }
    }
    return maze;
}

std::string Picture(const mazechecks::Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

using MazepadMouse = MazepadRun;

TEST_F(MazepadMouse, LeftStrokePaintsWhatItsFirstCellBecameOnEveryCellItCrosses) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    Maze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    ASSERT_EQ(maze.rows[3][2], WALL);  // so the stroke draws free cells

    // Along row 3 from column 2 to 14, the last part in one jump, as a fast hand makes it.
    SendKeys(*run, Press(LEFT, 2, 3) + Drag(LEFT, 3, 3) + Drag(LEFT, 4, 3) + Drag(LEFT, 9, 3) +
                       Drag(LEFT, 14, 3) + Release(LEFT, 14, 3));
    Maze want = Painted(maze, 2, 3, 13, true, ' ');
    want.column = 14;
    want.row = 3;
    EXPECT_TRUE(ShowsMaze(*run, want));

    // Down column 6 from a free cell: walls, the markers on the way left standing.
    ASSERT_EQ(want.rows[3][6], ' ');
    SendKeys(*run, Press(LEFT, 6, 3) + Drag(LEFT, 6, 8) + Drag(LEFT, 6, 20) + Release(LEFT, 6, 20));
    want = Painted(want, 6, 3, 18, false, WALL);
    want.column = 6;
    want.row = 20;
    EXPECT_TRUE(ShowsMaze(*run, want));
}

TEST_F(MazepadMouse, RightStrokeFreesTheCellsItCrosses) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    Maze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, Press(RIGHT, 20, 2) + Drag(RIGHT, 20, 7) + Drag(RIGHT, 20, 16) +
                       Release(RIGHT, 20, 16));
    Maze want = Painted(maze, 20, 2, 15, false, ' ');
    want.column = 20;
    want.row = 16;
    EXPECT_TRUE(ShowsMaze(*run, want));
}

// A diagonal jump paints a line of cells each beside or above the one before, so that a path
// can follow it; the model of the editor says which.
TEST_F(MazepadMouse, DiagonalJumpPaintsAConnectedLine) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    Maze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    std::string stroke =
        Press(RIGHT, 1, 1) + Drag(RIGHT, 9, 6) + Drag(RIGHT, 4, 14) + Release(RIGHT, 4, 14);
    SendKeys(*run, stroke);
    ApplyKeys(maze, stroke);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    // The corners of the stroke are joined by free cells (markers count as free) within the
    // rectangles the two jumps span.
    mazechecks::Rows within(ROWS, std::string(COLUMNS, WALL));
    for (auto [left, top, right, bottom] : {std::array{1, 1, 9, 6}, std::array{4, 6, 9, 14}}) {
        for (int y = top; y <= bottom; y++) {
            for (int x = left; x <= right; x++) {
                within[y][x] = maze.rows[y][x];
            }
        }
    }
    auto reached = mazechecks::ReachedFrom(within, 1, 1);
    EXPECT_TRUE(reached[9][6] && reached[4][14]) << Picture(within);
}

// Presses on the title bar, the blank first and last columns and row 25, and a drag from there
// onto the grid, change nothing; a Right key afterwards shows the editor is done with them.
TEST_F(MazepadMouse, PressesOffTheGridChangeNothing) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    Maze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    for (auto [column, row] : {std::pair{10, 1}, {1, 5}, {80, 5}, {30, 25}}) {
        SendKeys(*run, AtScreen(LEFT, column, row) + AtScreen(LEFT + MOVED, 9, 5) +
                           AtScreen(LEFT, 9, 5, 'm'));
        SendKeys(*run, AtScreen(RIGHT, column, row) + AtScreen(RIGHT, column, row, 'm'));
    }
    SendKeys(*run, RIGHT_KEY);
    maze.column = 1;
    EXPECT_TRUE(ShowsMaze(*run, maze));
}

// Terminals that know no SGR encoding send the older one: the same stroke.
TEST_F(MazepadMouse, StrokeInTheOlderEncoding) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    Maze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    auto legacy = [](int button, int x, int y) {
        return std::string("\x1b[M") + static_cast<char>(32 + button) +
               static_cast<char>(32 + ScreenColumn(x) + 1) + static_cast<char>(32 + ScreenRow(y));
    };
    constexpr int RELEASED = 3;
    SendKeys(*run, legacy(RIGHT, 8, 10) + legacy(RIGHT + MOVED, 15, 10) + legacy(RELEASED, 15, 10));
    Maze want = Painted(maze, 8, 10, 8, true, ' ');
    want.column = 15;
    want.row = 10;
    EXPECT_TRUE(ShowsMaze(*run, want));
}

// A step of a stroke redraws the cells it changes and the marker, not the screen.
TEST_F(MazepadMouse, EachReportIsOneSmallWrite) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    for (const std::string& report :
         {Press(LEFT, 4, 4), Drag(LEFT, 5, 4), Drag(LEFT, 5, 5), Release(LEFT, 5, 5)}) {
        size_t reads = ReadCount(*run);
        size_t bytes = BytesRead(*run);
        SendKeys(*run, report);
        ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
        EXPECT_LE(ReadCount(*run) - reads, 1u) << report.substr(1);
        EXPECT_LT(BytesRead(*run) - bytes, 200u) << report.substr(1);
    }
}

// The maze as its map file holds it.
mazechecks::Rows RowsOfMap(const std::string& text) {
    mazechecks::Rows rows;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string row = text.substr(at, end - at);
        for (char& c : row) {
            c = c == '\xB0' ? '#' : c;
        }
        rows.push_back(row);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
}

struct GenerateKey {
    const char* name;
    const char* key;
    bool loops;
};

void PrintTo(const GenerateKey& key, std::ostream* out) {
    *out << key.name;
}

class Generated : public MazepadRun, public testing::WithParamInterface<GenerateKey> {
protected:
    // The key pressed, the screen waited for, and the grid saved: the maze it made.
    mazechecks::Rows GenerateAndSave(PtyRun& run) {
        std::string before = ScreenText(run);
        SendKeys(run, GetParam().key);
        for (int waited = 0; waited < TIMEOUT_MS && ScreenText(run) == before; waited += 10) {
            Pump(run, 10);
        }
        WaitForQuiet(run, 100, TIMEOUT_MS);
        SendKeys(run, F2);
        EXPECT_TRUE(WaitForQuiet(run, 200, TIMEOUT_MS));
        return RowsOfMap(Read("maze.mzw"));
    }
};

// Each press makes a new maze of its kind, which the screen shows; the marker stays.
TEST_P(Generated, MazesHaveTheirPropertiesAndDiffer) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, "\x1b[B\x1b[C");
    mazechecks::Rows first = GenerateAndSave(*run);
    EXPECT_TRUE(mazechecks::IsGeneratedMaze(first, GetParam().loops)) << Picture(first);
    Maze shown;
    shown.rows = first;
    shown.column = 1;
    shown.row = 1;
    EXPECT_TRUE(ShowsMaze(*run, shown));

    mazechecks::Rows second = GenerateAndSave(*run);
    EXPECT_TRUE(mazechecks::IsGeneratedMaze(second, GetParam().loops)) << Picture(second);
    EXPECT_NE(first, second);
}

INSTANTIATE_TEST_SUITE_P(Keys, Generated,
                         testing::Values(GenerateKey{"CtrlG", CTRL_G, false},
                                         GenerateKey{"AltG", ALT_G, true}),
                         [](const testing::TestParamInfo<GenerateKey>& info) {
                             return info.param.name;
                         });

}  // namespace
