// The mouse and the generated mazes of the real mazepad on an 80x25 pseudo-terminal: mouse
// reports typed as a terminal sends them, the screen read back cell by cell.
#include <array>
#include <string>
#include <vector>

#include "editor_file_run.h"
#include "maze_checks.h"
#include "view/view.h"

using namespace editorfilerun;

namespace {

constexpr char CTRL_G[] = "\x07";
constexpr char ALT_G[] = "\x1bg";

// SGR button numbers; 32 more while the pointer moves with the button held.
constexpr int LEFT_BUTTON = 0;
constexpr int RIGHT_BUTTON = 2;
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

std::string Picture(const mazechecks::Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

using MazepadMouse = MazepadRun;

// A stroke along a row or down a column, reported as it happens and the last part in one jump,
// as a fast hand makes it; the cells it crosses from (x, y) on, markers apart, then hold paint.
struct StraightStroke {
    const char* name;
    std::string reports;
    int x;
    int y;
    int length;
    bool alongRow;
    char paint;
};

void PrintTo(const StraightStroke& stroke, std::ostream* out) {
    *out << stroke.name;
}

// What a terminal that knows no SGR encoding sends: the button number, then the screen column
// and row, each a byte 32 above it; a release says no button.
std::string Legacy(int button, int x, int y) {
    return std::string("\x1b[M") + static_cast<char>(32 + button) +
           static_cast<char>(32 + ScreenColumn(x) + 1) + static_cast<char>(32 + ScreenRow(y));
}
constexpr int RELEASED = 3;

const StraightStroke STRAIGHT_STROKES[] = {
    // Column 2 of row 3 is a wall of the varied maze, so the stroke frees.
    {"LeftFromAWallAlongARow",
     Press(LEFT_BUTTON, 2, 3) + Drag(LEFT_BUTTON, 3, 3) + Drag(LEFT_BUTTON, 4, 3) +
         Drag(LEFT_BUTTON, 9, 3) + Drag(LEFT_BUTTON, 14, 3) + Release(LEFT_BUTTON, 14, 3),
     2, 3, 13, true, ' '},
    // Column 6 of the varied maze is all free, so the stroke makes walls.
    {"LeftFromAFreeCellDownAColumn",
     Press(LEFT_BUTTON, 6, 3) + Drag(LEFT_BUTTON, 6, 8) + Drag(LEFT_BUTTON, 6, 20) +
         Release(LEFT_BUTTON, 6, 20),
     6, 3, 18, false, WALL},
    {"RightDownAColumn",
     Press(RIGHT_BUTTON, 20, 2) + Drag(RIGHT_BUTTON, 20, 7) + Drag(RIGHT_BUTTON, 20, 16) +
         Release(RIGHT_BUTTON, 20, 16),
     20, 2, 15, false, ' '},
    {"RightInTheOlderEncoding",
     Legacy(RIGHT_BUTTON, 8, 10) + Legacy(RIGHT_BUTTON + MOVED, 15, 10) + Legacy(RELEASED, 15, 10),
     8, 10, 8, true, ' '},
};

class Straight : public MazepadRun, public testing::WithParamInterface<StraightStroke> {};

TEST_P(Straight, StrokePaintsEveryCellItCrossesButTheMarkers) {
    const StraightStroke& stroke = GetParam();
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, stroke.reports);
    for (int i = 0; i < stroke.length; i++) {
        char& cell =
            stroke.alongRow ? maze.rows[stroke.y][stroke.x + i] : maze.rows[stroke.y + i][stroke.x];
        if (cell != 'M' && cell != 'X') {
            cell = stroke.paint;
        }
    }
    // The marker follows the stroke to its last cell.
    maze.column = stroke.alongRow ? stroke.x + stroke.length - 1 : stroke.x;
    maze.row = stroke.alongRow ? stroke.y : stroke.y + stroke.length - 1;
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_TRUE(WaitForRowText(*run, 1, "maze.mzw*", TIMEOUT_MS)) << ScreenText(*run);

    // One undo takes the whole stroke back, the marker where it began; a redo paints it again.
    SendKeys(*run, "u");
    SeenMaze before = VariedMaze();
    before.column = stroke.x;
    before.row = stroke.y;
    EXPECT_TRUE(ShowsMaze(*run, before));
    EXPECT_TRUE(WaitForRowText(*run, 1, "maze.mzw  ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "\x12");  // Ctrl+R
    maze.column = stroke.x;
    maze.row = stroke.y;
    EXPECT_TRUE(ShowsMaze(*run, maze));
}

INSTANTIATE_TEST_SUITE_P(Strokes, Straight, testing::ValuesIn(STRAIGHT_STROKES),
                         [](const testing::TestParamInfo<StraightStroke>& info) {
                             return info.param.name;
                         });

// Start and target cells are never painted over: a left click on one only moves the marker there,
// and a drag from one paints nothing. In the varied maze (7, 0) is a start and (1, 0) a target,
// with walls and free cells below it.
TEST_F(MazepadMouse, AClickOnAStartOrTargetMovesTheMarkerAndChangesNothing) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    ASSERT_EQ(maze.rows[0][7], 'M');
    ASSERT_EQ(maze.rows[0][1], 'X');
    std::string clicks = Press(LEFT_BUTTON, 7, 0) + Release(LEFT_BUTTON, 7, 0) +
                         Press(LEFT_BUTTON, 1, 0) + Drag(LEFT_BUTTON, 1, 2) +
                         Drag(LEFT_BUTTON, 1, 5) + Release(LEFT_BUTTON, 1, 5);
    SendKeys(*run, clicks);
    maze.column = 1;
    maze.row = 5;
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_TRUE(WaitForRowText(*run, 1, "maze.mzw  ", TIMEOUT_MS)) << ScreenText(*run);
    // The model of the editor agrees.
    SeenMaze model = VariedMaze();
    ApplyKeys(model, clicks);
    EXPECT_EQ(model.rows, maze.rows);
    // Nothing changed, so there is nothing to undo and nothing to ask at Esc.
    SendKeys(*run, "u");
    EXPECT_TRUE(WaitForRowText(*run, 25, "    nothing to undo", TIMEOUT_MS)) << ScreenText(*run);
    EndWithEsc(*run, false);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

// A diagonal jump paints a line of cells each beside or above the one before, so that a path
// can follow it; the model of the editor says which.
TEST_F(MazepadMouse, DiagonalJumpPaintsAConnectedLine) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    std::string stroke = Press(RIGHT_BUTTON, 1, 1) + Drag(RIGHT_BUTTON, 9, 6) +
                         Drag(RIGHT_BUTTON, 4, 14) + Release(RIGHT_BUTTON, 4, 14);
    SendKeys(*run, stroke);
    ApplyKeys(maze, stroke);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    // The corners of the stroke are joined by free cells (markers count as free) within the
    // rectangles the two jumps span.
    mazechecks::Rows within(MAP_ROWS, std::string(MAP_COLUMNS, WALL));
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
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    for (auto [column, row] : {std::pair{10, 1}, {1, 5}, {80, 5}, {30, 25}}) {
        SendKeys(*run, AtScreen(LEFT_BUTTON, column, row) + AtScreen(LEFT_BUTTON + MOVED, 9, 5) +
                           AtScreen(LEFT_BUTTON, 9, 5, 'm'));
        SendKeys(*run,
                 AtScreen(RIGHT_BUTTON, column, row) + AtScreen(RIGHT_BUTTON, column, row, 'm'));
    }
    SendKeys(*run, RIGHT);
    maze.column = 1;
    EXPECT_TRUE(ShowsMaze(*run, maze));
}

// A step of a stroke redraws the cells it changes and the marker, not the screen.
TEST_F(MazepadMouse, EachReportIsOneSmallWrite) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    for (const std::string& report : {Press(LEFT_BUTTON, 4, 4), Drag(LEFT_BUTTON, 5, 4),
                                      Drag(LEFT_BUTTON, 5, 5), Release(LEFT_BUTTON, 5, 5)}) {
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
    std::vector<std::string> env = {};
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
    PtyHandle run = StartOnMap(GetParam().env);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "\x1b[B\x1b[C");
    mazechecks::Rows first = GenerateAndSave(*run);
    EXPECT_TRUE(mazechecks::IsGeneratedMaze(first, GetParam().loops)) << Picture(first);
    SeenMaze shown;
    shown.rows = first;
    shown.column = 1;
    shown.row = 1;
    // Without UTF-8 walls are not drawn as shades.
    if (GetParam().env.empty()) {
        EXPECT_TRUE(ShowsMaze(*run, shown));
    }

    mazechecks::Rows second = GenerateAndSave(*run);
    EXPECT_TRUE(mazechecks::IsGeneratedMaze(second, GetParam().loops)) << Picture(second);
    EXPECT_NE(first, second);
}

// A new maze is one undo step that marks the grid modified: one undo brings the old maze back,
// unmodified.
TEST_P(Generated, OneUndoBringsTheOldMazeBack) {
    PtyHandle run = StartOnMap(GetParam().env);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, GetParam().key);
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw*", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "u");
    if (GetParam().env.empty()) {
        EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    }
    EXPECT_TRUE(WaitForRowText(*run, 1, "maze.mzw  ", TIMEOUT_MS)) << ScreenText(*run);
    EndWithEsc(*run, false);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

// xterm as it comes sends Alt+G as "g" with the eighth bit set: U+00E7 in UTF-8, else the byte
// 0xE7.
INSTANTIATE_TEST_SUITE_P(
    Keys, Generated,
    testing::Values(GenerateKey{"CtrlG", CTRL_G, false}, GenerateKey{"AltG", ALT_G, true},
                    GenerateKey{"AltGEighthBitUtf8", "\xc3\xa7", true},
                    GenerateKey{"AltGEighthBitLatin1", "\xe7", true, {"LANG=C", "LC_ALL=C"}}),
    [](const testing::TestParamInfo<GenerateKey>& info) { return info.param.name; });

}  // namespace
